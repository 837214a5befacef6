/*
 * Stateless geometry and sizing helpers, followed by the load and save of the profile and progress
 * files. The load fills the slots behind CurrentPlayerData() and CurrentProgress(), and the two
 * saves write those same slots out. Load and saves share path and profileLock: the load normally
 * sets both, and a save that runs first sets them up itself. The canvas and camera methods return
 * early while their scene reference is unset.
 */
#include "game/core/MyTools.h"

#include <fmt/format.h>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LocalMsg.h"
#include "game/core/MessageManager.h"
#include "game/profile/ProfileFile.h"
#include "game/profile/ProfileSlot.h"
#include "game/profile/Progress.h"

// Points (1, 2) and (4, 6) give 9 + 16 = 25, so a range of 5 is tested as 25.
float MyTools::FinObjectToOtherDis(const eng::Transform& t1, const eng::Transform& t2) {
    eng::Vec2 a = t1.position(), b = t2.position();
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;  // both lie in the z = 0 plane
}

void MyTools::SetImageSize(eng::Image* item, float size) {
    // A zero height or width would break the w / h division below, so such sprites leave the item
    // unchanged.
    if (!item || !item->sprite || item->sprite->rect.w <= 0 || item->sprite->rect.h <= 0) return;
    // Going back to the native size first keeps repeated calls from compounding the factor.
    item->SetNativeSize();
    eng::Vec2 native = item->rectTransform().sizeDelta();
    float w = native.x, h = native.y;
    float width = w * size;
    // A 200 x 100 sprite with size 0.5 gets width 100, ratio 2 and so height 50.
    item->rectTransform().SetSizeDelta({width, width / (w / h)});
}

namespace {
constexpr MyTools::Vec3 kForward{0, 0, 1};
}

// With kForward at (0, 0, 1) the x and y terms vanish and the result is pos.z, the base counting
// as z = 0.
float MyTools::GetIsForwardValue(const eng::Transform& baseTrans, Vec3 pos) {
    eng::Vec2 base = baseTrans.position();
    return kForward.x * (pos.x - base.x) + kForward.y * (pos.y - base.y) + kForward.z * (pos.z - 0.f);
}

// Reduces to pos.x - base.x: a base at x = 2 and a pos at x = 5 give 3.
float MyTools::GetIsRightValue(const eng::Transform& baseTrans, Vec3 pos) {
    eng::Vec2 base = baseTrans.position();
    return kForward.z * (pos.x - base.x) - kForward.x * (pos.z - 0.f);
}

void MyTools::ResetCanvasSize() {
    if (!_canvas) return;
    auto* scaler = _canvas->GetComponent<eng::CanvasScaler>();
    if (!scaler) return;
    scaler->referenceResolution = eng::Screen::Size();
    eng::Vec2 r = scaler->referenceResolution;
    // The inner format builds the pair with one decimal, such as "(1920.0, 1080.0)", and the outer
    // one puts it into the tip.
    MessageManager::Ins().BroadCast(LocalMsg::ShowTipsText,
                                    fmt::format("当前比值：{0}", fmt::format("({:.1f}, {:.1f})", r.x, r.y)));
}

eng::Transform* MyTools::CheckRayPos(Vec3 pos) const {
    if (!_cameraMain) return nullptr;
    // Only x and y go to the screen and back; pos.z has no influence on the hit.
    eng::Vec2 screen = _cameraMain->WorldToScreenPoint({pos.x, pos.y});
    eng::Vec2 origin = _cameraMain->ScreenToWorldPoint(screen);
    // A ray of zero direction is a point test at its origin.
    eng::Collider2D* hit = eng::Physics2D::OverlapPoint(origin, eng::Layers::Mask({"Plane"}));
    return hit ? &hit->transform() : nullptr;
}

// Nothing here suspends, so once the routine runs, the whole load finishes in one step.
eng::Routine MyTools::SaveToPPath() {
    auto file = profile_file::ProfilePath(eng::DataFolders::Persistent());
    path = file.string();
    eng::Log::Info("profile: {}", path);
    // One game at a time writes the profile; a second one plays on without saving.
    if (!profileLock || !profileLock->held() || profileLock->profile() != file)
        profileLock = std::make_shared<profile_file::ProfileLock>(file);
    const auto progressFile = progress_file::ProgressPath(eng::DataFolders::Persistent());
    // Leftover temporaries are removed only under the claim, since another game holding it may be
    // writing its own.
    if (profileLock->held()) {
        profile_file::RemoveStaleTemporaries(file);
        profile_file::RemoveStaleTemporaries(progressFile);
    }
    // The file is a few kilobytes: it is read in one go on the main thread.
    CurrentPlayerData() = profile_file::Load(file);
    CurrentProgress() = progress_file::Load(progressFile);
    co_return;
}

void MyTools::SaveRoleData() {
    if (path.empty()) path = profile_file::ProfilePath(eng::DataFolders::Persistent()).string();
    // A lock for the same file is kept even when it is not held; only SaveToPPath replaces it in
    // that case.
    if (!profileLock || profileLock->profile() != path) profileLock = std::make_shared<profile_file::ProfileLock>(path);
    if (!profileLock->held()) {
        if (profileLock->busy())
            eng::Log::Warning(
                "存档由另一个游戏使用，本次不保存");  // "the save is used by another game, not saving this time"
        else
            eng::Log::Error(
                "存档文件夹无法写入（只读或没有权限）: {}，本次不保存",  // "the save folder cannot be written
                                                                         // (read-only or no permission): {}, not saving
                                                                         // this time"
                std::filesystem::path(path).parent_path().string());
        return;
    }
    profile_file::Save(path, CurrentPlayerData().get());
}

void MyTools::SaveProgress() {
    if (path.empty()) path = profile_file::ProfilePath(eng::DataFolders::Persistent()).string();
    if (!profileLock || profileLock->profile() != path) profileLock = std::make_shared<profile_file::ProfileLock>(path);
    if (!profileLock->held()) return;  // SaveRoleData says so once; the progress follows the profile
    // The name and folder must agree with ProgressPath, which the load reads from.
    progress_file::Save(std::filesystem::path(path).parent_path() / "Progress.json", CurrentProgress());
}
