#pragma once
// Decorations that make a match look alive. Nothing here creates objects: the map and panel
// templates carry these components.
//
// PlaneTxt (on every map's root, { "type": "PlaneTxt", "cityWall": ["Walls/Wall1", ...] }): the
// map's earthquake decorations. Each earthquake opens cracks in every room wall (Wall_obj) and
// shows six of the hidden ground cracks under the map's "OutBreach" object (picked at random, so
// a crack may be picked twice); shown cracks stay until the map goes, so earthquakes add up.
// Img_Hurt: rocks between 30 and -30 degrees and pulses between 0.7 and 0.5 of its size, for
// ever, swinging smoothly (on real time: it keeps moving while a dialog stops the game).
// CityCount: no behaviour.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class PlaneTxt : public eng::Component {
public:
    /// The component of the map created last.
    static PlaneTxt* instance;

    void OpenCityWall();
    void ShowEarth();
    /// Ground cracks now on screen (for tests).
    int ShownCracks() const;

    void Load(const nlohmann::json& data, const eng::TemplateContext& ctx) override;

private:
    void Awake() override { instance = this; }
    void Start() override;
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
    std::vector<std::string> wallPaths_;  // from the map's root
    std::vector<eng::Ref<eng::GameObject>> _cityWall;
    eng::Ref<eng::GameObject> earth;
};

class Img_Hurt : public eng::Component {
private:
    void Start() override;
};

class CityCount : public eng::Component {};
