#pragma once
// ClothPanel: the wardrobe. Ten skin buttons, an animated preview of the skin being looked at and
// one use button. Choosing a button previews that skin; use selects it for the next match
// (DataCenter.SelectRoleIndex) and, when the skin is locked, unlocks it with one use at the same
// press (no advert is shown). The first skin is always available. Both use and back close the
// wardrobe, and closing redraws the main menu's picture of the chosen skin.
//
// A skin is available with uses left (Count > 0) or while its rental runs (Count -1, judged by
// the rental rules); using a rented skin leaves its Count alone. Otherwise it is locked.
// Each opening from the main menu raises DataCenter.joinClothPanel; the next late step then sets
// the wardrobe back to the first skin with the locks judged again.
//
// Controls, by object name in UIPanel/ClothPanel: img_icon (the preview: an Image with the
// Animator of Anim/ClothRole, parameters "Role1".."Role10"), teXiao and teXiao2 (bursts),
// teXiao3 (the glow shown while open), txt_RoleName, btn_AllRole (its ten children are the skin
// buttons, button i for skin i + 1), btn_UseCloths (faces `use` and `look`), btn_Back.
// Each skin button's children by position: 0 selection frame, 1 portrait, 2 mark of a selected
// locked skin, 3 locked cover, 4 lock mark; code adds 5, the skin's SelectRole_obj entry.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/core/MessageManager.h"
#include "game/core/UiBase.h"

class MenuBurst;
class RoleSkinData;
class SelectRole_obj;

class ClothPanel : public UiBase {
public:
    static constexpr int kSkins = 10;

    void InitPanel() override;
    void Show() override;
    void Hide() override;

    void InitRoles();
    void CloseAllAnimations();
    void RoleAnimations(int i);
    void CloseJing();
    void PanDuanAllRole();
    void ChooseLookOrUse(int i);
    void ShowRoles(int i);
    void OpenCloths(int i);
    void CloseCloths(int i);
    void OpenJing(int i);
    void OpenJingON(int i);
    /// Count of element `index` of the profile's skin list.
    void RoleSkinData(int index, int count);

    // What the wardrobe shows (tests read it).
    int Index() const { return index_; }
    bool NeedLook() const { return needLook; }
    bool UseFaceShown() const;
    bool LookFaceShown() const;
    eng::Button* SkinButton(int i) const;
    SelectRole_obj* Entry(int i) const;
    eng::Image* Preview() const { return img_icon.get(); }
    eng::Animator* PreviewAnimator() const { return animator.get(); }
    MenuBurst* Burst(int k) const;
    bool GlowShown() const;

private:
    void LateUpdate() override;
    void OnFirstSkin();
    void OnSkin(int i);
    void OnUse();
    void OnSelectRole(::RoleSkinData* data);
    void ShowUseFace(bool use);
    void Mark(int button, int child, bool shown);
    void MarkFrame(int button, bool shown) { Mark(button, 0, shown); }
    /// The skin can be played: uses left, or a rental that runs now.
    bool Available(int index) const;
    void SetPreview(const char* folder, int skin);
    void RefreshEntries();

    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Image> img_icon;
    eng::Ref<MenuBurst> teXiao, teXiao2;
    eng::Ref<eng::GameObject> teXiao3;
    eng::Ref<eng::Text> txt_RoleName;
    std::vector<eng::Ref<eng::Button>> btn_AllRole;
    std::vector<eng::Ref<SelectRole_obj>> entries;
    eng::Ref<eng::Button> btn_UseCloths, btn_Back;
    eng::Ref<eng::GameObject> face_use, face_look;
    int index_ = 0;
    bool needLook = false;
    bool shuaX = false;
    BusSubscriptions listeners_;  // for the run (panels are kept)
};
