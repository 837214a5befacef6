/*
 * Makes the engine's asset kinds and components known by name before anything is built from data.
 * Each component type goes in under the string that a template gives as its "type", so these
 * strings are part of the data format and renaming one breaks the templates that use it.
 */
#include "engine/Engine.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticLayer.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void RegisterEngineComponents() {
    // The asset kinds teach the store how to load what components ask for:
    // Animator::SetController, for one, needs the AnimationSet loader in place.
    RegisterRenderAssetKinds();
    RegisterAnimAssetKinds();
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<UICamera>("UICamera");
    ComponentRegistry::Register<FollowCamera>("FollowCamera");
    ComponentRegistry::Register<StaticLayer>("StaticLayer");
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
    ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
    ComponentRegistry::Register<CapsuleCollider2D>("CapsuleCollider2D");
    ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D");
    ComponentRegistry::Register<AudioSource>("AudioSource");
    Audio::RegisterAssets();
    RegisterUiComponents();
}

}  // namespace eng
