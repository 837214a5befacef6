// Touch phases frame by frame (scripted taps and drags, SDL events, the mouse), keys, and the
// script text format.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/input/Input.h"
#include "kit/TestWorld.h"

using namespace eng;

namespace {

// Drives Input from scripts, injected touches and keys, and hand-made SDL events, and checks what
// a component sees in each frame. The fixture binds to the Input of its world's scene and adds a
// FrameLog, whose Update turns the current touches into one string through Describe and PhaseName.
// A test queues its input first and then steps the world, since phases change from frame to frame,
// and compares the strings. The last two tests work on InputScript::Parse alone and compare event
// lists without playing them.
const char* PhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
    }
    return "?";
}

// What the touches look like in each frame's Update: "id:Phase@x,y" joined by spaces.
std::string Describe() {
    std::string out;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (!out.empty()) out += ' ';
        out += fmt::format("{}:{}@{},{}", t.fingerId, PhaseName(t.phase), t.position.x, t.position.y);
    }
    return out;
}

// One entry per frame, the empty string included, so an index into frames is the number of the
// frame since the fixture was built.
struct FrameLog : Component {
    std::vector<std::string> frames;
    void Update() override { frames.push_back(Describe()); }
};

class InputTest : public ::testing::Test {
protected:
    InputTest() : input(Input::Of(w.scene())) { log = w.Create("log")->AddComponent<FrameLog>(); }
    // w must stay above input: members are initialized in order of declaration, and input is bound
    // to the Input of w's scene.
    testkit::TestWorld w;
    Input& input;
    FrameLog* log;
};

}  // namespace

TEST_F(InputTest, ScriptedTapAndDragReachTheirPhasesInTheirFrames) {
    InputScript s;
    // The drag presses in frame 5, moves 10 units in each of frames 6, 7 and 8 and lifts in frame
    // 9, so n steps take n + 2 frames. Finger 2 is not lifted and stays Stationary through frame
    // 14.
    s.Tap(2, {100, 200}).Drag(5, 1, {0, 0}, {30, 0}, 3).Down(12, 2, {5, 5});
    input.Play(s);
    w.Step(15);
    std::vector<std::string> expected = {"",
                                         "",
                                         "0:Began@100,200",
                                         "0:Ended@100,200",
                                         "",
                                         "1:Began@0,0",
                                         "1:Moved@10,0",
                                         "1:Moved@20,0",
                                         "1:Moved@30,0",
                                         "1:Ended@30,0",
                                         "",
                                         "",
                                         "2:Began@5,5",
                                         "2:Stationary@5,5",
                                         "2:Stationary@5,5"};
    EXPECT_EQ(log->frames, expected);
    EXPECT_TRUE(input.scriptDone());
}

TEST_F(InputTest, DeltaAndPressPositionFollowTheFinger) {
    // Frame 1 holds two moves, by (5, 0) and by (5, 2), which makes (10, 2); the press position
    // stays at (10, 10).
    input.Play(InputScript().Down(0, 0, {10, 10}).Move(1, 0, {15, 10}).Move(1, 0, {20, 12}));
    w.Step(2);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, (Vec2{10, 2}));  // both moves of the frame add up
    EXPECT_EQ(t.pressPosition, (Vec2{10, 10}));
}

TEST_F(InputTest, DownAndUpBetweenTwoFramesIsStillSeenAsATap) {
    // The release arrives before any frame saw the press, so it is held over: the first step shows
    // Began and the key down, the second Ended and the key up, the third nothing.
    input.InjectTouch(TouchAction::Down, 0, {1, 2});
    input.InjectTouch(TouchAction::Up, 0, {1, 2});
    input.InjectKey(Key::Space, true);
    input.InjectKey(Key::Space, false);
    w.Step();
    EXPECT_EQ(log->frames.back(), "0:Began@1,2");
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    w.Step();
    EXPECT_EQ(log->frames.back(), "0:Ended@1,2");
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    w.Step();
    EXPECT_EQ(log->frames.back(), "");
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
}

TEST_F(InputTest, SdlFingersMouseAndKeysBecomeTouchesAndKeys) {
    // SDL gives finger positions as fractions from 0 to 1. The expected strings rest on a logical
    // size of 720 x 1280: 0.5 * 720 = 360 and 0.25 * 1280 = 320.
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input.HandleEvent(e);
    };
    auto mouse = [&](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x, e.button.y = y;
        }
        input.HandleEvent(e);
    };
    // A finger (SDL id 77) becomes touch 0, in logical pixels.
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    w.Step();
    EXPECT_EQ(log->frames.back(), "0:Began@360,320");
    // The mouse is not a touch while a finger is down...
    mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    finger(SDL_FINGERDOWN, 99, 1.f, 1.f);  // a second finger gets id 1
    w.Step();
    EXPECT_EQ(log->frames.back(), "0:Stationary@360,320 1:Began@720,1280");
    finger(SDL_FINGERUP, 77, 0.5f, 0.25f);
    finger(SDL_FINGERUP, 99, 1.f, 1.f);
    // The press was ignored while a finger was down, and the release must leave no touch behind
    // either.
    mouse(SDL_MOUSEBUTTONUP, 5, 5);
    w.Step(2);
    EXPECT_EQ(log->frames.back(), "");
    // ...and touch -1 when none is.
    mouse(SDL_MOUSEBUTTONDOWN, 30, 40);
    w.Step();
    mouse(SDL_MOUSEMOTION, 35, 40);
    w.Step();
    EXPECT_EQ(log->frames.back(), "-1:Moved@35,40");
    // Keys by scancode; held keys repeat nothing.
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.scancode = SDL_SCANCODE_W;
    input.HandleEvent(k);
    w.Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    // The same event marked as a repeat: W stays held but does not count as newly pressed.
    k.key.repeat = 1;
    input.HandleEvent(k);
    w.Step();
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_FALSE(Input::GetKeyDown(Key::W));
}

TEST_F(InputTest, ScriptTextGivesTheSameEventsAndReportsBadLines) {
    // Lines count from 1, comments and blanks included, so the bad ones are 10 to 14: a frame that
    // is no number, an unknown action, finger 99, an unknown key and a tap lacking a coordinate.
    // The drag line reads frame, finger, start, end, steps.
    InputScript parsed = InputScript::Parse(
        "# a tap, a drag and a key\n"
        "2 tap 100 200\n"
        "\n"
        "5 drag 1 0 0 30 0 3   # joystick\n"
        "12 down 2 5 5\n"
        "13 move 2 6 5\n"
        "14 up 2 6 5\n"
        "20 key space down\n"
        "21 key Space up\n"
        "x tap 1 1\n"
        "3 jump 1 1\n"
        "4 down 99 1 1\n"
        "4 key F13 down\n"
        "4 tap 1\n");
    InputScript built;
    built.Tap(2, {100, 200}).Drag(5, 1, {0, 0}, {30, 0}, 3).Down(12, 2, {5, 5}).Move(13, 2, {6, 5}).Up(14, 2, {6, 5});
    built.KeyDown(20, Key::Space).KeyUp(21, Key::Space);
    ASSERT_EQ(parsed.events().size(), built.events().size());
    for (size_t i = 0; i < built.events().size(); ++i) {
        const ScriptEvent &a = parsed.events()[i], &b = built.events()[i];
        EXPECT_EQ(a.frame, b.frame) << i;
        EXPECT_EQ(a.isKey, b.isKey) << i;
        EXPECT_EQ(a.action, b.action) << i;
        EXPECT_EQ(a.fingerId, b.fingerId) << i;
        EXPECT_EQ(a.position, b.position) << i;
        EXPECT_EQ(a.key, b.key) << i;
        EXPECT_EQ(a.down, b.down) << i;
    }
    for (int line : {10, 11, 12, 13, 14})
        EXPECT_TRUE(testkit::TestWorld::LogContains(fmt::format("line {}:", line))) << line;
    // Exactly five complaints: none of the good lines, the comment or the blank line was reported.
    EXPECT_EQ(testkit::TestWorld::LogCount("input script line"), 5);
    // A misspelt key is named, with the names to choose from.
    EXPECT_TRUE(testkit::TestWorld::LogContains("line 13: unknown key name 'F13' (key names, in any case: A B C"));
    EXPECT_TRUE(testkit::TestWorld::LogContains("Space Escape Return"));
    EXPECT_FALSE(InputScript::Load("Nothing/here.txt").has_value());
    EXPECT_FALSE(InputScript::Load("../../etc/passwd").has_value());
}

TEST_F(InputTest, AScriptListedBackwardsParsesInOnePassAndKeepsFileOrderWithinAFrame) {
    // 25 drags of 10,000 steps, the last frame first (tests/fixtures/hostile/scripts): inserting
    // each event into place took 15 seconds for these 900 bytes; collected and sorted once it
    // is a blink (bench_input times it).
    std::ifstream in(std::string(SNOOZE_TEST_FIXTURES) + "/hostile/scripts/backwards_drags.txt");
    std::stringstream text;
    text << in.rdbuf();
    const InputScript s = InputScript::Parse(text.str());
    const auto& events = s.events();
    // Each drag is one Down, 10,000 moves and one Up. Being fatal, this also stops the test before
    // front() if the fixture file could not be read and the list is empty.
    ASSERT_EQ(events.size(), 25u * 10002u);
    EXPECT_TRUE(std::is_sorted(events.begin(), events.end(),
                               [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; }));
    // One drag's last frame is the next drag's first: the drag listed earlier in the file (the
    // later one in time) comes first within that frame.
    const long shared = events.front().frame + 10001;
    // find_if lands on the first event of the shared frame, which must be the later drag's Down
    // because its line stands earlier in the file. A sort by frame that did not keep the order of
    // equals could put the Up first.
    auto at = std::find_if(events.begin(), events.end(), [&](const ScriptEvent& e) { return e.frame == shared; });
    ASSERT_NE(at, events.end());
    EXPECT_EQ(at->action, TouchAction::Down);
    EXPECT_EQ(std::next(at)->action, TouchAction::Up);
    EXPECT_EQ(s.lastFrame(), 400000 + 10001);
}
