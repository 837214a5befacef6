#pragma once
// DangerSigns: what the match panel shows of danger to the player's room. Once the player lies
// down, a small bar by the purse follows the player's own door's health and flashes when the
// door is hit; when that door breaks, an alarm sounds and the screen's edges flash red; when a
// purchase fails for lack of coins or power, the counter that was short flashes.
//
// Lives on the match panel; its controls, by object name: obj_DoorBar with img_DoorFill (a
// filled image), img_EdgeFlash (its AudioSource plays the alarm), txt_Money and txt_Power.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "game/core/MessageManager.h"

class Door_D;

class DangerSigns : public eng::Component {
public:
    /// Hears "alarm door" when the player's door breaks (the event lines print it).
    static std::function<void(const std::string&)> alarmEvents;

    bool DoorBarShown() const;
    /// The bar's fill, 0..1 (its door's health over its maximum).
    float DoorBarFill() const;
    bool DoorBarFlashing() const { return barFlash_ > 0; }
    bool EdgeFlashing() const { return edgeFlash_ > 0; }
    /// 1 the coins counter, 2 the power counter.
    bool CounterFlashing(int which) const { return (which == 1 ? coinFlash_ : powerFlash_) > 0; }

    static constexpr float kBarFlash = 0.6f;
    static constexpr float kEdgeFlash = 1.2f;
    static constexpr float kCounterFlash = 0.9f;

    // Bus listeners.
    void OnPlayerSit(int bed);
    void OnDoorDie(int door);
    void OnPayShort(int what);
    void OnGameOver(bool won);

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Reset();
    void ShowBar(bool on);

    eng::Ref<eng::GameObject> bar_;
    eng::Ref<eng::Image> barFill_, edge_;
    eng::Ref<eng::Text> coins_, power_;
    eng::Color barColour_, coinColour_, powerColour_;
    eng::Ref<Door_D> door_;
    int doorId_ = 0;
    float lastHealth_ = 0;
    float barFlash_ = 0, edgeFlash_ = 0, coinFlash_ = 0, powerFlash_ = 0;
    BusSubscriptions bus_;
};
