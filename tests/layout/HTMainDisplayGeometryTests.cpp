/*
 * Checks the geometry that the main display's layout controller computes: reference frames, hiding
 * offsets, anchor edges and widths. No transition is begun; layouts are built by hand and passed
 * to the controller as arguments, so its answers are tested apart from what it shows. Frames and
 * hiding offsets are compared with a table covering two devices in four orientations, while anchor
 * edges and widths have small tables inside their tests. All frames are in portrait view
 * coordinates, so in orientations 3 and 4 the two applications share the height of the view and
 * not its width.
 */
#include "HTLayoutTestEntities.h"
#include "support/HTShellTestCase.h"

#include "layout/HTBreadcrumbState.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "toolkit/PWApplication.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

namespace {

// Expected values for one device in one orientation. The side stands at the right in orientation
// 1, at the left in 2, at the bottom in 3 and at the top in 4, and the primary takes the opposite
// end.
struct GeometryCase {
    const char* device;
    int orientation;
    // Reference frames (portrait view coordinates) of a pinned narrow pair.
    FNRect pinnedNarrowSide;
    // What the side and a gap of 10 leave over. On the tablet in orientation 1 that is 1024 - 320
    // - 10 = 694, and in orientation 3, along the height, 1366 - 330 = 1036. On the phone in
    // orientation 1 only 45 remain.
    FNRect pinnedNarrowPrimary;
    // Of the side application pinned at half width.
    FNRect pinnedHalfSide;
    // Of the primary beside a breadcrumb.
    FNRect primaryBesideBreadcrumb;
    // The visible strip of the breadcrumb.
    FNRect breadcrumbStrip;
    // How the side (narrow, pinned) and the breadcrumb move to leave the screen.
    FNPoint sideHiding;
    // As long as the strip, 64, and directed at the edge where the breadcrumb stands. The side's
    // offset is 330, its width of 320 and the gap of 10, towards the opposite edge.
    FNPoint breadcrumbHiding;
};

// Lets GoogleTest print a case as device and orientation in place of its raw bytes.
std::ostream& operator<<(std::ostream& stream, const GeometryCase& value)
{
    return stream << value.device << " in orientation " << value.orientation;
}

FNRect rect(double x, double y, double width, double height)
{
    return FNRect::make(x, y, width, height);
}

// The demo phone is 375 x 667 points and the demo tablet 1024 x 1366, both at scale 2; a narrow
// side application is 320 wide.
const GeometryCase kGeometryCases[] = {
    {"demo-tablet", 1, rect(704, 0, 320, 1366), rect(0, 0, 694, 1366), rect(517, 0, 507, 1366), rect(64, 0, 960, 1366),
     rect(0, 0, 64, 1366), {330, 0}, {-64, 0}},
    {"demo-tablet", 2, rect(0, 0, 320, 1366), rect(330, 0, 694, 1366), rect(0, 0, 507, 1366), rect(0, 0, 960, 1366),
     rect(960, 0, 64, 1366), {-330, 0}, {64, 0}},
    {"demo-tablet", 3, rect(0, 1046, 1024, 320), rect(0, 0, 1024, 1036), rect(0, 688, 1024, 678), rect(0, 64, 1024, 1302),
     rect(0, 0, 1024, 64), {0, 330}, {0, -64}},
    {"demo-tablet", 4, rect(0, 0, 1024, 320), rect(0, 330, 1024, 1036), rect(0, 0, 1024, 678), rect(0, 0, 1024, 1302),
     rect(0, 1302, 1024, 64), {0, -330}, {0, 64}},
    {"demo-phone", 1, rect(55, 0, 320, 667), rect(0, 0, 45, 667), rect(192.5, 0, 182.5, 667), rect(64, 0, 375, 667),
     rect(0, 0, 64, 667), {330, 0}, {-64, 0}},
    {"demo-phone", 2, rect(0, 0, 320, 667), rect(330, 0, 45, 667), rect(0, 0, 182.5, 667), rect(-64, 0, 375, 667),
     rect(311, 0, 64, 667), {-330, 0}, {64, 0}},
    {"demo-phone", 3, rect(0, 347, 375, 320), rect(0, 0, 375, 337), rect(0, 338.5, 375, 328.5), rect(0, 64, 375, 667),
     rect(0, 0, 375, 64), {0, 330}, {0, -64}},
    {"demo-phone", 4, rect(0, 0, 375, 320), rect(0, 330, 375, 337), rect(0, 0, 375, 328.5), rect(0, -64, 375, 667),
     rect(0, 603, 375, 64), {0, -330}, {0, 64}},
};

// Each demo device booted; the main display's layout controller answers for layouts it is not
// showing, in every orientation.
class HTMainDisplayGeometryTest : public HTShellTestCase, public testing::WithParamInterface<GeometryCase> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so the device can be chosen
    // here already.
    HTMainDisplayGeometryTest() : HTShellTestCase(GetParam().device) {}
    void SetUp() override
    {
        // Filled before the tests make their elements, since make() reads the set. No generator is
        // installed: these tests create the entities they need directly.
        HTLayoutTestApplication::mosaicCapableIdentifiers() = {"com.a", "com.b", "com.x"};
        boot();
        controller = std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(
            HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController());
        ASSERT_TRUE(controller);
    }
    static std::shared_ptr<HTLayoutElement> element(const std::string& identifier, HTLayoutRole role)
    {
        return HTLayoutTestApplication::make(identifier)->layoutElementForRole(role);
    }
    // Accepts a null side state for layouts without a side application and replaces it with the
    // initial state, so the layout state is handed one in either case.
    static std::shared_ptr<HTMainDisplayLayoutState> state(HTLayoutState::Elements elements, std::shared_ptr<HTSideAppState> side,
                                                           int orientation)
    {
        return HTMainDisplayLayoutState::withElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientation(
            std::move(elements), std::make_shared<HTBreadcrumbState>(std::vector<std::string>{}),
            side ? std::move(side) : HTSideAppState::initialState(), HTSideAppState::initialState(), orientation);
    }
    // The standard pair: com.a as primary and com.b as side. The side state names com.b too,
    // because the element and the state describe the same application and must match. The
    // orientation comes from the current case.
    std::shared_ptr<HTMainDisplayLayoutState> pair(HTSideAppPresentationStyle style, HTSideAppPresentationWidth width) const
    {
        return state({element("com.a", HTLayoutRolePrimary), element("com.b", HTLayoutRoleSide)}, sideState("com.b", style, width),
                     GetParam().orientation);
    }
    std::shared_ptr<HTMainDisplaySceneLayoutViewController> controller;
};

// Compares the four numbers separately, so a failure shows which coordinate or side is off.
void expectRect(const FNRect& expected, const FNRect& actual)
{
    EXPECT_DOUBLE_EQ(expected.origin.x, actual.origin.x);
    EXPECT_DOUBLE_EQ(expected.origin.y, actual.origin.y);
    EXPECT_DOUBLE_EQ(expected.size.width, actual.size.width);
    EXPECT_DOUBLE_EQ(expected.size.height, actual.size.height);
}

} // namespace

// A pinned narrow side application stands at the side edge, the primary beside it past the separator.
TEST_P(HTMainDisplayGeometryTest, PinnedNarrowPairFramesFollowTheOrientation)
{
    // On the tablet in orientation 1 the primary ends at 694 and the side starts at 704 and ends
    // at 1024, at the screen's edge. In orientation 2 the same widths are mirrored: the side
    // covers 0 to 320 and the primary starts at 330.
    const auto layout = pair(HTSideAppPresentationStylePinned, HTSideAppPresentationWidthNarrow);
    expectRect(GetParam().pinnedNarrowSide, controller->referenceFrameForIdentifierInLayoutState("com.b", layout));
    expectRect(GetParam().pinnedNarrowPrimary, controller->referenceFrameForIdentifierInLayoutState("com.a", layout));
}

// Half width is half of what the separator leaves, on the pixel grid.
TEST_P(HTMainDisplayGeometryTest, PinnedHalfSideTakesHalfTheScreen)
{
    const auto layout = pair(HTSideAppPresentationStylePinned, HTSideAppPresentationWidthHalfScreen);
    // Half of 1024 - 10 is 507. On the phone half of 375 - 10 is 182.5, which is still a whole
    // number of pixels at scale 2.
    expectRect(GetParam().pinnedHalfSide, controller->referenceFrameForIdentifierInLayoutState("com.b", layout));
    const FNRect primary = controller->referenceFrameForIdentifierInLayoutState("com.a", layout);
    const FNRect side = controller->referenceFrameForIdentifierInLayoutState("com.b", layout);
    // The areas are compared because the halves lie side by side in orientations 1 and 2 and one
    // above the other in 3 and 4. Since both span the screen the other way, equal areas mean equal
    // halves along either axis.
    EXPECT_DOUBLE_EQ(primary.size.width * primary.size.height, side.size.width * side.size.height);
}

// An overlay side application floats over a primary that keeps the whole screen.
TEST_P(HTMainDisplayGeometryTest, OverlayPrimaryKeepsTheWholeScreen)
{
    const auto layout = pair(HTSideAppPresentationStyleOverlay, HTSideAppPresentationWidthNarrow);
    // The layout contains no element called "nothing", and the frame given for it serves as the
    // measure of the whole screen. This avoids writing down the size of each device again.
    expectRect(controller->referenceFrameForIdentifierInLayoutState("nothing", layout),
               controller->referenceFrameForIdentifierInLayoutState("com.a", layout));
    // The narrow side has the same frame as when it is pinned; only the primary beneath it
    // differs.
    expectRect(GetParam().pinnedNarrowSide, controller->referenceFrameForIdentifierInLayoutState("com.b", layout));
    // A side application about to launch suspended is measured as the whole screen.
    auto suspended = HTLayoutTestApplication::make("com.b");
    // The flag is set on a separate entity with the identifier com.b, while the layout's own
    // element was made from another one. The different size must therefore come from the entity
    // that is passed in.
    suspended->setFlagForActivationSetting(GWSettingFlagYes, 3);
    const FNRect bounds = controller->referenceBoundsForEntityInLayoutState(suspended, layout);
    const FNRect whole = controller->referenceFrameForIdentifierInLayoutState("nothing", layout);
    EXPECT_DOUBLE_EQ(whole.size.width, bounds.size.width);
    EXPECT_DOUBLE_EQ(whole.size.height, bounds.size.height);
}

// The primary starts past the breadcrumb's strip; only on the tablet does the strip narrow it.
TEST_P(HTMainDisplayGeometryTest, BreadcrumbStripAndPrimaryBesideIt)
{
    // On the tablet in orientation 1 the strip takes 64 and the primary the remaining 960,
    // together 1024. On the phone the primary keeps its 375 and starts at 64, so its last 64
    // points lie beyond the edge of the screen.
    const auto layout = state({element("com.x", HTLayoutRoleBreadcrumb), element("com.a", HTLayoutRolePrimary)}, nullptr,
                              GetParam().orientation);
    expectRect(GetParam().primaryBesideBreadcrumb, controller->referenceFrameForIdentifierInLayoutState("com.a", layout));
    // Asks for the visible part of the breadcrumb's frame and not its reference frame, since only
    // the strip is left uncovered by the primary.
    expectRect(GetParam().breadcrumbStrip,
               controller->_visibleReferenceFrameForElementInLayoutState(layout->elementWithRole(HTLayoutRoleBreadcrumb), layout));
}

// Hiding moves the side application its width plus 10 off its edge, and the breadcrumb its strip.
TEST_P(HTMainDisplayGeometryTest, HidingTransformsLeaveByTheAnchorEdge)
{
    const auto layout = pair(HTSideAppPresentationStylePinned, HTSideAppPresentationWidthNarrow);
    const FNRect side = controller->referenceFrameForIdentifierInLayoutState("com.b", layout);
    // Starting from the identity, the translation in the result is the hiding offset and nothing
    // else.
    const FNAffineTransform hidden = controller->_transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(
        HTLayoutRoleSide, side, FNAffineTransform::identity(), layout);
    EXPECT_DOUBLE_EQ(GetParam().sideHiding.x, hidden.tx);
    EXPECT_DOUBLE_EQ(GetParam().sideHiding.y, hidden.ty);
    // The side's frame is passed here as well, yet the expected move is 64 and not 330: the
    // breadcrumb's offset follows from its strip and not from the frame given.
    const FNAffineTransform crumb = controller->_transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(
        HTLayoutRoleBreadcrumb, side, FNAffineTransform::identity(), layout);
    EXPECT_DOUBLE_EQ(GetParam().breadcrumbHiding.x, crumb.tx);
    EXPECT_DOUBLE_EQ(GetParam().breadcrumbHiding.y, crumb.ty);
}

INSTANTIATE_TEST_SUITE_P(DemoDevices, HTMainDisplayGeometryTest, testing::ValuesIn(kGeometryCases), TSParamName());

// Anchor edges, their conversion into each orientation, and the right-to-left reversal.
TEST(HTMainDisplayAnchorEdgeTest, EdgesConvertByOrientationAndDirection)
{
    // Each case goes through two steps, role and direction to an edge, then that edge into the
    // orientation. The numbers agree with the frames above: 0 is left, 1 top, 2 right and 3 bottom
    // in portrait view coordinates.
    struct Case {
        HTLayoutRole role;
        bool reverse;
        int orientation;
        int edge;
    };
    const Case cases[] = {
        {HTLayoutRolePrimary, false, 1, 0}, {HTLayoutRoleSide, false, 1, 2},     {HTLayoutRoleBreadcrumb, false, 1, 0},
        {HTLayoutRolePrimary, true, 1, 2},  {HTLayoutRoleSide, true, 1, 0},      {HTLayoutRoleSide, false, 2, 0},
        {HTLayoutRoleSide, false, 3, 3},    {HTLayoutRolePrimary, false, 3, 1},  {HTLayoutRoleSide, false, 4, 1},
        {HTLayoutRolePrimary, false, 4, 3}, {HTLayoutRoleSide, true, 4, 3},      {HTLayoutRolePrimary, true, 4, 1},
    };
    // For a reversed side in orientation 4, the reversal first turns its edge 2 into 0, and the
    // conversion then turns 0 into 3. That is the edge of an unreversed primary in the same
    // orientation.
    for (const auto& c : cases) {
        // Starts at a value that is no edge, so an edge that was never written cannot pass for 0.
        int edge = -1;
        ASSERT_TRUE(HTMainDisplaySceneLayoutViewController::getAnchorEdgeForLayoutRoleShouldReverseLayoutDirection(&edge, c.role,
                                                                                                                c.reverse));
        EXPECT_EQ(c.edge, HTMainDisplaySceneLayoutViewController::convertAnchorEdgeToLayoutOrientation(edge, c.orientation))
            << "role " << c.role << " reverse " << c.reverse << " orientation " << c.orientation;
    }
    // A role without an anchor edge must be answered with false and leave the caller's variable
    // alone; 7 is an arbitrary marker that shows any write.
    int untouched = 7;
    EXPECT_FALSE(HTMainDisplaySceneLayoutViewController::getAnchorEdgeForLayoutRoleShouldReverseLayoutDirection(
        &untouched, HTLayoutRoleExternallyManagedSide, false));
    EXPECT_EQ(7, untouched);
    // A number outside the four edges passes through the conversion unchanged.
    EXPECT_EQ(5, HTMainDisplaySceneLayoutViewController::convertAnchorEdgeToLayoutOrientation(5, 4));
}

// The widths of every presentation on the tablet held in portrait.
class HTMainDisplayWidthTest : public HTShellTestCase {
protected:
    HTMainDisplayWidthTest() : HTShellTestCase("demo-tablet") {}
};

TEST_F(HTMainDisplayWidthTest, WidthTableOfPresentations)
{
    boot();
    auto controller = std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(
        HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController());
    ASSERT_TRUE(controller);
    // One presentation and the widths it gives to the side, the primary and a role that is
    // neither, for which the breadcrumb is asked.
    struct Case {
        HTSideAppPresentationStyle style;
        HTSideAppPresentationWidth width;
        double side;
        double primary;
        double other;
    };
    // Style 1 reproduces the pinned frames: 320 beside 694, or 507 for each at half width. Under
    // style 0 the primary keeps the full 1024 whatever the side takes. Width 5 gives the side
    // nothing, and with style 1 the primary gets 0 as well. Style 3 gives 0 for each of the three
    // roles.
    const Case cases[] = {
        {1, 0, 320, 694, 0}, {1, 1, 507, 507, 507}, {1, 5, 0, 0, 0}, {0, 0, 320, 1024, 0},
        {0, 1, 507, 1024, 0}, {0, 5, 0, 1024, 0},   {3, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " width " << c.width);
        EXPECT_DOUBLE_EQ(c.side, controller->_layoutWidthForLayoutRoleWithSideAppPresentationStyleSideAppWidth(HTLayoutRoleSide,
                                                                                                              c.style, c.width));
        EXPECT_DOUBLE_EQ(c.primary, controller->_layoutWidthForLayoutRoleWithSideAppPresentationStyleSideAppWidth(
                                        HTLayoutRolePrimary, c.style, c.width));
        EXPECT_DOUBLE_EQ(c.other, controller->_layoutWidthForLayoutRoleWithSideAppPresentationStyleSideAppWidth(
                                      HTLayoutRoleBreadcrumb, c.style, c.width));
    }
    // This is 699 of 1024 points, about 0.683: the middle of the gap between the end of the
    // primary at 694 and the start of the side at 704.
    EXPECT_DOUBLE_EQ(1 - 325.0 / 1024, controller->_normalizedNarrowAppLocation());
    // Right to left puts the side application on the left.
    PWApplication::sharedApplication()->setUserInterfaceLayoutDirection(1);
    // The two edges trade places compared with the unreversed case, where the side has 2 and the
    // primary 0.
    EXPECT_EQ(0, controller->anchorEdgeForSideLayoutRole());
    EXPECT_EQ(2, controller->anchorEdgeForPrimaryLayoutRole());
    // The direction belongs to the shared application object, so it is put back for whatever runs
    // next. The checks before it are EXPECT and not ASSERT, so a failing one does not return early
    // and skip this line.
    PWApplication::sharedApplication()->setUserInterfaceLayoutDirection(0);
}
