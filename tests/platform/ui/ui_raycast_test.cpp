/*
 * Casts a point into three overlapping canvases and compares the names of what it hits, front to
 * back. Higher sorting orders come first; inside a canvas, children lie in front of their parent
 * and later siblings in front of earlier ones. One test checks that order and the edges of the
 * rectangles, the other switches parts off one at a time on the same tree and restores them after
 * each case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/object/Screen.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"

using namespace engine;

namespace {

// Gives one name per hit, not per object, so an object with two graphics appears twice.
std::vector<std::string> Names(const std::vector<UiHit>& hits) {
    std::vector<std::string> names;
    for (const UiHit& h : hits) names.push_back(h.gameObject->name());
    return names;
}

// Three canvases, created out of their sorting order, each with elements over the centre.
class UiRaycastTest : public ::testing::Test {
protected:
    // Everything is centred on 960, 540, so one point reaches all of it. Across, Back spans
    // 460..1460, Panel 760..1160, Later 860..1060 and Icon 910..1010.
    UiRaycastTest() {
        Screen::SetSize(1920, 1080);
        overlay = hbtest::MakeCanvas("Overlay canvas", 5);
        hbtest::MakeBox("Overlay", overlay->gameObject(), {50, 50});
        main = hbtest::MakeCanvas("Main canvas", 0);
        back = hbtest::MakeBox("Back", main->gameObject(), {1000, 1000});
        panel = hbtest::MakeBox("Panel", main->gameObject(), {400, 400});
        icon = hbtest::MakeBox("Icon", panel->gameObject(), {100, 100});
        label = icon->gameObject().AddComponent<Text>();  // a second graphic on one object
        // Comes after Panel under the same parent, so it also covers Icon, which is Panel's child.
        later = hbtest::MakeBox("Later", main->gameObject(), {200, 200});
        under = hbtest::MakeCanvas("Under canvas", -1);
        hbtest::MakeBox("Under", under->gameObject(), {50, 50});
    }

    // Has to be constructed before the constructor body creates the canvases.
    World world;
    Canvas* overlay;
    Canvas* main;
    Canvas* under;
    Image* back;
    Image* panel;
    Image* icon;
    Text* label;
    Image* later;
};

TEST_F(UiRaycastTest, ReturnsEveryTargetUnderThePointFrontToBack) {
    EXPECT_EQ(
        Names(UiRaycast(Vector2(960, 540))),
        (std::vector<std::string>{"Overlay", "Later", "Icon", "Icon", "Panel", "Back", "Under"}));
    const std::vector<UiHit> hits = UiRaycast(Vector2(960, 540));
    EXPECT_EQ(hits[2].graphic, label) << "of two graphics on one object the later is on top";
    EXPECT_EQ(hits[3].graphic, icon);
    // A canvas's own raycaster sees only that canvas.
    EXPECT_EQ(
        Names(main->gameObject().GetComponent<GraphicRaycaster>()->Raycast(Vector2(960, 540))),
        (std::vector<std::string>{"Later", "Icon", "Icon", "Panel", "Back"}));
    // Away from the centre only the big elements are there; rectangles are half-open.
    EXPECT_EQ(Names(UiRaycast(Vector2(1159.9f, 540))), (std::vector<std::string>{"Panel", "Back"}));
    // Panel ends at 960 + 200 = 1160. The right edge is not part of it, so this point falls
    // through to Back.
    EXPECT_EQ(Names(UiRaycast(Vector2(1160, 540))), (std::vector<std::string>{"Back"}));
    EXPECT_TRUE(UiRaycast(Vector2(5, 5)).empty());
}

TEST_F(UiRaycastTest, LeavesOutWhatIsSwitchedOffOrNotATarget) {
    // Each change runs on the shared tree, and the list holds what is still hit. Switching off an
    // object removes its children too, while disabling only its graphic leaves them: without
    // Panel's image, both Icon hits stay.
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> hits;
    } cases[] = {
        {"inactive object",
         [&] { later->gameObject().SetActive(false); },
         {"Overlay", "Icon", "Icon", "Panel", "Back", "Under"}},
        {"inactive parent hides its children",
         [&] { panel->gameObject().SetActive(false); },
         {"Overlay", "Later", "Back", "Under"}},
        {"disabled graphic",
         [&] { panel->SetEnabled(false); },
         {"Overlay", "Later", "Icon", "Icon", "Back", "Under"}},
        {"not a raycast target",
         [&] {
             back->raycastTarget = false;
             // Only the text on Icon stops being a target; its image still answers, so one "Icon"
             // remains.
             label->raycastTarget = false;
         },
         {"Overlay", "Later", "Icon", "Panel", "Under"}},
        {"disabled canvas",
         [&] { overlay->SetEnabled(false); },
         {"Later", "Icon", "Icon", "Panel", "Back", "Under"}},
        {"canvas without an enabled raycaster",
         [&] { under->gameObject().GetComponent<GraphicRaycaster>()->SetEnabled(false); },
         {"Overlay", "Later", "Icon", "Icon", "Panel", "Back"}},
        {"sorting order changed",
         [&] { under->sortingOrder = 9; },
         {"Under", "Overlay", "Later", "Icon", "Icon", "Panel", "Back"}},
    };
    // The undo steps at the end cover just the switches these cases touch. A case that changes
    // anything else needs its own undo there, or the cases after it start from a different tree.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(Names(UiRaycast(Vector2(960, 540))), c.hits);
        // Undo for the next case.
        for (GameObject* go : world.scene().objects()) go->SetActive(true);
        // Restores the images only. The label's target flag, the overlay canvas, the sorting order
        // and the raycaster are put back one by one below.
        for (Image* i : {back, panel, icon, later}) {
            i->SetEnabled(true);
            i->raycastTarget = true;
        }
        label->raycastTarget = true;
        overlay->SetEnabled(true);
        under->sortingOrder = -1;
        under->gameObject().GetComponent<GraphicRaycaster>()->SetEnabled(true);
    }
}

}  // namespace
