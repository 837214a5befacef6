#pragma once
// Taps at world points in the sandbox's input scripts:
//   <frame> tap-world <x> <y>     # a tap on what lies at world point (x, y), wherever the camera is
// The sandbox takes these lines out of the script (the rest is the engine's script format, whose
// `tap <x> <y>` taps a screen point) and plays them with the script: frame 0 is the frame the
// round clock starts. The world point goes through the world camera on the frame of the tap.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/sandbox/TapPoints.h"

namespace MatchSandbox {

struct WorldTap {
    int frame = 0;
    eng::Vec2 world;
};

/// Moves the tap-world lines of `script` into `taps` and returns the other lines. A malformed
/// tap-world line is logged with its line number and skipped.
std::string TakeWorldTaps(const std::string& script, std::vector<WorldTap>& taps);

/// Plays world taps through the app's input, counting frames from Start().
class WorldTapPlayer : public eng::Component {
public:
    std::vector<WorldTap> taps;
    void Begin() { playing_ = true; }

private:
    void Update() override;
    tap_points::Tapper tapper_{6};
    bool playing_ = false;
    int frame_ = 0;
    size_t next_ = 0;
};

}  // namespace MatchSandbox
