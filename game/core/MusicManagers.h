#pragma once
// MusicManagers: a scene component holding a list of sound clips from its data
// ({ "type": "MusicManagers", "audiosList": ["Atk", "Winner"] }, names in Music/).
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"

class MusicManagers : public eng::Component {
public:
    static MusicManagers* ins;
    std::vector<std::shared_ptr<eng::AudioClip>> audiosList;

    void Load(const nlohmann::json& data, const eng::TemplateContext& ctx) override;

private:
    void Start() override { ins = this; }
    void Update() override {}
    void OnDestroy() override {
        if (ins == this) ins = nullptr;
    }
};
