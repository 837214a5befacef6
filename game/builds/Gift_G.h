#pragma once
// Gift_G: a gift parcel that has landed in the player's room. A tap destroys it and asks for
// the gift offer (LocalMsg::ShowGiftVideo). TimedDestroy removes an object after some seconds.
#include "engine/scene/Component.h"
#include "engine/scene/Hooks.h"

class Gift_G : public eng::Component, public eng::PointerDownHandler {
public:
    void OnPointerDown(const eng::PointerEvent& e) override;
};

/// Destroys its object `seconds` of scaled time after its first frame.
class TimedDestroy : public eng::Component {
public:
    float seconds = 0;

private:
    void Start() override;
    eng::Routine Run();
};
