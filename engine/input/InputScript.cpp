/*
 * Builds lists of timed touch and key events, either through chained calls or by parsing text. The
 * builder methods all end in Add, which appends and notes when frames arrive out of order;
 * events() then sorts on the next read. Parse checks each line in full before calling those same
 * builders, so a rejected line adds no events. Load reads the text through the asset store and
 * hands it to Parse.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <sstream>

#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {
// Indexed by the value of Key, so the order must match the enum exactly. A name left out would
// shift those after it and leave an empty entry at the end.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "Unknown",   "A",   "B",  "C",    "D",    "E",     "F",         "G",          "H",        "I",
    "J",         "K",   "L",  "M",    "N",    "O",     "P",         "Q",          "R",        "S",
    "T",         "U",   "V",  "W",    "X",    "Y",     "Z",         "0",          "1",        "2",
    "3",         "4",   "5",  "6",    "7",    "8",     "9",         "Space",      "Escape",   "Return",
    "Backspace", "Tab", "Up", "Down", "Left", "Right", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl"};

// The size check comes first because std::equal takes its length from a alone. The casts keep
// negative char values out of std::tolower, which does not accept them.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
// "A B ... RightCtrl": what an unknown key name in a script is told to pick from.
std::string KeyNameList() {
    std::string list;
    for (size_t i = 1; i < kKeyNames.size(); ++i) list.append(i > 1 ? " " : "").append(kKeyNames[i]);
    return list;
}
// The limit also leaves room for the sums made later, such as frame + steps + 1 in Drag, even
// where long has 32 bits.
constexpr long kMaxFrame = 100'000'000;  // ~19 days at 60 frames a second
// Parse's error texts spell out 63, so they have to change along with this.
constexpr int kMaxFingerId = 63;
// Checked before each line, not for each event, so one long drag begun just under the limit can
// pass it by some ten thousand.
constexpr size_t kMaxEvents = 1'000'000;  // a long bot run is some thousands
}  // namespace

Key KeyFromName(std::string_view name) {
    for (size_t i = 1; i < kKeyNames.size(); ++i)
        if (SameLetters(kKeyNames[i], name)) return static_cast<Key>(i);
    return Key::Unknown;
}

// A value past the table, Key::Count included, gives "Unknown".
std::string_view KeyName(Key k) {
    auto i = static_cast<size_t>(k);
    return i < kKeyNames.size() ? kKeyNames[i] : kKeyNames[0];
}

// Comparing with the last event is enough, because the flag stays false once cleared. Frames 5, 3,
// 4: the 3 clears it, the 4 does not set it again, and events() returns 3, 4, 5.
InputScript& InputScript::Add(ScriptEvent e) {
    // Collected in the order given and sorted once when read: inserting each into place
    // made a script listed backwards quadratic.
    if (!events_.empty() && e.frame < events_.back().frame) sorted_ = false;
    events_.push_back(e);
    return *this;
}

// The reference points at the script's own storage, so a later Add can invalidate it or leave it
// out of order until events() is called again.
const std::vector<ScriptEvent>& InputScript::events() const {
    if (!sorted_) {
        // Stable: events of one frame stay in the order they were added.
        std::stable_sort(events_.begin(), events_.end(),
                         [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
        sorted_ = true;
    }
    return events_;
}

InputScript& InputScript::Down(long frame, int id, Vec2 pos) {
    return Add({frame, false, TouchAction::Down, id, pos, Key::Unknown, false});
}
InputScript& InputScript::Move(long frame, int id, Vec2 pos) {
    return Add({frame, false, TouchAction::Move, id, pos, Key::Unknown, false});
}
InputScript& InputScript::Up(long frame, int id, Vec2 pos) {
    return Add({frame, false, TouchAction::Up, id, pos, Key::Unknown, false});
}
InputScript& InputScript::Tap(long frame, Vec2 pos) { return Down(frame, 0, pos).Up(frame + 1, 0, pos); }
// Drag(10, 0, {0, 0}, {100, 0}, 4) goes down at frame 10, moves to x 25, 50, 75 and 100 on frames
// 11 to 14, and lifts at frame 15.
InputScript& InputScript::Drag(long frame, int id, Vec2 from, Vec2 to, int steps) {
    // At least one step, so that the division below is never by zero and the touch reaches its
    // target before the up.
    steps = std::max(steps, 1);
    Down(frame, id, from);
    for (int i = 1; i <= steps; ++i)
        Move(frame + i, id, Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    return Up(frame + steps + 1, id, to);
}
// For keys, the touch action, id and position are only fillers; isKey tells readers to use key and
// down.
InputScript& InputScript::KeyDown(long frame, Key k) { return Add({frame, true, TouchAction::Down, 0, {}, k, true}); }
InputScript& InputScript::KeyUp(long frame, Key k) { return Add({frame, true, TouchAction::Up, 0, {}, k, false}); }

InputScript InputScript::Parse(std::string_view text) {
    InputScript s;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (s.events_.size() >= kMaxEvents) {
            Log::Error("input script line {}: more than {} events, the rest is ignored", lineNo, kMaxEvents);
            break;
        }
        // Everything from # on is a comment, so a line holding nothing else becomes blank and is
        // skipped below without a message.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        long frame = 0;
        std::string verb;
        if (!(words >> frame)) {
            if (line.find_first_not_of(" \t\r") != std::string::npos)
                Log::Error("input script line {}: no frame number", lineNo);
            continue;
        }
        auto bad = [&](const char* why) { Log::Error("input script line {}: {}", lineNo, why); };
        if (frame < 0 || frame > kMaxFrame) {
            bad("frame out of range");
            continue;
        }
        if (!(words >> verb)) {
            bad("no action");
            continue;
        }
        // Keeps NaN and infinity out of touch positions, where they would carry on into every
        // delta computed from them.
        auto finite = [](std::initializer_list<float> v) {
            return std::all_of(v.begin(), v.end(), [](float f) { return std::isfinite(f); });
        };
        // Catches a word left over after the expected ones: "5 tap 10 20 30" is rejected as a
        // whole instead of losing the 30.
        std::string extra;
        if (verb == "tap") {
            float x, y;
            if (!(words >> x >> y) || !finite({x, y}) || (words >> extra)) {
                bad("expected: <frame> tap <x> <y>");
                continue;
            }
            s.Tap(frame, {x, y});
        } else if (verb == "down" || verb == "move" || verb == "up") {
            int id;
            float x, y;
            if (!(words >> id >> x >> y) || !finite({x, y}) || (words >> extra)) {
                bad("expected: <frame> down|move|up <id> <x> <y>");
                continue;
            }
            // -1 matches Input::kMouseId, so a script can act as the mouse, under the same rule
            // that its down is ignored while fingers are down.
            if (id < -1 || id > kMaxFingerId) {
                bad("touch id must be -1 (the mouse) or 0..63");
                continue;
            }
            if (verb == "down") s.Down(frame, id, {x, y});
            else if (verb == "move") s.Move(frame, id, {x, y});
            else s.Up(frame, id, {x, y});
        } else if (verb == "drag") {
            int id, steps;
            float x1, y1, x2, y2;
            if (!(words >> id >> x1 >> y1 >> x2 >> y2 >> steps) || !finite({x1, y1, x2, y2}) || (words >> extra)) {
                bad("expected: <frame> drag <id> <x1> <y1> <x2> <y2> <steps>");
                continue;
            }
            // Rejects bad step counts here, since Drag itself would quietly raise 0 to 1. The
            // upper bound limits what one line can add: 10000 moves plus a down and an up.
            if (id < -1 || id > kMaxFingerId || steps < 1 || steps > 10000) {
                bad("drag: id -1..63, steps 1..10000");
                continue;
            }
            s.Drag(frame, id, {x1, y1}, {x2, y2}, steps);
        } else if (verb == "key") {
            std::string name, dir;
            if (!(words >> name >> dir) || (dir != "down" && dir != "up") || (words >> extra)) {
                bad("expected: <frame> key <name> down|up");
                continue;
            }
            Key k = KeyFromName(name);
            if (k == Key::Unknown) {
                Log::Error("input script line {}: unknown key name '{}' (key names, in any case: {})", lineNo, name,
                           KeyNameList());
                continue;
            }
            if (dir == "down") s.KeyDown(frame, k);
            else s.KeyUp(frame, k);
        } else {
            bad("unknown action");
        }
    }
    return s;
}

// Only unreadable text gives std::nullopt. A file whose lines are all bad still gives a script,
// just one without events.
std::optional<InputScript> InputScript::Load(std::string_view assetPath) {
    auto text = AssetStore::Get().ReadText(assetPath);
    if (!text) {
        Log::Error("input script '{}' could not be read", assetPath);
        return std::nullopt;
    }
    return Parse(*text);
}

}  // namespace eng
