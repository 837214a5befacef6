#pragma once
// ClickTipsPanel: the build menu. The objects of the player's room fill it when tapped (an
// empty tile its two build entries, a turret, generator, bed or door its upgrade pair, a broken
// tile or a damaged door a repair entry); each entry is a Goods_obj in the scrolling list under
// the child "Goods". A purchase runs the object's callback and closes the menu; a tap on the
// panel outside the entries, or the end of the match, closes it too. Closing destroys every
// entry. The sheet stands at the screen's bottom, or at its top when the bottom one would cover
// the player's door (so a door under attack stays in sight). Callers open it first
// (UiManager::OpenUI(PanelName::ClickTipsPanel)), then add entries.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Hooks.h"
#include "engine/ui/Widgets.h"
#include "game/builds/GoodsType.h"
#include "game/builds/Offer.h"
#include "game/core/MessageManager.h"
#include "game/core/UiBase.h"

class Floor_F;
class Goods_obj;
class OtherBuildData;

class ClickTipsPanel : public UiBase, public eng::PointerDownHandler {
public:
    using Action = std::function<void()>;

    void InitPanel() override;
    void Show() override;
    void Hide() override;
    void OnPointerDown(const eng::PointerEvent& e) override;

    void OnGameOver(bool);
    /// The pictures the sheet and its entries are drawn with, for a screen to decode ahead:
    /// decoded on the first tap of a match they froze that frame.
    static std::vector<std::string> Pictures();
    /// A new entry at the end of the list.
    Goods_obj* CreatObject();
    /// Adds one entry per offer, in order (a collect offer gets its card), and fits the sheet.
    void ShowOffers(const std::vector<Offer>& offers);
    /// Adds the offers of `witch` (the design's entry point: ShowOffers of the kind's offers). `leven` is the object's
    /// current level; `count` matters for Floor only (how many build entries); `floor` is the tile a build entry builds
    /// on.
    void ShowTips(GoodsType witch, Action callback, Action cancel, int leven, int count, Floor_F* floor);
    /// The door's full repair entry.
    void FixTheDoor(Action callback, int leven);
    /// A random building's collect entry (a Special_obj); `del` removes the building.
    void OnClickOtherBuild(OtherBuildData* buildData, Action del);

    /// The entries being shown act on `subject` (a turret, generator or door): when it goes (a
    /// monster wrecked it) the menu closes, so nothing is paid for or refunded on what is gone.
    void Watch(eng::GameObject* subject);

    /// The list's content (entries are its children, in creation order).
    eng::RectTransform* Content() const { return _content.get(); }
    /// Entries in the list.
    int EntryCount() const;
    bool IsShown() const;
    /// The sheet stands at the top of the screen (the player's door is below).
    bool SheetAtTop() const;

    /// The build menu, loaded on first use; nullptr without a canvas or template.
    static ClickTipsPanel* Get();

private:
    void OnDestroy() override;
    void Update() override;
    void FitSheet();
    bool AddCollectEntry(const Offer& offer);
    void PlaceSheetClearOfDoor();
    eng::Ref<eng::GameObject> watched_;
    bool watching_ = false;
    eng::Ref<eng::RectTransform> _sheet;
    eng::Ref<eng::ScrollRect> _scrollView;
    eng::Ref<eng::RectTransform> _content;
    BusSubscriptions bus_;
};
