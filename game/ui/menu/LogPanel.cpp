/*
 * Builds the seven day slots once, fixes which day is on offer and pays that day's reward at the
 * first press of either button. InitPanel works the day out from the profile's streak, so the
 * daily check must have updated the streak before this panel is made. Both buttons end in
 * GetDayAward, which grants the reward, tells the main menu to redraw its money, saves and hides.
 * The flag taken_ keeps a later press from paying again.
 */
#include "game/ui/menu/LogPanel.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/MyTools.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/profile/DailyLogin.h"
#include "game/profile/PlayerData.h"
#include "game/world/DataCenter.h"

namespace {
constexpr std::string_view kPanel = "LogPanel";
using panel_parts::Part;

// The seventh picture is drawn larger than the other six (its sprite's size, times this).
constexpr float kSeventhPictureSize = 2.5f;
// The card pops in from this scale when the panel is shown; the day on offer glows in and out.
constexpr float kPopFrom = 0.85f;
constexpr float kPopSeconds = 0.3f;
constexpr float kGlowLow = 0.35f;
// One way only: the fade down and the fade back take 1.6 s together.
constexpr float kGlowSeconds = 0.8f;

}  // namespace

void LogPanel::InitPanel() {
    UiBase::InitPanel();
    eng::Transform* days = transform().FindDeep("obj_Days");
    // A short sheet is logged but not fatal: slots without an object keep empty references, and
    // FillSlot tests each reference before using it.
    if (!days || days->childCount() < kSlots) eng::Log::Error("LogPanel: obj_Days needs {} day slots", kSlots);
    for (int i = 0; i < kSlots; ++i) {
        eng::Transform* s = days && i < days->childCount() ? days->GetChild(i) : nullptr;
        Slot& slot = slots_[static_cast<size_t>(i)];
        if (!s) continue;  // the missing slots are logged above
        slot.picture = Part<eng::Image>(*s, "img_Icon", kPanel);
        if (eng::Image* pic = slot.picture.get(); pic && pic->transform().childCount() > 0)
            slot.taken = &pic->transform().GetChild(0)->gameObject();
        slot.kind = Part<eng::Text>(*s, "txt_Text2", kPanel);
        slot.amount = Part<eng::Text>(*s, "txt_Text1", kPanel);
        if (eng::Transform* t = s->FindDeep("img_Today")) slot.today = &t->gameObject();
    }

    if (eng::Transform* sheet = transform().FindDeep("obj_Sheet")) _sheet = &sheet->gameObject();

    PlayerData* player = DataCenter::Ins().player_data.get();
    if (!player) eng::Log::Error("LogPanel: no profile");
    // Must be set before FillSlot runs, which compares each slot with it. Without a profile the
    // panel offers the day that belongs to a streak of 0.
    dayCount = daily_login::DayOfCycle(player ? player->Continuous : 0);
    for (int i = 0; i < kSlots; ++i) FillSlot(i, slots_[static_cast<size_t>(i)]);
    // Comes after FillSlot, because the size is taken from the sprite put in there.
    MyTools::SetImageSize(slots_[kSlots - 1].picture.get(), kSeventhPictureSize);
    // Every opening of the daily panel leaves the seventh skin with its uses.
    if (player) daily_login::SetGiftSkinUses(*player);

    if (auto* b = Part<eng::Button>(transform(), "btn_Get", kPanel))
        b->onClick.AddListener([this] { GetDayAward(dayCount, false); });
    if (auto* b = Part<eng::Button>(transform(), "btn_Doule", kPanel))
        b->onClick.AddListener([this] {
            GetDayAward(dayCount, true);
            Hide();
        });
}

// With dayCount 2, slots 0 and 1 carry the taken mark, slot 2 glows and slots 3 to 6 show neither.
// The marks are set before the table row is tested, so they are right even for a day without a
// row.
void LogPanel::FillSlot(int i, Slot& slot) {
    const DayData* row = ConfigTools::Ins().GetDayData(i);
    if (eng::GameObject* mark = slot.taken.get()) mark->SetActive(i < dayCount);
    if (eng::GameObject* today = slot.today.get()) {
        today->SetActive(i == dayCount);
        if (auto* glow = i == dayCount ? today->GetComponent<eng::Image>() : nullptr)
            eng::Tween::Fade(*glow, kGlowLow, kGlowSeconds)
                .SetEase(eng::Ease::InOutSine)
                .SetLoops(-1, eng::LoopType::Yoyo);
    }
    if (!row) return;  // the table's own lookup has logged the missing row
    if (eng::Image* pic = slot.picture.get())
        if (auto sprite = ResManager::Ins().MyLoad<eng::Sprite>(row->IconPath(), ResFile::Img)) pic->SetSprite(sprite);
    if (eng::Text* t = slot.kind.get()) t->SetText(row->Text2());
    if (eng::Text* t = slot.amount.get()) t->SetText(row->Text1());
}

void LogPanel::Show() {
    UiBase::Show();
    transform().SetAsLastSibling();
    if (eng::GameObject* sheet = _sheet.get()) {
        // A pop from an earlier showing may still be running; two scale tweens would then pull at
        // the same card.
        eng::Tween::Kill(*sheet);
        sheet->transform().SetLocalScale({kPopFrom, kPopFrom});
        eng::Tween::Scale(sheet->transform(), 1.f, kPopSeconds).SetEase(eng::Ease::OutBack);
    }
}

void LogPanel::Hide() { UiBase::Hide(); }

bool LogPanel::Shown() const { return _canvasGroup && _canvasGroup->alpha > 0; }

void LogPanel::GetDayAward(int day, bool isDouble) {
    if (taken_) {
        eng::Log::Warning("今日奖励已领取");  // "today's reward was already taken"
        Hide();
        return;
    }
    PlayerData* player = DataCenter::Ins().player_data.get();
    const DayData* row = ConfigTools::Ins().GetDayData(day);
    // Tested before taken_ is set, so a failed lookup does not use up the reward.
    if (!player || !row) {
        eng::Log::Error("LogPanel: no profile or no reward row {}", day);
        Hide();
        return;
    }
    taken_ = true;
    daily_login::TakeReward(*player, *row, isDouble, skin_rental::Now());
    MessageManager::Ins().BroadCast(LocalMsg::RefreshMainPanel, MsgNone{});
    // Saved after the grant, so the stored profile holds the reward together with the day and
    // streak that the daily check changed without saving.
    MyTools::Ins().SaveRoleData();
    Hide();
}
