/*
 * Builds animation sets from JSON and plays them. Parse checks a document when the asset store
 * loads it; SetAnimationSet gives the set to an Animator and sizes values_, one flag per
 * parameter. SetBool only writes a flag: the next Evaluate or LateUpdate lets ChooseState read the
 * flags, Enter switch state and tell the behaviours, and ShowFrame hand over the sprite. state_
 * indexes the set's states and is -1 until the first choice.
 */
#include "engine/anim/Animator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/assets/AssetStore.h"
#include "engine/assets/JsonRead.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"

namespace eng {

// A set that comes out has at least one state and a defaultState that indexes one. ChooseState and
// Enter index without checking, so a set built in code must keep the same rule.
std::shared_ptr<AnimationSet> AnimationSet::Parse(const nlohmann::json& doc, std::string_view name) {
    auto bad = [&](const char* why) -> std::shared_ptr<AnimationSet> {
        Log::Error("animation set {} is malformed: {}", name, why);
        return nullptr;
    };
    if (!doc.is_object()) return bad("not an object");
    JsonReader reader{"animation set " + std::string(name)};
    auto set = std::make_shared<AnimationSet>();
    if (auto it = doc.find("parameters"); it != doc.end()) {
        if (!it->is_array()) return bad("parameters is not a list");
        for (auto& p : *it)
            if (p.is_string()) set->parameters.push_back(p.get<std::string>());
    }
    auto states = doc.find("states");
    if (states == doc.end() || !states->is_array() || states->empty()) return bad("no states");
    for (auto& s : *states) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return bad("a state without a name");
        State st;
        st.name = s["name"].get<std::string>();
        if (!reader.Read(s, "when", st.when) || !reader.Read(s, "fps", st.fps) || !reader.Read(s, "loop", st.loop))
            return bad("a state field of the wrong type");
        // With parameters ["A"] and a state whose when is "B", the list grows to ["A", "B"] and
        // whenParameter becomes 1. The append must precede the lookup, which would otherwise give
        // an index past the end.
        if (!st.when.empty() &&
            std::find(set->parameters.begin(), set->parameters.end(), st.when) == set->parameters.end())
            set->parameters.push_back(st.when);  // a condition names a parameter even if the list forgot it
        if (!st.when.empty())                    // the first of that name, as GetBool reads it
            st.whenParameter = static_cast<int>(std::find(set->parameters.begin(), set->parameters.end(), st.when) -
                                                set->parameters.begin());
        // A path that gives no sprite takes no slot: of three paths with the second missing, the
        // third plays as frame 1. A state may end up with no frames.
        if (auto f = s.find("frames"); f != s.end() && f->is_array())
            for (auto& path : *f)
                if (path.is_string())
                    if (auto sp = LoadSprite(path.get<std::string>())) st.frames.push_back(std::move(sp));
        set->states.push_back(std::move(st));
    }
    std::string def = set->states.front().name;
    if (!reader.Read(doc, "default", def)) return bad("default is not a state name");
    set->defaultState = set->Find(def);
    if (set->defaultState < 0) {
        Log::Error("animation set {}: default state {} does not exist, using {}", name, def, set->states.front().name);
        set->defaultState = 0;
    }
    return set;
}

int AnimationSet::Find(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

void RegisterAnimAssetKinds() {
    AssetStore::Get().RegisterLoader<AnimationSet>({".json"},
                                                   [](const std::filesystem::path& f) -> std::shared_ptr<AnimationSet> {
                                                       std::ifstream in(f, std::ios::binary);
                                                       // With exceptions off, a parse failure comes back as
                                                       // a discarded value; a file that cannot be opened
                                                       // ends up there too.
                                                       auto doc = nlohmann::json::parse(in, nullptr, false);
                                                       if (doc.is_discarded()) {
                                                           Log::Error("animation set {} is not valid JSON", f.string());
                                                           return nullptr;
                                                       }
                                                       return AnimationSet::Parse(doc, f.stem().string());
                                                   });
}

// On failure the Animator keeps the set, flags and state it had.
bool Animator::SetController(std::string_view path) {
    auto set = AssetStore::Get().Load<AnimationSet>(path);
    if (!set) {
        Log::Error("animation set not found: {}", path);
        return false;
    }
    SetAnimationSet(std::move(set));
    return true;
}

// The old names are copied first, as replacing set_ may free the old set. Values move by name, not
// index: A=1, B=0 carried into a set that lists B, A gives 0, 1.
void Animator::SetAnimationSet(std::shared_ptr<AnimationSet> set) {
    std::vector<char> old = values_;
    std::vector<std::string> oldNames = set_ ? set_->parameters : std::vector<std::string>{};
    set_ = std::move(set);
    values_.assign(set_ ? set_->parameters.size() : 0, 0);
    for (size_t i = 0; i < oldNames.size(); ++i)  // parameters of the same name keep their values
        if (set_)
            for (size_t j = 0; j < set_->parameters.size(); ++j)
                if (set_->parameters[j] == oldNames[i]) values_[j] = old[i];
    // Makes the next ChooseState enter a state afresh. currentState() is empty until then, so no
    // behaviour hears an exit from the old set's state.
    state_ = -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (set_)
        for (size_t i = 0; i < set_->parameters.size(); ++i)
            if (set_->parameters[i] == name) {
                values_[i] = value;
                return;
            }
    Log::Error("Animator on {}: unknown parameter {}", gameObject().name(), name);
}

bool Animator::GetBool(std::string_view name) const {
    if (set_)
        for (size_t i = 0; i < set_->parameters.size(); ++i)
            if (set_->parameters[i] == name) return values_[i] != 0;
    return false;
}

void Animator::AddBehaviour(std::shared_ptr<StateBehaviour> b, std::string state) {
    if (b) behaviours_.push_back({std::move(b), std::move(state)});
}

std::string Animator::currentState() const {
    return set_ && state_ >= 0 ? set_->states[static_cast<size_t>(state_)].name : std::string();
}

// List order is priority: if the second and third states' parameters are both true, the second
// wins. Choosing the state already active changes nothing, so its frame and time run on.
void Animator::ChooseState() {
    if (!set_) return;
    int chosen = set_->defaultState;
    for (size_t i = 0; i < set_->states.size(); ++i) {
        const int p = set_->states[i].whenParameter;
        if (p >= 0 && static_cast<size_t>(p) < values_.size() && values_[static_cast<size_t>(p)]) {
            chosen = static_cast<int>(i);
            break;
        }
    }
    if (chosen != state_) Enter(chosen);
}

void Animator::Evaluate() {
    ChooseState();
    ShowFrame();
}

// OnStateExit runs while state_ still holds the old index, so currentState() gives the old name
// there; OnStateEnter runs once the new state, frame 0 and time 0 are in place.
void Animator::Enter(int state) {
    std::string old = currentState();
    // Copies: a behaviour may add behaviours or change parameters while it is told.
    auto bound = behaviours_;
    if (!old.empty())
        for (auto& b : bound)
            if (b.state.empty() || b.state == old) b.b->OnStateExit(*this, old);
    state_ = state;
    frame_ = 0;
    time_ = 0;
    const std::string& now = set_->states[static_cast<size_t>(state)].name;
    for (auto& b : bound)
        if (b.state.empty() || b.state == now) b.b->OnStateEnter(*this, now);
}

void Animator::ShowFrame() {
    if (!set_ || state_ < 0 || !scene().seen()) return;
    const auto& s = set_->states[static_cast<size_t>(state_)];
    // Without frames, the sprite shown before simply stays.
    if (s.frames.empty()) return;
    const std::shared_ptr<Sprite>& shown = s.frames[static_cast<size_t>(frame_) % s.frames.size()];
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->sprite = shown;
    else if (frameSink) frameSink(shown);
}

void Animator::LateUpdate() {
    if (!set_) return;
    if (!scene().seen()) {  // the state matters to its behaviours; the frames only to a viewer
        ChooseState();
        return;
    }
    int before = state_;
    Evaluate();
    if (state_ != before) return;  // a fresh state shows its first frame for a whole frame
    const auto& s = set_->states[static_cast<size_t>(state_)];
    if (s.frames.size() < 2 || s.fps <= 0) return;
    time_ += Time::DeltaTime() * speed;
    int n = static_cast<int>(s.frames.size());
    // Four frames at 8 fps last 0.5 s, so a time of 0.55 wraps to 0.05.
    if (s.loop) time_ = std::fmod(time_, n / s.fps);
    // In that example 0.49999 s gives 3.99992 + 0.0001, floored to 4, one past the last frame: the
    // modulo turns it into 0 for a loop, and min holds frame 3 otherwise.
    int f = static_cast<int>(std::floor(time_ * s.fps + 1e-4f));  // no flicker on exact frame boundaries
    frame_ = s.loop ? f % n : std::min(f, n - 1);
    ShowFrame();
}

void Animator::Load(const nlohmann::json& data, const TemplateContext& ctx) {
    Component::Load(data, ctx);
    ctx.reader().Read(data, "speed", speed);
    // The controller goes before the parameters because SetBool accepts only names the current set
    // has.
    if (auto it = data.find("controller"); it != data.end() && it->is_string()) SetController(it->get<std::string>());
    if (auto it = data.find("parameters"); it != data.end() && it->is_object())
        for (auto& [k, v] : it->items())
            if (v.is_boolean()) SetBool(k, v.get<bool>());
}

}  // namespace eng
