#pragma once
// Scripted input for tests, bots and the headless sandbox: touches and keys at given frames.
// The text format is in engine/input/README.md.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

namespace eng {

/// Keys the game may read. Names (for scripts): "A".."Z", "0".."9", "Space", "Escape",
/// "Return", "Backspace", "Tab", "Up", "Down", "Left", "Right", "LeftShift", "RightShift",
/// "LeftCtrl", "RightCtrl".
enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Escape,
    Return,
    Backspace,
    Tab,
    Up,
    Down,
    Left,
    Right,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    Count
};
/// Key::Unknown for a name not in the list (case-insensitive).
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key k);

enum class TouchAction { Down, Move, Up };

struct ScriptEvent {
    long frame = 0;
    bool isKey = false;
    TouchAction action = TouchAction::Down;  // touches
    int fingerId = 0;
    Vec2 position;
    Key key = Key::Unknown;  // keys
    bool down = false;
};

class InputScript {
public:
    // Building in code; frames are counted from the frame the script starts playing (0).
    InputScript& Down(long frame, int fingerId, Vec2 pos);
    InputScript& Move(long frame, int fingerId, Vec2 pos);
    InputScript& Up(long frame, int fingerId, Vec2 pos);
    /// Down at `frame`, up at frame + 1, with finger id 0.
    InputScript& Tap(long frame, Vec2 pos);
    /// Down at `frame`, `steps` evenly spaced moves on the frames after, up on the frame after those.
    InputScript& Drag(long frame, int fingerId, Vec2 from, Vec2 to, int steps);
    InputScript& KeyDown(long frame, Key k);
    InputScript& KeyUp(long frame, Key k);

    /// Parses the text format. A bad line is logged with its number and skipped.
    static InputScript Parse(std::string_view text);
    /// Reads a script file through the asset store (a relative path with its ending); std::nullopt when unreadable.
    static std::optional<InputScript> Load(std::string_view assetPath);

    /// Events sorted by frame (stable: same-frame events keep their order).
    const std::vector<ScriptEvent>& events() const;
    long lastFrame() const { return events().empty() ? -1 : events().back().frame; }

private:
    InputScript& Add(ScriptEvent e);
    // Sorted by frame on first read after an out-of-order Add.
    mutable std::vector<ScriptEvent> events_;
    mutable bool sorted_ = true;
};

}  // namespace eng
