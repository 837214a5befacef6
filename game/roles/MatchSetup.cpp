#include "game/roles/MatchSetup.h"

#include "engine/physics/Physics2D.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "game/world/WorldLayers.h"

namespace Role {

void SetupMatchLayers() {
    const int way = world_layers::Get("Way");
    const int role = world_layers::Get("Role");
    const int monster = world_layers::Get("Monster");
    world_layers::Get("Floor");
    world_layers::Get("Touch");
    world_layers::Get("Plane");
    for (int i = 0; i < eng::Layers::kCount; ++i) eng::Physics2D::IgnoreLayerCollision(way, i);
    eng::Physics2D::IgnoreLayerCollision(monster, monster);
    eng::Physics2D::IgnoreLayerCollision(monster, role);
    // The player and the rivals all start on the birth tile and run for rooms: they pass
    // through one another instead of jostling off their ways.
    eng::Physics2D::IgnoreLayerCollision(role, role);
}

void SetupMatchTaps() {
    eng::Scene* scene = eng::Scene::Active();
    if (!scene) return;
    eng::EventSystem::For(*scene).tappableLayers =
        (1u << world_layers::Get("Floor")) | (1u << world_layers::Get("Touch"));
}

}  // namespace Role
