#include "PhoneMatch.h"

#include "FreshServices.h"

#include <chrono>

#include "ToolRun.h"
#include "game/config/ConfigTools.h"
#include "game/core/ResManager.h"
#include "game/core/TimeManager.h"
#include "game/roles/JoyStickControl.h"
#include "game/roles/RoleManager.h"
#include "game/roles/SelfRole.h"

namespace testkit {

PhoneMatch::PhoneMatch(MatchSandbox::Options options, float frameTime, uint64_t seed) : phone_(frameTime, seed) {
    FreshServices();  // nothing of an earlier test's match in this process: its profile, claim, timers
    // The callback holds `this`, so the object must stay in place while the match can report.
    driver_ = MatchSandbox::Create(options, [this](double t, const std::string& e) { events_.push_back({t, e}); });
}

PhoneMatch::~PhoneMatch() { TimeManager::Ins().StopTicking(); }

bool PhoneMatch::Open() {
    if (!driver_) return false;
    const auto until = std::chrono::steady_clock::now() + testkit::kHangGuard;
    // The match and every table: on a busy machine the shop's or the days' table may come in
    // frames after the balance table the match waits for.
    auto open = [this] { return driver_->ClockStarted() && ConfigTools::Ins().AllRead(); };
    while (!open() && !driver_->Over() && std::chrono::steady_clock::now() < until) phone_.Step();
    return open();
}

bool PhoneMatch::WaitForJoystick() {
    return phone_.StepUntil(
        [] {
            eng::GameObject* anchor = ResManager::Ins()._onePoint.get();
            auto* joy = anchor ? anchor->GetComponentInChildren<JoyStickControl>() : nullptr;
            return joy && joy->isActiveAndEnabled();
        },
        2);
}

std::optional<PhoneMatch::Event> PhoneMatch::First(const std::string& what) const {
    // The added space keeps whole words: "open" finds "open 3" but not "opened".
    for (const Event& e : events_)
        if (e.what == what || e.what.rfind(what + " ", 0) == 0) return e;
    return std::nullopt;
}

eng::Vec2 PhoneMatch::PlayerAt() const {
    eng::GameObject* p = RoleManager::Ins().RoleMain();
    return p ? p->transform().position() : eng::Vec2{};
}

bool PhoneMatch::PlayerLying() const {
    eng::GameObject* p = RoleManager::Ins().RoleMain();
    auto* self = p ? p->GetComponent<Role::SelfRole>() : nullptr;
    return self && self->CityTarget();
}

}  // namespace testkit
