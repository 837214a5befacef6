#include "engine/Engine.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Template.h"

namespace eng {

void RegisterEngineComponents() {
    // Each engine module adds its component types here as it lands.
    ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
    ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
    ComponentRegistry::Register<CapsuleCollider2D>("CapsuleCollider2D");
    ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D");
    ComponentRegistry::Register<AudioSource>("AudioSource");
    Audio::RegisterAssets();
}

}  // namespace eng
