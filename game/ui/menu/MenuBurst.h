#pragma once
// MenuBurst: a burst of little pictures for interface screens (the world's particle systems draw
// under the interface). The object's children are the pieces; Play() sends them out from the
// centre in a ring, spinning and fading; Clear() puts them away at once. Pieces are faded, never
// switched off, so a burst changes nothing of the scene's structure.
//
// Template data: {"type": "MenuBurst", "radius": 170, "seconds": 0.7}
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

class MenuBurst : public eng::Component {
public:
    float radius = 170;  ///< canvas units the pieces fly
    float seconds = 0.7f;

    /// Every piece from the centre outwards (a burst still running starts again).
    void Play();
    /// Every piece back at the centre, transparent.
    void Clear();
    /// Some piece is still flying.
    bool IsPlaying() const;
    int Plays() const { return plays_; }

    void Load(const nlohmann::json& data, const eng::TemplateContext& ctx) override;
    void Awake() override;

private:
    std::vector<eng::Ref<eng::Image>> pieces_;
    int plays_ = 0;
};
