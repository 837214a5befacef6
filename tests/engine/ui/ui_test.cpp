// Canvas scaling, rect placement, pointer routing, widgets, labels and fill bars.
#include <SDL.h>

#include <functional>

#include "UiFixture.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

using namespace eng;
using uitest::UiTest;

// ---- canvas and scaler -------------------------------------------------------------------

struct ScalerCase {
    // Size of the window in pixels. The expected scale comes from dividing each side by the same
    // side of the 720 x 1280 reference.
    Vec2 screen;
    CanvasScaler::ScreenMatchMode mode;
    // Pixels per canvas unit. Expand takes the smaller of the two side ratios and Shrink the
    // larger: 1440 x 3200 gives ratios 2 and 2.5, so Expand yields 2 and Shrink 2.5.
    float scale;
    // Expected canvas size in its own units, which is the screen divided by the scale: 1080 x 2400
    // at 1.5 gives 720 x 1600.
    Vec2 canvasSize;
};

// Runs one canvas through a table of screens and modes. The cases share the canvas, so each one
// also shows that nothing sticks from the case before it.
TEST_F(UiTest, ScalerExpandsOrShrinksToTheReference) {
    using M = CanvasScaler::ScreenMatchMode;
    const ScalerCase cases[] = {
        {{720, 1280}, M::Expand, 1, {720, 1280}},
        {{1440, 3200}, M::Shrink, 2.5f, {576, 1280}},  // tall phone: the width is cropped to fit the height
        {{1440, 3200}, M::Expand, 2, {720, 1600}},     // ... or all of the reference shows and the canvas grows
        {{3200, 1440}, M::Expand, 1.125f, {3200 / 1.125f, 1280}},
        {{1080, 1920}, M::Expand, 1.5f, {720, 1280}},
        {{1080, 2400}, M::Expand, 1.5f, {720, 1600}},
    };
    for (const auto& c : cases) {
        ui->SetScreenSize(c.screen);
        scaler->screenMatchMode = c.mode;  // switchable at run time
        // The scale factor and canvas size are results of a layout pass, so they are read only
        // after this call, once both the screen size and the mode are set.
        ui->Layout(w.scene());
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << c.screen.x << "x" << c.screen.y;
        // The sizes are compared with a tolerance because a case such as 3200 / 1.125 = 2844.44...
        // has no exact float value.
        EXPECT_NEAR(canvas->rectTransform().size().x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(canvas->rectTransform().size().y, c.canvasSize.y, 0.01f);
    }
    scaler->referenceResolution = {1080, 1920};
    ui->SetScreenSize({1080, 1920});
    // ScaleFor works the scale out directly from the size it is given, with no layout pass in
    // between. Both ratios are 1 here, so the match mode left over from the table does not matter.
    EXPECT_FLOAT_EQ(scaler->ScaleFor({1080, 1920}), 1);
}

// The game's canvas chooser picks Shrink on exactly 1440 x 3200 and Expand on anything else;
// the same panel must then map taps and pixels consistently in either mode.
TEST_F(UiTest, TapsLandOnTheSameWidgetInBothMatchModes) {
    int clicks = 0;
    auto* corner = Box("corner", nullptr, {0, 0}, {100, 100});
    auto* rt = corner->GetComponent<RectTransform>();
    // Anchor and pivot sit in the same corner, so the button stays flush with the canvas's top
    // right however wide or tall the mode makes the canvas.
    rt->SetFixed({1, 1}, {100, 100}, {1, 1});  // top-right corner
    corner->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    for (auto mode : {CanvasScaler::ScreenMatchMode::Shrink, CanvasScaler::ScreenMatchMode::Expand}) {
        ui->SetScreenSize({1440, 3200});
        scaler->screenMatchMode = mode;
        ui->Layout(w.scene());
        float k = canvas->scaleFactor();
        // Aims at the button's centre, 50 canvas units in from the right and top edges, with
        // screen y counted downwards. Shrink has k = 2.5 and taps (1315, 125); Expand has k = 2
        // and taps (1340, 100).
        events->Tap({1440 - 50 * k, 50 * k});
        w.Step();
    }
    EXPECT_EQ(clicks, 2);
}

// ---- rect transforms ----------------------------------------------------------------------

TEST_F(UiTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
    auto* panel = Box("panel", nullptr, {0, 0}, {400, 600});
    auto* child = w.Create("bar", &panel->transform());
    auto* rt = child->AddComponent<RectTransform>();
    // With the anchors spread across the parent's width, the size delta is added to that width
    // instead of being the size itself: 400 - 20 = 380. Vertically the anchors coincide, so the
    // height is the plain 50.
    rt->SetAnchors({0, 1}, {1, 1});  // stretched along the top edge
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({-20, 50});
    rt->SetAnchoredPosition({0, -10});
    ui->Layout(w.scene());
    EXPECT_EQ(rt->size(), (Vec2{380, 50}));
    // The local position is that of the pivot, measured from the panel's centre. The top edge lies
    // at 600 / 2 = 300 and the anchored position takes 10 off.
    EXPECT_EQ(child->transform().localPosition(), (Vec2{0, 300 - 10}));
    Vec2 tl;
    // Points handed to the rect are relative to its pivot. The pivot is in the middle of the top
    // edge, so (-190, 0) is the top-left corner of the 380 wide bar.
    ASSERT_TRUE(rt->LocalPointToScreenPoint({-190, 0}, tl));
    // The canvas centre is at pixel (360, 640) and screen y runs downwards, so canvas point (-190,
    // 290) becomes pixel (170, 350).
    EXPECT_EQ(tl, (Vec2{360 - 190, 640 - 290}));

    // A tween that moves the transform shows up as a new anchoredPosition.
    child->transform().SetLocalPosition({5, 200});
    ui->Layout(w.scene());
    // Layout takes the moved transform as the new truth and works the anchored position back from
    // it: 200 minus the anchor height of 300 gives -100. Were the old anchored position written
    // back instead, a tween's movement would be lost on the next pass.
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{5, -100}));
    EXPECT_EQ(child->transform().localPosition(), (Vec2{5, 200}));
}

// Checks that the two point conversions undo each other under canvas scale, rotation and uneven
// object scale together, then pins the forward one to pixels worked out by hand, since a round
// trip alone would also pass if both were wrong in the same way.
TEST_F(UiTest, ScreenPointToLocalPointAndBackWithRotationAndScale) {
    ui->SetScreenSize({1440, 2560});  // scale 2
    auto* g = Box("spun", nullptr, {100, 50}, {200, 100});
    g->transform().SetLocalRotation(90);
    g->transform().SetLocalScale({2, 1});
    ui->Layout(w.scene());
    auto* rt = g->GetComponent<RectTransform>();
    // The last point lies one unit inside the corner of the 200 x 100 box, where errors in
    // rotation or scale show most.
    for (Vec2 local : {Vec2{0, 0}, Vec2{30, -20}, Vec2{-99, 49}}) {
        Vec2 screen, back;
        ASSERT_TRUE(rt->LocalPointToScreenPoint(local, screen));
        ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*rt, screen, back));
        EXPECT_NEAR(back.x, local.x, 1e-3);
        EXPECT_NEAR(back.y, local.y, 1e-3);
    }
    Vec2 centre;
    rt->LocalPointToScreenPoint({0, 0}, centre);
    // The box centre is at canvas (100, 50). At scale 2 that is 200 pixels right of and 100 above
    // the screen centre (720, 1280).
    EXPECT_EQ(centre, (Vec2{720 + 200, 1280 - 100}));
    Vec2 px;
    rt->LocalPointToScreenPoint({10, 0}, px);  // local x is scaled by 2, turned to point up
    EXPECT_NEAR(px.x, 920, 1e-3);
    // Ten local units become 20 through the object's x scale and 40 pixels through the canvas
    // scale. The quarter turn sends them up the screen, so y falls from 1180 to 1140 while x stays
    // put.
    EXPECT_NEAR(px.y, 1180 - 40, 1e-3);
    // 390 pixels are 195 canvas units, and the x scale of 2 brings that to 97.5 in the box's own
    // units, just inside its half width of 100.
    EXPECT_TRUE(rt->ContainsScreenPoint({920, 1180 - 390}));   // 195 local units along x, rotated up
    // 150 pixels are 75 canvas units across the turned box. Its y is not scaled and its half
    // height is 50, so the point misses.
    EXPECT_FALSE(rt->ContainsScreenPoint({920 + 150, 1180}));  // 75 local units down its y: outside
}

TEST_F(UiTest, LayoutGroupsStackChildrenWithPaddingAndSpacing) {
    auto* list = w.Create("list", &canvasObj->transform());
    auto* rt = list->AddComponent<RectTransform>();
    // The pivot is on the top edge at the canvas centre, so when the fitted height replaces the
    // initial 10 the list grows downwards and its top stays at y = 0. The row positions below rely
    // on that.
    rt->SetFixed({0.5f, 0.5f}, {300, 10}, {0.5f, 1});
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->paddingTop = 10;
    v->paddingLeft = 20;
    v->paddingRight = 20;
    v->paddingBottom = 5;
    v->spacing = 4;
    v->controlChildWidth = true;
    v->fitContent = true;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(Box("row", list, {}, {50, 40})->GetComponent<RectTransform>());
    auto* hidden = Box("hidden", list, {}, {50, 40});
    // An inactive child takes neither height nor spacing. If it were counted, the fitted height
    // would be 187 instead of 143.
    hidden->SetActive(false);
    ui->Layout(w.scene());
    EXPECT_FLOAT_EQ(rt->size().y, 10 + 3 * 40 + 2 * 4 + 5);
    for (int i = 0; i < 3; ++i) {
        // With controlChildWidth the rows lose their own width of 50 and get what the padding
        // leaves: 300 - 20 - 20 = 260.
        EXPECT_FLOAT_EQ(rows[i]->size().x, 260);
        Rect r = rows[i]->rect();
        // rect() is relative to the row's pivot, so adding the local position turns its top-left
        // corner into the list's coordinates.
        Vec2 topLeft = rows[i]->transform().localPosition() + Vec2{r.x, r.y + r.h};
        EXPECT_NEAR(topLeft.x, -150 + 20, 1e-4);
        // Each row starts 44 below the one before, 40 of height and 4 of spacing, after the top
        // padding of 10. The tops are at -10, -54 and -98.
        EXPECT_NEAR(topLeft.y, -(10 + i * 44.f), 1e-4);
    }

    auto* row = w.Create("row", &canvasObj->transform());
    row->AddComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {300, 100});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 10;
    h->childAlignment = TextAnchor::MiddleCenter;
    auto* a = Box("a", row, {}, {50, 20});
    auto* b = Box("b", row, {}, {70, 40});
    ui->Layout(w.scene());
    // 130 wide in all, centred: a spans -65..-15, b -5..65, both centred vertically.
    EXPECT_NEAR(a->transform().localPosition().x, -40, 1e-4);
    EXPECT_NEAR(b->transform().localPosition().x, 30, 1e-4);
    EXPECT_NEAR(b->transform().localPosition().y, 0, 1e-4);
}

// A pass after the first skips the subtrees in which nothing changed. Whatever changed, its
// result must be the one a pass over everything gives.
TEST_F(UiTest, LayoutThatSkipsUnchangedSubtreesMatchesAFullOne) {
    // The tree mixes plain nesting, a fitted list inside the same panel and an unrelated box, so
    // that a change can travel down to children, up to a fitted parent, or should not spread at
    // all.
    auto* panel = Box("panel", nullptr, {10, 20}, {400, 300});
    auto* child = Box("child", panel, {5, 5}, {100, 80});
    auto* grandchild = Box("grandchild", child, {0, 0}, {20, 20});
    auto* list = Box("list", panel, {0, -100}, {200, 10});
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->fitContent = true;
    std::vector<GameObject*> items;
    for (int i = 0; i < 3; ++i) items.push_back(Box("item", list, {}, {50, 30}));
    auto* idle = Box("idle", nullptr, {-200, -200}, {10, 10});

    // Records world position and size, four floats per object. World positions make a stale parent
    // show up in its descendants too. The vectors are compared exactly, so a skipping pass has to
    // give the very same floats as a full one.
    auto snapshot = [&] {
        std::vector<float> out;
        for (GameObject* g : {panel, child, grandchild, list, items[0], items[1], items[2], idle}) {
            auto* rt = g->GetComponent<RectTransform>();
            Vec2 p = g->transform().position();
            out.insert(out.end(), {p.x, p.y, rt->size().x, rt->size().y});
        }
        return out;
    };
    struct Change {
        // Printed when the comparison fails, since all changes go through one loop.
        const char* what;
        std::function<void()> apply;
    };
    // The changes are not undone, so each builds on the ones before it and their order matters:
    // the child is stretched before the panel is resized, which makes the later resize reach the
    // child through its anchors.
    const Change changes[] = {
        {"grandchild resized",
         [&] {
             grandchild->GetComponent<RectTransform>()->SetSizeDelta({40, 10});
         }},
        {"child stretched",
         [&] {
             child->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
         }},
        {"child pivot",
         [&] {
             child->GetComponent<RectTransform>()->SetPivot({0, 1});
         }},
        {"grandchild moved by its transform",
         [&] {
             grandchild->transform().SetLocalPosition({7, -3});
         }},
        {"panel moved",
         [&] {
             panel->GetComponent<RectTransform>()->SetAnchoredPosition({-30, 0});
         }},
        {"panel resized by SetSize",
         [&] {
             panel->GetComponent<RectTransform>()->SetSize({500, 350});
         }},
        {"item grown",
         [&] {
             items[1]->GetComponent<RectTransform>()->SetSizeDelta({50, 60});
         }},
        {"list spacing", [&] { v->spacing = 12; }},
        {"item hidden", [&] { items[0]->SetActive(false); }},
        {"screen turned",
         [&] {
             ui->SetScreenSize({1280, 720});
         }},
    };
    // Passes before the first change settle the tree, so the pass that follows a change has an
    // earlier result to rely on.
    ui->Layout(w.scene());
    ui->Layout(w.scene());
    for (const Change& c : changes) {
        c.apply();
        ui->Layout(w.scene());
        // The snapshot has to be taken before the structure is marked as changed. The full pass
        // then runs on the same state, and anything the quick pass left stale comes out as a
        // difference.
        std::vector<float> quick = snapshot();
        w.scene().MarkStructureChanged();  // the next pass looks at everything
        ui->Layout(w.scene());
        EXPECT_EQ(quick, snapshot()) << c.what;
    }
}

// ---- pointer routing ------------------------------------------------------------------------

TEST_F(UiTest, HiddenPanelLetsTapsThroughToTheWorldAndAShownOneTakesThem) {
    uitest::FakeWorld world;
    events->SetWorldPicker(&world);
    auto* bed = w.Create("Chair");
    auto* bedTaps = bed->AddComponent<uitest::TapCounter>();
    // The fake picker hands out this object for the world, so whether the chair hears a tap
    // depends only on what the UI and the layer mask let through.
    world.hit = bed;

    int clicks = 0;
    auto* panel = Box("GameOverPanel", nullptr, {0, 0}, {720, 1280});
    MakeButton("btn_Back", panel, {0, 0}, {200, 100}, &clicks);
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0;  // hidden as panels hide: see-through and letting rays pass
    group->interactable = false;
    group->blocksRaycasts = false;

    Tap({0, 0});
    // Down and up are counted separately: the press and the release must both pass through the
    // hidden panel, and its button must hear neither.
    EXPECT_EQ(bedTaps->downs, 1);
    EXPECT_EQ(bedTaps->ups, 1);
    EXPECT_EQ(clicks, 0);
    // The fake world's scale is 100 pixels per unit with y turned upwards, so the screen centre
    // (360, 640) arrives as (3.6, -6.4).
    EXPECT_EQ(bedTaps->lastWorld, (Vec2{3.6f, -6.4f}));

    group->alpha = 1;
    group->interactable = true;
    group->blocksRaycasts = true;
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    // This point is inside the 720 x 1280 panel but outside the 200 x 100 button, so only the
    // panel's own image can stop it.
    Tap({300, 500});  // the panel's background takes it too
    EXPECT_EQ(bedTaps->downs, 1);

    // Alpha alone does not let taps through: a transparent but blocking panel still takes them.
    group->alpha = 0;
    Tap({0, 0});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(bedTaps->downs, 1);

    // Objects off the tappable layers are not hit.
    group->blocksRaycasts = false;
    bed->SetLayer(5);
    // Clears bit 5 and leaves every other layer tappable. The chair was just put on layer 5.
    events->tappableLayers = ~(1u << 5);
    Tap({0, 0});
    EXPECT_EQ(bedTaps->downs, 1);
}

TEST_F(UiTest, ButtonUnderANonInteractableGroupIgnoresTapsButStillBlocks) {
    uitest::FakeWorld world;
    events->SetWorldPicker(&world);
    auto* behind = w.Create("behind");
    auto* behindTaps = behind->AddComponent<uitest::TapCounter>();
    world.hit = behind;
    int clicks = 0;
    auto* outer = Box("outer", nullptr, {0, 0}, {600, 600});
    auto* inner = Box("inner", outer, {0, 0}, {400, 400});
    auto* btn = MakeButton("btn", inner, {0, 0}, {100, 100}, &clicks);
    auto* og = outer->AddComponent<CanvasGroup>();
    auto* ig = inner->AddComponent<CanvasGroup>();
    // The inner group stays interactable, but one switched-off ancestor is enough to turn the
    // button off.
    og->interactable = false;  // nested groups AND their switches
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);
    // Not interactable is different from not blocking: the button still catches the ray, so the
    // object behind it must not hear the tap.
    EXPECT_EQ(behindTaps->downs, 0);
    EXPECT_FALSE(btn->IsInteractable());
    og->interactable = true;
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    btn->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    btn->interactable = true;
    og->alpha = 0.5f;
    ig->alpha = 0.5f;
    // Alphas of nested groups multiply, 0.5 x 0.5 = 0.25, while the interactable switches combine
    // by AND.
    EXPECT_FLOAT_EQ(GroupState::Of(btn->gameObject()).alpha, 0.25f);
    btn->SetEnabled(false);  // a disabled button hears nothing; its image still blocks
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behindTaps->downs, 0);
    btn->SetEnabled(true);
    btn->gameObject().SetActive(false);  // inactive: not there at all, the inner box takes it
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    // Asks the raycast itself who is hit, because a click count of 1 would look the same whether
    // the inner box or nothing at all took the tap.
    EXPECT_EQ(ui->Raycast(w.scene(), uitest::UiTest::Screen({0, 0}))->gameObject().name(), "inner");
}

// The two buttons overlap: a covers x from -100 to 100 and b from -50 to 150. A tap at 0 is on
// both and goes to the later sibling, while -80 is on a alone.
TEST_F(UiTest, SiblingOrderDecidesWhoIsOnTop) {
    int first = 0, second = 0;
    auto* a = MakeButton("a", nullptr, {0, 0}, {200, 200}, &first);
    MakeButton("b", nullptr, {50, 0}, {200, 200}, &second);
    Tap({0, 0});
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    Tap({-80, 0});  // only a is there
    EXPECT_EQ(first, 1);
    a->transform().SetAsLastSibling();
    Tap({0, 0});
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);

    // Drawing follows the same order: a's quad now comes last.
    uitest::RecordingPainter p;
    ui->DrawAll(w.scene(), p);
    ASSERT_EQ(p.quads.size(), 2u);
    // Quads are recorded in drawing order, so the last is on top. Its left edge tells the buttons
    // apart: a starts at pixel 260, b would start at 310.
    EXPECT_NEAR(p.quads[1].corners[0].x, 360 - 100, 1e-3);

    // A later canvas draws and takes taps above an earlier one whatever the scene order.
    auto* top = w.Create("TopCanvas");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    int overlay = 0;
    auto* ob = MakeButton("overlay", top, {0, 0}, {50, 50}, &overlay);
    // Puts the first canvas after the overlay in the scene, so that only the sorting order of 5
    // can keep the overlay on top.
    canvasObj->transform().SetAsLastSibling();
    Tap({0, 0});
    EXPECT_EQ(overlay, 1);
    ob->gameObject().SetActive(false);
    Tap({0, 0});
    // With the overlay inactive the same tap falls through to the canvas below, where a is still
    // the last sibling.
    EXPECT_EQ(first, 3);
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    int a = 0, b = 0;
    MakeButton("a", nullptr, {-200, 0}, {100, 100}, &a);
    MakeButton("b", nullptr, {200, 0}, {100, 100}, &b);
    events->PointerDown(Screen({-200, 0}));
    events->PointerMove(Screen({200, 0}));
    events->PointerUp(Screen({200, 0}));
    w.Step();
    // A press on one button and a release on another counts for neither, so both counters must
    // still be zero.
    EXPECT_EQ(a + b, 0);
    events->PointerDown(Screen({-200, 0}), 3);  // a second finger
    w.Step();
    // The release is 5 units away from the press but still on the 100 wide button, so this small
    // movement does not cost the click. Down and up carry the same pointer id, 3, to belong
    // together.
    events->PointerUp(Screen({-195, 0}), 3);
    w.Step();
    EXPECT_EQ(a, 1);
}

// ---- scroll view ---------------------------------------------------------------------------

struct ScrollTest : UiTest {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    // Sized up front and never resized, because each button is handed the address of its own
    // element in Build. Growing the vector would leave those pointers dangling.
    std::vector<int> clicks = std::vector<int>(20, 0);
    // Builds a masked 400 x 500 view over a column of 20 buttons. Tests call it themselves before
    // touching scroll or content, which are null until then.
    void Build() {
        auto* view = Box("Scroll View", nullptr, {0, 0}, {400, 500});
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        auto* c = w.Create("Content", &view->transform());
        content = c->AddComponent<RectTransform>();
        content->SetAnchors({0, 1}, {1, 1});
        // Anchored and pivoted at the view's top edge, so the anchored y is simply the distance
        // scrolled: 0 at the start of the list, growing as the content moves up.
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        auto* v = c->AddComponent<VerticalLayoutGroup>();
        v->controlChildWidth = true;
        // Fitting gives the content its height, 20 x 100 = 2000, which is what the scroll limits
        // are measured against.
        v->fitContent = true;
        scroll->content = content;
        for (int i = 0; i < 20; ++i) MakeButton("item", c, {}, {100, 100}, &clicks[i]);
        // Lays the rows out at once, so the content has its full height before a test drags it.
        ui->Layout(w.scene());
    }
};

TEST_F(ScrollTest, DragScrollsWithinBoundsAndTapsHitTheScrolledItem) {
    Build();
    // 20 rows of 100 in a 500 view: the view's top is at canvas y 250.
    Tap({0, 200});
    EXPECT_EQ(clicks[0], 1);
    // The normalized position is 1 at the top of the list and 0 at the bottom.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);

    // Drag up 250 pixels in steps: the content follows the finger; no click on release.
    events->PointerDown(Screen({0, 200}));
    for (int i = 1; i <= 5; ++i) events->PointerMove(Screen({0, 200 + 50.f * i}));
    events->PointerUp(Screen({0, 450}));
    w.Step();
    // The press landed on row 0, but a pointer that has dragged the list no longer counts as a
    // tap, so the count stays at 1 from the tap before.
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(clicks[2], 0);
    EXPECT_NEAR(content->anchoredPosition().y, 250, 1e-3);
    Tap({0, 200});  // 50 below the top: was row 0, now 300 into the list: row 3
    EXPECT_EQ(clicks[3], 1);

    // Far past the end: clamped to show the last rows.
    events->PointerDown(Screen({0, 0}));
    events->PointerMove(Screen({0, 5000}));
    events->PointerUp(Screen({0, 5000}));
    w.Step();
    // The furthest scroll is the content height less the view height, 2000 - 500 = 1500, however
    // far the pointer went.
    EXPECT_NEAR(content->anchoredPosition().y, 2000 - 500, 1e-3);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    // This is 490 below the view's top. Added to the 1500 scrolled it gives 1990 into the list,
    // which is row 19.
    Tap({0, -240});
    EXPECT_EQ(clicks[19], 1);
    // Rows scrolled out of the view are clipped: taps above the view do not reach them.
    Tap({0, 300});
    for (int i = 0; i < 20; ++i) EXPECT_LE(clicks[i], 1) << i;

    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3);
    scroll->horizontal = false;
    events->PointerDown(Screen({0, 0}));
    events->PointerMove(Screen({300, 0}));  // sideways drag on a vertical list does nothing
    events->PointerUp(Screen({300, 0}));
    w.Step();
    EXPECT_NEAR(content->transform().localPosition().x, 0, 1e-3);
}

TEST_F(ScrollTest, ContentShorterThanTheViewStaysAtTheTop) {
    Build();
    for (int i = 3; i < 20; ++i) content->transform().GetChild(i)->gameObject().SetActive(false);
    // The content shrinks from 2000 to 300 only in a layout pass, so it has to run between hiding
    // the rows and dragging. After that the content is shorter than the 500 high view and there is
    // nothing to scroll.
    ui->Layout(w.scene());
    events->PointerDown(Screen({0, 0}));
    events->PointerMove(Screen({0, -200}));
    events->PointerUp(Screen({0, -200}));
    w.Step();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3);
}

// ---- images and labels ------------------------------------------------------------------------

TEST_F(UiTest, FillAmountCutsTheBarFromItsOrigin) {
    auto* bar = Box("blood", nullptr, {0, 0}, {200, 20});
    auto* img = bar->GetComponent<Image>();
    img->type = Image::Type::Filled;
    img->color = {1, 0, 0, 0.5f};
    struct Case {
        float fill;
        int origin;
        float left, right, u0, uw;
    };
    // The bar spans pixels 260 to 460. A quarter is 50 pixels, kept at the left for origin 0 (260
    // to 310) and at the right for origin 1 (410 to 460). The texture is cut by the same share, so
    // u starts at 0 or 0.75. A fill of 1.5 counts as 1.
    for (Case c : {Case{0.25f, 0, 260, 310, 0, 0.25f}, Case{0.25f, 1, 410, 460, 0.75f, 0.25f},
                   Case{1, 0, 260, 460, 0, 1}, Case{1.5f, 0, 260, 460, 0, 1}}) {
        img->SetFillAmount(c.fill);
        img->fillOrigin = c.origin;
        uitest::RecordingPainter p;
        ui->DrawAll(w.scene(), p);
        ASSERT_EQ(p.quads.size(), 1u);
        EXPECT_NEAR(p.quads[0].corners[0].x, c.left, 1e-3) << c.fill << "/" << c.origin;
        EXPECT_NEAR(p.quads[0].corners[1].x, c.right, 1e-3);
        EXPECT_NEAR(p.quads[0].uv.x, c.u0, 1e-5);
        EXPECT_NEAR(p.quads[0].uv.w, c.uw, 1e-5);
        EXPECT_FLOAT_EQ(p.quads[0].color.a, 0.5f);
    }
    img->SetFillAmount(0);
    uitest::RecordingPainter p;
    ui->DrawAll(w.scene(), p);
    // An empty bar adds no quad at all, not one of zero width.
    EXPECT_TRUE(p.quads.empty());
    img->type = Image::Type::Simple;  // fill applies to filled images only
    p.quads.clear();
    ui->DrawAll(w.scene(), p);
    ASSERT_EQ(p.quads.size(), 1u);
    // The fill amount is still 0 here, yet the simple image is drawn at its full width of 200.
    EXPECT_NEAR(p.quads[0].corners[1].x - p.quads[0].corners[0].x, 200, 1e-3);
}

TEST_F(UiTest, GroupAlphaMultipliesIntoWhatIsDrawnAndZeroSkipsTheSubtree) {
    auto* panel = Box("panel", nullptr, {0, 0}, {300, 300});
    auto* icon = Box("icon", panel, {0, 0}, {50, 50});
    icon->GetComponent<Image>()->color.a = 0.5f;
    auto* g = panel->AddComponent<CanvasGroup>();
    g->alpha = 0.5f;
    uitest::RecordingPainter p;
    ui->DrawAll(w.scene(), p);
    ASSERT_EQ(p.quads.size(), 2u);
    // The panel is drawn before its child, so the icon is quad 1. Its own alpha of 0.5 times the
    // group's 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(p.quads[1].color.a, 0.25f);
    g->alpha = 0;
    p.quads.clear();
    ui->DrawAll(w.scene(), p);
    EXPECT_TRUE(p.quads.empty());
}

TEST_F(UiTest, SpritesNativeSizeAndPreservedAspect) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    auto sprite = Sprite::FromTexture(std::make_shared<Texture>(s));
    auto* g = Box("photo", nullptr, {0, 0}, {100, 100});
    auto* img = g->GetComponent<Image>();
    img->SetSprite(sprite);
    // The picture is twice as wide as high. In a 100 x 100 box it keeps the full width, is 50
    // high, and is centred, which puts its lower edge at -25.
    img->preserveAspect = true;
    ui->Layout(w.scene());
    Rect r = img->DrawnRect();
    EXPECT_FLOAT_EQ(r.w, 100);
    EXPECT_FLOAT_EQ(r.h, 50);
    EXPECT_FLOAT_EQ(r.y, -25);
    img->SetNativeSize();
    ui->Layout(w.scene());
    EXPECT_EQ(g->GetComponent<RectTransform>()->size(), (Vec2{40, 20}));
    // A name the store cannot find clears the sprite set earlier and writes a log line, instead of
    // keeping the old picture.
    img->SetSprite("Img/NoSuchPicture");
    EXPECT_EQ(img->sprite, nullptr);
    EXPECT_TRUE(testkit::TestWorld::LogContains("sprite not found: Img/NoSuchPicture"));
}

TEST(RichText, ColourSpansSplitTheText) {
    Color base{0.1f, 0.2f, 0.3f, 1};
    Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    auto runs = TextRenderer::ParseRich(
        "获得<color=#ff0000>60</color>金<color=#00ff00>外<color=#ff0000>内</color></color>", base);
    // An inner colour replaces the outer one for its span and is not blended with it. No empty run
    // is left where the closing tags meet at the end.
    std::vector<TextRun> want{{"获得", base}, {"60", red}, {"金", base}, {"外", green}, {"内", red}};
    EXPECT_EQ(runs, want);
    // Broken or unknown tags stay as written; a stray close tag too.
    EXPECT_EQ(TextRenderer::ParseRich("<b>a</b><color=nope>b</color", base),
              (std::vector<TextRun>{{"<b>a</b><color=nope>b</color", base}}));
    EXPECT_EQ(TextRenderer::ParseRich("a</color>", base), (std::vector<TextRun>{{"a</color>", base}}));
}

namespace {
// The average colour of the label's opaque pixels in columns [x0, x1).
Color InkColour(const TextLabel& l, int x0, int x1) {
    SDL_Surface* s = l.texture->surface();
    double r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = x0; x < x1 && x < s->w; ++x) {
            // The pitch is in bytes and may include padding at the row's end, so it is divided by
            // 4 to step in pixels instead of using the width.
            Uint32 px = static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x];
            Uint8 cr, cg, cb, ca;
            SDL_GetRGBA(px, s->format, &cr, &cg, &cb, &ca);
            // Leaves out faint pixels such as the soft edges of the glyphs, so the average is
            // taken from solid ink.
            if (ca < 200) continue;
            r += cr;
            g += cg;
            b += cb;
            n += 1;
        }
    // Without any ink there is nothing to divide by. The clear colour makes the brightness checks
    // of the caller fail instead of comparing a NaN.
    if (n == 0) return Color::Clear();
    return {float(r / n / 255), float(g / n / 255), float(b / n / 255), 1};
}
}  // namespace

TEST_F(UiTest, RichLabelDrawsItsSpanInTheSpanColour) {
    auto* g = w.Create("txt_Tips", &canvasObj->transform());
    g->AddComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {400, 60});
    auto* t = g->AddComponent<RichText>();
    t->fontSize = 40;
    t->color = Color::White();
    t->SetText("白白<color=#ff0000>红红</color>");
    ui->Layout(w.scene());
    const TextLabel& l = t->BuildLabel(1);
    ASSERT_TRUE(l.texture) << "the font did not load";
    EXPECT_EQ(l.lines, 1);
    // Two white characters are followed by two red ones, so the colour changes near the middle.
    // Four columns on either side are left out to keep a glyph that reaches over the middle from
    // mixing the colours.
    Color left = InkColour(l, 0, l.width / 2 - 4), right = InkColour(l, l.width / 2 + 4, l.width);
    EXPECT_GT(left.g, 0.9f);
    EXPECT_GT(left.b, 0.9f);
    EXPECT_GT(right.r, 0.9f);
    EXPECT_LT(right.g, 0.1f);
    EXPECT_LT(right.b, 0.1f);
}

TEST_F(UiTest, LabelsAreCachedUntilTheirTextChangesAndWrapAtTheWidth) {
    auto* g = w.Create("txt_Money", &canvasObj->transform());
    g->AddComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {200, 60});
    auto* t = g->AddComponent<Text>();
    t->fontSize = 30;
    t->SetText("当前波次：1");
    uitest::RecordingPainter p;
    ui->DrawAll(w.scene(), p);
    // Taken after the first draw, which had to build the label. From here on every rise of the
    // count is a rebuild.
    long builds = TextRenderer::renderCount();
    for (int i = 0; i < 5; ++i) ui->DrawAll(w.scene(), p);
    t->color.a = 0.3f;  // fading is not redrawing
    ui->DrawAll(w.scene(), p);
    EXPECT_EQ(TextRenderer::renderCount(), builds);
    EXPECT_FLOAT_EQ(p.quads.back().color.a, 0.3f);
    // The quad's tint stays white, because the text colour is already in the label's pixels. Only
    // the alpha is applied while drawing, which is why a fade needs no rebuild and a change of
    // red, green or blue does.
    EXPECT_EQ(p.quads.back().color.r, 1);  // the colour is in the picture
    t->color = {1, 0, 0, 0.3f};
    ui->DrawAll(w.scene(), p);
    EXPECT_EQ(TextRenderer::renderCount(), ++builds);
    t->SetText("当前波次：2");
    ui->DrawAll(w.scene(), p);
    EXPECT_EQ(TextRenderer::renderCount(), builds + 1);

    t->SetText("这是一段很长的提示文字，需要在两百的宽度里换行显示");
    ui->DrawAll(w.scene(), p);
    // On one line these 25 wide characters take more than 600 units, as the unwrapped check below
    // shows, so a width of 200 needs at least three lines.
    EXPECT_GE(t->label().lines, 3);
    EXPECT_LE(t->label().width, 200);
    t->wrap = false;
    ui->DrawAll(w.scene(), p);
    EXPECT_EQ(t->label().lines, 1);
    EXPECT_GT(t->label().width, 600);
    t->SetText("a\nb");
    ui->DrawAll(w.scene(), p);
    // A line break written in the text counts even with wrapping switched off.
    EXPECT_EQ(t->label().lines, 2);
}

TEST_F(UiTest, ToggleFlipsOnTapAndShowsItsMark) {
    auto* g = Box("tog_Music", nullptr, {0, 0}, {80, 80});
    auto* mark = Box("Checkmark", g, {0, 0}, {60, 60});
    auto* tog = g->AddComponent<Toggle>();
    tog->graphic = mark->GetComponent<Image>();
    // Sets the starting state without a call. The listener is added afterwards, so what it hears
    // comes from the two taps alone: off, then on.
    tog->SetIsOnWithoutNotify(true);
    std::vector<bool> heard;
    tog->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    Tap({0, 0});
    Tap({0, 0});
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(mark->GetComponent<Image>()->enabled());
    tog->SetIsOn(true);  // no change, no call
    EXPECT_EQ(heard.size(), 2u);
    tog->interactable = false;
    Tap({0, 0});
    // A toggle that is not interactable keeps its state when tapped.
    EXPECT_TRUE(tog->isOn());
}

TEST_F(UiTest, FadesReachTheirAlpha) {
    auto* g = Box("click", nullptr, {0, 0}, {80, 80});
    auto* img = g->GetComponent<Image>();
    auto* grp = g->AddComponent<CanvasGroup>();
    auto* t = g->AddComponent<Text>();
    Tween::Fade(*img, 0, 0.2f);
    Tween::Fade(*grp, 0.5f, 0.2f);
    Tween::Fade(*t, 0.25f, 0.2f).SetEase(Ease::Linear);
    w.Step(5);
    // Halfway through, the fade must have begun, which tells a running tween from one that jumps
    // at the end. After five more steps the 0.2 second fades are at their targets.
    EXPECT_LT(t->color.a, 1);
    w.Step(5);
    EXPECT_FLOAT_EQ(img->color.a, 0);
    EXPECT_FLOAT_EQ(grp->alpha, 0.5f);
    EXPECT_FLOAT_EQ(t->color.a, 0.25f);
    Tween::Fade(*img, 1, 1);
    // The image goes while its new one second fade is still active. The tween must notice and drop
    // out of the active count instead of writing to a destroyed object.
    DestroyImmediate(img);
    w.Step(60);  // dies quietly with the image
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(UiTest, TemplateFieldsLoadAndGraphicsGetARectTransformOfTheirOwn) {
    // Between them the children cover the forms a template may use: colours as a number list or a
    // hex string, enums by name, one padding value for all sides, an out-of-range fill amount, and
    // a graphic without a RectTransform entry.
    auto j = nlohmann::json::parse(R"({"name": "Panel", "components": [
        {"type": "RectTransform", "stretch": true}, {"type": "CanvasGroup", "alpha": 0.5, "interactable": false},
        {"type": "VerticalLayoutGroup", "padding": 6, "spacing": 3, "childAlignment": "UpperCenter"}],
      "children": [
        {"name": "img", "components": [{"type": "Image", "color": [1, 0, 0, 0.5], "imageType": "Filled",
           "fillMethod": "Vertical", "fillOrigin": 1, "fillAmount": 2, "raycastTarget": false}]},
        {"name": "txt", "components": [{"type": "RectTransform", "size": [200, 40]},
           {"type": "Text", "text": "提示", "fontSize": 30, "alignment": "LowerRight", "wrap": false, "color": "#00ff00"}]},
        {"name": "btn", "components": [{"type": "RectTransform"}, {"type": "Button", "interactable": false, "targetGraphic": "img"}]}]})");
    GameObject* p = InstantiateJson(j, &canvasObj->transform());
    ASSERT_NE(p, nullptr);
    auto* img = p->transform().Find("img")->gameObject().GetComponent<Image>();
    EXPECT_NE(img->GetComponent<RectTransform>(), nullptr);  // added by the image itself
    EXPECT_EQ(img->color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(img->type, Image::Type::Filled);
    EXPECT_EQ(img->fillMethod, Image::FillMethod::Vertical);
    EXPECT_EQ(img->fillOrigin, 1);
    EXPECT_FLOAT_EQ(img->fillAmount, 1);  // clamped
    EXPECT_FALSE(img->raycastTarget);
    auto* txt = p->transform().Find("txt")->gameObject().GetComponent<Text>();
    EXPECT_EQ(txt->text(), "提示");
    EXPECT_EQ(txt->alignment, TextAnchor::LowerRight);
    EXPECT_FALSE(txt->wrap);
    EXPECT_EQ(txt->color, (Color{0, 1, 0, 1}));
    auto* btn = p->transform().Find("btn")->gameObject().GetComponent<Button>();
    EXPECT_FALSE(btn->interactable);
    // The template names its target graphic by object name, and that is resolved to the Image on
    // the sibling called img.
    EXPECT_EQ(btn->targetGraphic.get(), img);
    auto* grp = p->GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(grp->alpha, 0.5f);
    EXPECT_FALSE(grp->interactable);
    auto* v = p->GetComponent<VerticalLayoutGroup>();
    EXPECT_FLOAT_EQ(v->paddingLeft, 6);
    EXPECT_FLOAT_EQ(v->paddingBottom, 6);
    EXPECT_EQ(v->childAlignment, TextAnchor::UpperCenter);
    ui->Layout(w.scene());
    EXPECT_EQ(p->GetComponent<RectTransform>()->size(), (Vec2{720, 1280}));
    // Column from the top: img (100 high) then txt after 3 of spacing, centred across.
    EXPECT_NEAR(txt->transform().localPosition().y, 640 - 6 - 100 - 3 - 20, 1e-3);
    EXPECT_NEAR(txt->transform().localPosition().x, 0, 1e-3);
}

TEST_F(UiTest, ToggleGroupKeepsOneOn) {
    auto* chooser = w.Create("obj_com", &canvasObj->transform());
    chooser->AddComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {720, 1280});
    auto* group = chooser->AddComponent<ToggleGroup>();
    // Joins the group first and then sets the starting state silently, so building the pair raises
    // no events.
    auto make = [&](const char* name, float x, bool on) {
        auto* t = Box(name, chooser, {x, 0}, {100, 100})->AddComponent<Toggle>();
        t->SetGroup(group);
        t->SetIsOnWithoutNotify(on);
        return t;
    };
    Toggle* normal = make("tog_con", -100, true);
    Toggle* endless = make("tog_endless", 100, false);
    std::vector<std::string> heard;
    normal->onValueChanged.AddListener([&](bool on) { heard.push_back(on ? "con on" : "con off"); });
    endless->onValueChanged.AddListener([&](bool on) { heard.push_back(on ? "endless on" : "endless off"); });
    Tap({100, 0});
    // The order matters to listeners: the toggle that loses its place reports off before the
    // tapped one reports on, so they never hear two toggles on at once.
    EXPECT_EQ(heard, (std::vector<std::string>{"con off", "endless on"}));
    EXPECT_EQ(group->ActiveToggle(), endless);
    Tap({100, 0});  // the one that is on stays on
    // While allowSwitchOff is false, tapping the toggle that is on cannot leave the group empty.
    EXPECT_TRUE(endless->isOn());
    group->allowSwitchOff = true;
    Tap({100, 0});
    // With switching off allowed, the same tap turns the last one off and the group reports null,
    // so users of ActiveToggle have to expect that.
    EXPECT_EQ(group->ActiveToggle(), nullptr);
    Tap({-100, 0});
    EXPECT_EQ(group->ActiveToggle(), normal);
    EXPECT_EQ(heard.back(), "con on");
}
