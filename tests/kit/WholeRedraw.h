#pragma once
// Whether the screen holds exactly what drawing its frame whole gives: a frame drawn again only
// where it changed (or not at all, when nothing did) must leave no trace of the frames before.
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace testkit {

class Phone;

/// Reads the screen, draws the same frame whole, reads it again: true when both are alike pixel
/// for pixel, within 4 levels a channel (a picture drawn straight and through a prepared copy
/// differ by a level or two). The screen is left with the whole redraw.
bool LooksLikeAWholeRedraw(eng::Renderer& renderer, eng::Scene& scene);
bool LooksLikeAWholeRedraw(Phone& phone);

}  // namespace testkit
