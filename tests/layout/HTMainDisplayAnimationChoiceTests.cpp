/*
 * Checks which animation the main display's layout controller picks for a pair of layouts, how it
 * combines that animation with a zoom or a swap, and that animations leave the views where they
 * belong. A test describes both layouts as ChoiceLayout values; begin() first makes the controller
 * show the old one, then opens a transition to the new one and returns the request. The controller
 * is questioned while that transition is open, and end() closes it before the next begin(). Time
 * moves only when a test advances it, so an animation can be inspected at its start and after its
 * end.
 */
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinBannerController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "HTLayoutTestEntities.h"
#include "support/HTShellTestCase.h"

#include "animations/HTUIAnimationControllerGroup.h"
#include "animations/HTUIAnimationDosidoTransitionController.h"
#include "animations/HTUIAnimationZoomDownAppToHome.h"
#include "animations/HTUIAnimationZoomUpDown.h"
#include "animations/HTUIAnimationZoomUpAppFromHome.h"
#include "animations/HTUISteppableAnimationControllerGroup.h"
#include "applications/HTActivationSettings.h"
#include "compositing/LYLayer.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "groundwork/GWAnimationSettings.h"
#include "layout/HTBreadcrumbState.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutGestureManager.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTSceneLayoutTransitionAnimationController.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspaceSideSwitcherEntity.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>


namespace {

// What a row shows: primary, side ("switcher" for the side switcher) and breadcrumb, the side's
// presentation and the orientation.
struct ChoiceLayout {
    // The defaults let a row name only what matters: {} is an empty layout, {"com.a"} a lone
    // primary, and {"com.a", "", "com.x"} a primary with a breadcrumb and no side. Style, width
    // and orientation follow in that order, so a row that sets the orientation has to spell out
    // the width before it.
    ChoiceLayout(std::string primary = "", std::string side = "", std::string breadcrumb = "",
                 HTSideAppPresentationStyle style = HTSideAppPresentationStyleOverlay,
                 HTSideAppPresentationWidth width = HTSideAppPresentationWidthNarrow, int orientation = 1)
        : primary(std::move(primary)), side(std::move(side)), breadcrumb(std::move(breadcrumb)), style(style), width(width),
          orientation(orientation)
    {
    }
    std::string primary;
    std::string side;
    std::string breadcrumb;
    HTSideAppPresentationStyle style;
    HTSideAppPresentationWidth width;
    int orientation;
};

// The tablet booted; its main display's layout controller is driven from one hand-made layout to
// another, and asked for the animation in between.
class HTMainDisplayAnimationChoiceTest : public HTShellTestCase {
protected:
    HTMainDisplayAnimationChoiceTest() : HTShellTestCase("demo-tablet") {}
    void SetUp() override
    {
        // The set comes first because make() reads it, and the generator is installed before
        // boot() so that entities the shell requests from it while booting are already test
        // applications.
        HTLayoutTestApplication::mosaicCapableIdentifiers() = {"com.a", "com.b", "com.c", "com.x"};
        HTLayoutTestApplication::installGenerator();
        boot();
        controller = std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(
            HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController());
        // A fatal failure in SetUp() keeps the test body from running, so the tests can use the
        // controller without checking it again.
        ASSERT_TRUE(controller);
        ASSERT_TRUE(controller->layoutGestureManager());
    }

    static std::shared_ptr<HTWorkspaceEntity> entity(const std::string& identifier)
    {
        // The side switcher has an entity of its own, so this one name is kept from becoming an
        // ordinary test application.
        if (identifier == "switcher")
            return HTMainWorkspaceSideSwitcherEntity::entity();
        return HTLayoutTestApplication::make(identifier);
    }
    // Turns a description into a layout state. A side appears twice, as an element with the side
    // role and as the identifier in the side state, and the two have to agree. For {"com.a",
    // "com.b"} the elements are com.a as primary and com.b as side, and the side state names
    // com.b.
    static std::shared_ptr<HTMainDisplayLayoutState> layout(const ChoiceLayout& shown)
    {
        HTLayoutState::Elements elements;
        const std::pair<const std::string*, HTLayoutRole> roles[] = {
            {&shown.breadcrumb, HTLayoutRoleBreadcrumb}, {&shown.primary, HTLayoutRolePrimary}, {&shown.side, HTLayoutRoleSide}};
        // An empty name yields no element, so {} gives a layout with no elements at all.
        for (const auto& [identifier, role] : roles)
            if (!identifier->empty())
                elements.push_back(entity(*identifier)->layoutElementForRole(role));
        std::optional<std::string> side;
        // The switcher is recorded under its layout identifier, not under the short name the rows
        // use. Without a side the optional stays unset.
        if (!shown.side.empty())
            side = shown.side == "switcher" ? std::string(HTSideSwitcherLayoutIdentifier) : shown.side;
        return HTMainDisplayLayoutState::withElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientation(
            std::move(elements), std::make_shared<HTBreadcrumbState>(std::vector<std::string>{}),
            sideState(side, shown.style, shown.width), HTSideAppState::initialState(), shown.orientation);
    }
    // A request whose context files the applications of both layouts by role and leads between them.
    std::shared_ptr<HTMainWorkspaceTransitionRequest> request(const ChoiceLayout& from, const ChoiceLayout& to, int source = 0)
    {
        // Only builds the request; the controller is not told of any transition here. That is what
        // begin() adds, and a test that wants to ask outside a transition calls this method alone.
        auto request = HTMainWorkspaceTransitionRequest::requestWithDisplay(controller->display());
        request->setSource(source);
        auto context = HTWorkspaceApplicationTransitionContext::context();
        // Files one layout's entities by role, as the previous ones or as the new ones. Each call
        // to entity() makes a fresh test application, so an application present in both layouts is
        // represented by two objects with the same identifier.
        const auto place = [&](const ChoiceLayout& shown, bool previous) {
            const std::pair<const std::string*, HTLayoutRole> roles[] = {
                {&shown.primary, HTLayoutRolePrimary}, {&shown.side, HTLayoutRoleSide}, {&shown.breadcrumb, HTLayoutRoleBreadcrumb}};
            for (const auto& [identifier, role] : roles) {
                if (identifier->empty())
                    continue;
                if (previous)
                    context->setPreviousEntityForLayoutRole(entity(*identifier), role);
                else
                    context->setEntityForLayoutRole(entity(*identifier), role);
            }
        };
        place(from, true);
        place(to, false);
        // Going home is expressed by the home screen entity in the primary role. This applies to
        // the destination only: an empty from-layout files no previous entity. The layout state
        // built from {} still has no elements.
        if (to.primary.empty() && to.side.empty())
            context->setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
        request->setApplicationContext(context);
        // Kept in the fixture so that the delegate lives on after this method returns; the next
        // request() replaces it, which is one reason to finish a transition before preparing
        // another.
        delegate = std::make_shared<HTFixedLayouts>(layout(from), layout(to));
        context->setLayoutDelegate(delegate);
        return request;
    }
    // Shows the from-layout, then begins the transition to the to-layout.
    std::shared_ptr<HTMainWorkspaceTransitionRequest> begin(const ChoiceLayout& from, const ChoiceLayout& to, int source = 0)
    {
        // The controller must really show the from-layout before the transition opens, whatever
        // the previous step left behind. A throwaway context therefore leads from the controller's
        // current state to layout(from) and is applied directly, without an animation being asked
        // for.
        auto shown = HTWorkspaceApplicationTransitionContext::context();
        auto showing = std::make_shared<HTFixedLayouts>(controller->layoutState(), layout(from));
        // The local pointer keeps this delegate alive through the update below, which is as long
        // as it is needed.
        shown->setLayoutDelegate(showing);
        controller->_updateLayoutStateWithContext(shown);
        auto made = request(from, to, source);
        // From here until end() the controller has a transition open, and that is the state in
        // which it answers questions about animations.
        controller->_beginLayoutStateTransitionWithContext(made->applicationContext());
        return made;
    }
    void end(const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request)
    {
        // Takes the same context that opened the transition, so callers keep the request returned
        // by begin() and pass it back.
        controller->_endLayoutStateTransitionForContext(request->applicationContext());
    }
    // Gives one comparable string for every outcome: the animation's own name for a layout
    // animation such as "sideAppPopOff", the class name for another kind of controller, and "none"
    // when the controller chose no animation.
    static std::string nameOf(const std::shared_ptr<HTUIAnimationController>& animation)
    {
        auto layoutAnimation = std::dynamic_pointer_cast<HTSceneLayoutTransitionAnimationController>(animation);
        return layoutAnimation ? layoutAnimation->animationName() : animation ? animation->className() : "none";
    }
    // Zooms and block animations are asked for their settings through different types, so both
    // casts are tried. The result is -1 for another kind of controller and for null, a value that
    // no expected duration matches.
    static double durationOf(const std::shared_ptr<HTUIAnimationController>& animation)
    {
        if (auto zoom = std::dynamic_pointer_cast<HTUIAnimationZoomUpDown>(animation))
            return zoom->animationSettings()->duration();
        auto block = std::dynamic_pointer_cast<HTUIBlockAnimationController>(animation);
        return block ? block->animationSettings()->duration() : -1;
    }

    std::shared_ptr<HTMainDisplaySceneLayoutViewController> controller;
    // The delegate of the latest request.
    std::shared_ptr<HTFixedLayouts> delegate;
};

// One line of the choice table. A duration of 0 means the duration is not compared, and
// pushPopTiming tells whether the animation's settings must carry a timing function. For the
// animation "none" neither value is looked at.
struct ChoiceRow {
    const char* what;
    ChoiceLayout from;
    ChoiceLayout to;
    const char* animation;
    double duration;
    bool pushPopTiming;
};

// Lets GoogleTest print a row by its description. It sits in the same namespace as ChoiceRow so
// that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& stream, const ChoiceRow& row)
{
    return stream << row.what;
}

constexpr HTSideAppPresentationStyle kChoiceOverlay = HTSideAppPresentationStyleOverlay;
constexpr HTSideAppPresentationStyle kChoicePinned = HTSideAppPresentationStylePinned;

// Every row of the choice by layout pair, on a tablet-class device, with no layout gesture under
// way (the side-edge pull's rows are pinned with a finger in the layout gesture tests).
const ChoiceRow kChoiceRows[] = {
    {"rotating keeps the pair", {"com.a", "com.b", "", kChoicePinned}, {"com.a", "com.b", "", kChoicePinned, 0, 3}, "rotateApps", 0,
     false},
    {"same pair, same style, new width", {"com.a", "com.b", "", kChoiceOverlay, 0}, {"com.a", "com.b", "", kChoiceOverlay, 1},
     "resizeApps", 0.25, false},
    {"same pair, other style", {"com.a", "com.b", "", kChoiceOverlay}, {"com.a", "com.b", "", kChoicePinned},
     "none", 0, false},
    {"side application comes in", {"com.a"}, {"com.a", "com.b"}, "sideOverlaySlideIn", 0.5, true},
    {"side application comes in from home", {}, {"com.a", "com.b"}, "sideOverlaySlideIn", 0.5, true},
    {"side becomes primary", {"com.a", "com.b"}, {"com.b"}, "sideAppMakePrimary", 0.25, false},
    {"side goes", {"com.a", "com.b"}, {"com.a"}, "sideAppPopOff", 0.5, false},
    {"side switcher comes", {"com.a", "com.b"}, {"com.a", "switcher"}, "sideSwitcherPresentation", 0.5, false},
    {"side switcher goes", {"com.a", "switcher"}, {"com.a", "com.b"}, "sideSwitcherDismissal", 0.5, false},
    {"side application replaced", {"com.a", "com.b"}, {"com.a", "com.c"}, "sideAppPresentation", 0.5, false},
    {"return to the breadcrumb", {"com.a", "", "com.x"}, {"com.x"}, "primaryAppPopOff", 0.5, true},
    {"new primary with a breadcrumb elsewhere", {"com.a", "", "com.x"}, {"com.c"}, "primaryAppSlideOver", 0.5, true},
    {"new primary", {"com.a"}, {"com.c"}, "primaryAppSlideOver", 0.5, true},
    {"same primary", {"com.a"}, {"com.a"}, "none", 0, false},
};

// Joins the booted fixture with a row as parameter, so each row runs as a test of its own with a
// freshly built fixture.
class HTMainDisplayAnimationChoiceTableTest : public HTMainDisplayAnimationChoiceTest,
                                              public testing::WithParamInterface<ChoiceRow> {};

} // namespace

// Each pair of layouts gets its animation, with the settings of that animation.
TEST_P(HTMainDisplayAnimationChoiceTableTest, ChoosesByLayoutPair)
{
    const ChoiceRow& row = GetParam();
    auto made = begin(row.from, row.to);
    auto animation = controller->animationControllerForTransitionRequest(made);
    // Checked for every row, including those that expect no animation: a null answer becomes
    // "none" and is compared like any other name.
    EXPECT_EQ(row.animation, nameOf(animation));
    // Skipped for "rotateApps", whose row gives 0, and for rows without an animation. For
    // "resizeApps" the comparison is 0.25 against the settings' duration.
    if (animation && row.duration > 0) {
        EXPECT_DOUBLE_EQ(row.duration, durationOf(animation));
    }
    if (animation) {
        // Compares presence only: a row marked true needs some timing function and a row marked
        // false needs none. The settings are reached through the block controller type, so a row
        // that names an animation has to produce a controller of that type.
        EXPECT_EQ(row.pushPopTiming, std::dynamic_pointer_cast<HTUIBlockAnimationController>(animation)->animationSettings()
                                             ->timingFunction() != nullptr);
    }
    end(made);
}

INSTANTIATE_TEST_SUITE_P(LayoutPairs, HTMainDisplayAnimationChoiceTableTest, testing::ValuesIn(kChoiceRows), TSParamName());

// The chosen animation runs its layout animation and ends the transition's animation.
TEST_F(HTMainDisplayAnimationChoiceTest, ChosenAnimationRunsToItsEnd)
{
    auto made = begin({"com.a"}, {"com.a", "com.b"});
    auto animation = controller->animationControllerForTransitionRequest(made);
    ASSERT_TRUE(animation);
    animation->begin();
    // The slide-in for this pair takes 0.5 seconds, as the table above states, so 0.6 carries it
    // past its end.
    advance(0.6);
    runUntilIdle();
    EXPECT_TRUE(animation->isFinishedAnimating());
    auto side = controller->sideLayoutElementController();
    ASSERT_TRUE(side);
    // Being finished is not enough: the side view must also be visible and have lost any offset it
    // slid in with, or it would rest in the wrong place.
    EXPECT_FALSE(side->view()->isHidden());
    EXPECT_TRUE(side->view()->transform().isIdentity());
    end(made);
}

// With a banner up, the chosen animation puts the banner away before the layout moves, then runs
// to its end. Making it once threw, as it gave the banner's dismissal an observer it could not
// hand out yet.
TEST_F(HTMainDisplayAnimationChoiceTest, ABannerUpGoesBeforeTheLayoutMoves)
{
    // The device is unlocked and its transitions are run out before the bulletin is published, so
    // the layout transition below is the only one begun while the banner is up.
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    advance(HTBannerController::kReplaceInterval);
    runUntilIdle();
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setBulletinID("choice-1");
    bulletin->setSectionID("com.varnel.Messages");
    bulletin->setTitle("Ada");
    bulletin->setMessage("Are we still on for lunch?");
    ASSERT_TRUE(POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(bulletin, HTBulletinFeedBanners, true));
    advance(1);
    runUntilIdle();
    // Makes sure the test starts from a visible banner. Without this the checks at the end could
    // pass although nothing had to be dismissed.
    ASSERT_TRUE(HTBannerController::sharedInstance()->isShowingBanner());
    auto made = begin({"com.a"}, {"com.a", "com.b"});
    // Declared outside the macro, because ASSERT_NO_THROW runs its statement in a block of its own
    // and a variable declared there would be gone afterwards.
    std::shared_ptr<HTUIAnimationController> animation;
    ASSERT_NO_THROW(animation = controller->animationControllerForTransitionRequest(made));
    ASSERT_TRUE(animation);
    animation->begin();
    // The banner has to leave before the layout moves, so the total time is longer than the layout
    // animation alone and is not fixed here. The loop steps 1/30 second at a time and gives up
    // after 90 frames, 3 seconds in all; the check after it then reports an animation that never
    // finished.
    for (int frame = 0; frame < 90 && !animation->isFinishedAnimating(); ++frame) {
        advance(1.0 / 30);
        runUntilIdle();
    }
    EXPECT_FALSE(HTBannerController::sharedInstance()->isShowingBanner());
    EXPECT_TRUE(animation->isFinishedAnimating());
    end(made);
}

// A turn moves the application views as one group: they start inside a view turned back by the
// angle (a quarter turn's group with the display's sides exchanged; a half turn's views already at
// their new frames) and end back in the scene container at their frames in the new orientation.
TEST_F(HTMainDisplayAnimationChoiceTest, RotationTurnsTheViewsAsOneGroup)
{
    // The expected starting turn of the group, given as the first two entries of its matrix. From
    // orientation 1 to 3 they are 0 and -1, a turn by minus 90 degrees; from 4 to 3 they are -1
    // and 0, a turn by 180 degrees.
    struct Case {
        int from;
        int to;
        double cosine;
        double sine;
        bool sidesExchanged;
    };
    const Case cases[] = {{1, 3, 0, -1, true}, {4, 3, -1, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(FNFormat("%d to %d", c.from, c.to));
        auto made = begin({"com.a", "com.b", "", kChoicePinned, 0, c.from}, {"com.a", "com.b", "", kChoicePinned, 0, c.to});
        // Sets the rotation's length to 0.4 seconds before the animation is requested, so the
        // later advance of 0.5 is certain to pass its end.
        made->applicationContext()->setAnimationSettings(GWAnimationSettings::settingsWithDuration(0.4));
        // Settles pending layout first, so the rotation starts from views that have their frames.
        controller->view()->layoutBelowIfNeeded();
        auto animation = controller->animationControllerForRotatingWithTransitionRequest(made);
        ASSERT_EQ("rotateApps", nameOf(animation));
        const auto container = controller->sceneContainerView();
        // The container views are fetched before the animation begins and held throughout, so the
        // same two views can be followed into the group and back out.
        auto primary = controller->primaryLayoutElementController()->containerView();
        auto side = controller->sideLayoutElementController()->containerView();
        animation->begin();
        runUntilIdle();
        // The group is not exposed by the controller; it is found as the new parent of the
        // primary's view. It must differ from the scene container, hold the side's view as well,
        // and itself be a child of the container.
        auto group = primary->superview();
        ASSERT_TRUE(group);
        EXPECT_NE(container, group);
        EXPECT_EQ(group, side->superview());
        EXPECT_EQ(container, group->superview());
        // No time has been advanced since begin(), so the presentation values still show the start
        // of the turn. The tolerance of 0.01 absorbs rounding in the sine and cosine.
        const LYTransform3D turned = group->layer()->presentationTransform();
        EXPECT_NEAR(c.cosine, turned.m11, 0.01);
        EXPECT_NEAR(c.sine, turned.m12, 0.01);
        const FNSize size = container->frame().size;
        // A container of 1024 by 1366 needs a group of 1366 by 1024 for the quarter turn, since
        // the group covers it only after being turned. A half turn covers the same area without
        // the exchange.
        const FNSize turnedSize = c.sidesExchanged ? FNSize{size.height, size.width} : size;
        EXPECT_EQ(turnedSize, group->layer()->presentationBounds().size);
        advance(0.5);
        runUntilIdle();
        EXPECT_TRUE(animation->isFinishedAnimating());
        // Afterwards both views must be back under the container and the group detached, or the
        // next rotation would start from a leftover hierarchy.
        EXPECT_EQ(container, primary->superview());
        EXPECT_EQ(container, side->superview());
        EXPECT_FALSE(group->superview());
        // The final frames are compared with what the controller computes for its current layout
        // state, so the test needs no coordinates of its own. This is done before end() closes the
        // transition.
        EXPECT_EQ(controller->referenceFrameForIdentifierInLayoutState("com.a", controller->layoutState()), primary->frame());
        EXPECT_EQ(controller->referenceFrameForIdentifierInLayoutState("com.b", controller->layoutState()), side->frame());
        end(made);
    }
}

// Outside a transition the question is a programming error.
TEST_F(HTMainDisplayAnimationChoiceTest, AskingOutsideATransitionIsReported)
{
    // Uses request() and not begin(), so the request is complete but the controller has no
    // transition open. Both questions must throw, the general one and the one for rotations.
    auto made = request({"com.a"}, {"com.c"});
    EXPECT_THROW(controller->animationControllerForTransitionRequest(made), FNInternalInconsistencyException);
    EXPECT_THROW(controller->animationControllerForRotatingWithTransitionRequest(made), FNInternalInconsistencyException);
}

// The launch zoom gains the side application's arrival only when the new layout has two elements.
TEST_F(HTMainDisplayAnimationChoiceTest, ZoomUpComposition)
{
    auto split = begin({}, {"com.a", "com.b"});
    auto zoom = std::make_shared<HTUIAnimationZoomUpAppFromHome>(split);
    // For the split the zoom is kept as the first member, as the very same object, and the side's
    // arrival is added second with the zoom's duration, so that both finish together.
    auto composed = controller->composedAnimationControllerForZoomingUpWithTransitionRequestUsing(split, zoom);
    auto group = std::dynamic_pointer_cast<HTUIAnimationControllerGroup>(composed);
    ASSERT_TRUE(group);
    ASSERT_EQ(2u, group->animations().size());
    EXPECT_EQ(zoom, group->animations()[0]);
    EXPECT_EQ("sideAppPresentation", nameOf(group->animations()[1]));
    EXPECT_DOUBLE_EQ(durationOf(zoom), durationOf(group->animations()[1]));
    ASSERT_TRUE(zoom->animatableWrapperView());
    // The wrapper that the zoom animates holds a single view even though the new layout has two
    // elements.
    EXPECT_EQ(1u, zoom->animatableWrapperView()->subviews().size());
    end(split);

    auto single = begin({}, {"com.a"});
    auto alone = std::make_shared<HTUIAnimationZoomUpAppFromHome>(single);
    // With one element there is nothing to add, and the controller must return the zoom it was
    // given, not a group of one.
    EXPECT_EQ(alone, controller->composedAnimationControllerForZoomingUpWithTransitionRequestUsing(single, alone));
    end(single);
}

// A stepped zoom home from a split layout gives a steppable group whose second member is stepped too.
TEST_F(HTMainDisplayAnimationChoiceTest, SteppedZoomDownComposition)
{
    auto home = begin({"com.a", "com.b"}, {});
    auto zoom = std::make_shared<HTUIAnimationZoomDownAppToHome>(home);
    // Stepping is switched on before the composition because the kind of group depends on it; the
    // second half of the test uses the same layouts without this call and gets a plain group.
    zoom->enableSteppingWithAnimationSettings(zoom->animationSettings());
    auto composed = controller->composedAnimationControllerForZoomingDownWithTransitionRequestUsing(home, zoom);
    auto group = std::dynamic_pointer_cast<HTUISteppableAnimationControllerGroup>(composed);
    ASSERT_TRUE(group);
    ASSERT_EQ(2u, group->animations().size());
    EXPECT_EQ("zoomDown", nameOf(group->animations()[1]));
    // The added animation must be stepped as well, or the two members would not move together when
    // the group is stepped.
    EXPECT_TRUE(group->animations()[1]->isStepped());
    end(home);

    auto plain = begin({"com.a", "com.b"}, {});
    auto unstepped = std::make_shared<HTUIAnimationZoomDownAppToHome>(plain);
    auto plainGroup = controller->composedAnimationControllerForZoomingDownWithTransitionRequestUsing(plain, unstepped);
    // Two checks are needed: the first shows that an unstepped zoom is still grouped, the second
    // that the group is not the steppable kind.
    EXPECT_TRUE(std::dynamic_pointer_cast<HTUIAnimationControllerGroup>(plainGroup));
    EXPECT_FALSE(std::dynamic_pointer_cast<HTUISteppableAnimationControllerGroup>(plainGroup));
    end(plain);
}

// A swap adds the side application's departure or arrival when the split changes around it.
TEST_F(HTMainDisplayAnimationChoiceTest, DosidoComposition)
{
    // Replaces the fixture's set before any entity of this test is made. It leaves out com.n,
    // which therefore cannot share the display, and adds com.d.
    HTLayoutTestApplication::mosaicCapableIdentifiers() = {"com.a", "com.b", "com.c", "com.d"};
    // The name of the animation expected beside the swap. Null and the empty string mean the same
    // thing here: the swap must come back alone.
    struct Case {
        ChoiceLayout from;
        ChoiceLayout to;
        const char* extra;
    };
    // The second application com.b stays in both outer cases, yet only the overlay one adds a
    // "sideAppDismissal"; the pinned one leaves the swap alone. The middle case goes from one
    // application to two, a swap of the whole screen, so the arriving side gets no animation of
    // its own.
    const Case cases[] = {
        {{"com.a", "com.b", "", kChoiceOverlay}, {"com.c", "com.b", "", kChoiceOverlay}, "sideAppDismissal"},
        {{"com.n"}, {"com.c", "com.d"}, nullptr},
        {{"com.a", "com.b", "", kChoicePinned}, {"com.c", "com.b", "", kChoicePinned}, ""},
    };
    for (const auto& c : cases) {
        auto made = begin(c.from, c.to);
        auto dosido = std::make_shared<HTUIAnimationDosidoTransitionController>(made);
        auto composed = controller->composedAnimationControllerForDosidoWithTransitionRequestUsing(made, dosido);
        auto group = std::dynamic_pointer_cast<HTUIAnimationControllerGroup>(composed);
        if (c.extra && *c.extra) {
            // Stops the test before the members are indexed if the controller returned no group.
            ASSERT_TRUE(group) << c.extra;
            EXPECT_EQ(c.extra, nameOf(group->animations()[1]));
        } else {
            EXPECT_EQ(dosido, composed);
        }
        end(made);
    }
}

// A swap from a full-screen application to a split layout brings the side application in, unless
// the swap grows the number of applications and so animates the whole screen.
TEST_F(HTMainDisplayAnimationChoiceTest, DosidoIntoASplitFromAFullScreenApplication)
{
    // Again com.n is left out, so it stands for an application that can only fill the screen.
    HTLayoutTestApplication::mosaicCapableIdentifiers() = {"com.c", "com.d", "com.x"};
    auto grows = begin({"com.n"}, {"com.c", "com.d"});
    EXPECT_TRUE(controller->shouldPerformFullscreenAnimationForTransitionRequest(grows));
    end(grows);
    // The breadcrumb com.x counts as an application: two are filed before and two after, so the
    // number does not grow and the side's arrival is animated separately. Without the breadcrumb,
    // as in the request above, it would be one to two.
    auto same = begin({"com.n", "", "com.x"}, {"com.c", "com.d"});
    EXPECT_FALSE(controller->shouldPerformFullscreenAnimationForTransitionRequest(same));
    auto dosido = std::make_shared<HTUIAnimationDosidoTransitionController>(same);
    auto group = std::dynamic_pointer_cast<HTUIAnimationControllerGroup>(
        controller->composedAnimationControllerForDosidoWithTransitionRequestUsing(same, dosido));
    ASSERT_TRUE(group);
    EXPECT_EQ(dosido, group->animations()[0]);
    EXPECT_EQ("sideAppPresentation", nameOf(group->animations()[1]));
    // The side arrives with its usual 0.5 seconds here, in contrast to the zoom up, where it is
    // compared with the zoom's duration.
    EXPECT_DOUBLE_EQ(0.5, durationOf(group->animations()[1]));
    end(same);
}

// Whole-screen swaps: back home by breadcrumb, forward into more applications; not forward into fewer.
TEST_F(HTMainDisplayAnimationChoiceTest, WholeScreenSwaps)
{
    auto home = begin({"com.a"}, {}, HTMainWorkspaceTransitionSourceBreadcrumb);
    EXPECT_TRUE(controller->shouldPerformFullscreenAnimationForTransitionRequest(home));
    end(home);
    auto grows = begin({"com.a"}, {"com.b", "com.c"});
    EXPECT_TRUE(controller->shouldPerformFullscreenAnimationForTransitionRequest(grows));
    end(grows);
    // This pair and the one below have the same layouts, two applications to one, and differ only
    // in the source. With the default source the answer is no; coming from the breadcrumb it is
    // yes, so the source alone decides.
    auto shrinks = begin({"com.a", "com.b"}, {"com.c"});
    EXPECT_FALSE(controller->shouldPerformFullscreenAnimationForTransitionRequest(shrinks));
    end(shrinks);
    auto backShrinks = begin({"com.a", "com.b"}, {"com.c"}, HTMainWorkspaceTransitionSourceBreadcrumb);
    EXPECT_TRUE(controller->shouldPerformFullscreenAnimationForTransitionRequest(backShrinks));
    end(backShrinks);
}

// A push without a primary to push over is a broken caller: it is logged, and the transition
// still ends because the completion hears that nothing finished.
TEST_F(HTMainDisplayAnimationChoiceTest, FailedPreconditionsStillEndTheAnimation)
{
    auto made = begin({}, {"com.a"});
    // Records every call of the completion, so the comparison with a single false fails if it is
    // never called, called twice, or told that the animation finished.
    std::vector<bool> finished;
    // The from-layout is empty, so no old primary exists for the new one to be pushed over.
    controller->pushLayoutElementViewControllerWithAnimationSettingsCompletion(
        controller->primaryLayoutElementController(), nullptr, [&](bool done) { finished.push_back(done); });
    runUntilIdle();
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_TRUE(log_.contains("animation preconditions failed"));
    end(made);
}

// A push over the old primary with no breadcrumb before: the new primary slides back from off
// screen and the old one dims beneath it.
TEST_F(HTMainDisplayAnimationChoiceTest, PushSlidesTheNewPrimaryOver)
{
    auto made = begin({"com.a"}, {"com.c"});
    auto animation = controller->animationControllerForTransitionRequest(made);
    ASSERT_EQ("primaryAppSlideOver", nameOf(animation));
    // Fetched while the transition is open, since primaryLayoutElementController() already answers
    // for the new primary com.c. The pointer is kept so that the old primary can still be examined
    // after the animation.
    auto leaving = controller->_transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRolePrimary);
    ASSERT_TRUE(leaving);
    animation->begin();
    advance(0.6);
    EXPECT_TRUE(animation->isFinishedAnimating());
    EXPECT_TRUE(controller->primaryLayoutElementController()->view()->transform().isIdentity());
    // The old primary stays fully dimmed when the push ends; the check comes before end(), while
    // the transition still includes it.
    EXPECT_EQ(leaving->containerView()->dimmingLevel(), 1);
    end(made);
}
