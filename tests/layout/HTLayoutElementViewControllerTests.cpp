/*
 * Drives a layout element view controller through its life: creation, configuration with an
 * element and a layout state, transitions, and reuse. A small subclass publishes a display
 * element, and a small delegate answers with values that the test can change between steps. What
 * is checked is how those answers and the visibility decide whether the published element is
 * active, and how questions from the container view pass through the controller to the delegate.
 */
#include "HTLayoutTestEntities.h"

#include "foundation/FNTemporaryDevice.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTLayoutState.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHSDisplay.h"
#include "toolkit/PWColor.h"

#include <gtest/gtest.h>

namespace {

// Publishes an element of its own, as the application and switcher controllers do.
class PublishingController : public HTLayoutElementViewController {
public:
    using HTLayoutElementViewController::HTLayoutElementViewController;
    void publish() { _setDisplayLayoutElement(std::make_shared<SHDisplayLayoutElement>(0, "com.a", "HTSDisplayLayoutElement")); }
};

// Answers the configuration of the published element with a fixed role.
class ElementOwner : public HTLayoutElementViewControllerDelegate {
public:
    void handleDimmingViewTapForLayoutElementViewController(HTLayoutElementViewController&) override { ++taps; }
    bool shouldAllowSwipeInDimmingViewAtStartLocationForLayoutElementViewController(FNPoint location,
                                                                                   HTLayoutElementViewController&) override
    {
        // The answer depends on the location, so a test can tell that the point was passed on: x =
        // 20 is allowed, x = 5 is refused, and so is 10 itself.
        return location.x > 10;
    }
    void layoutElementViewControllerConfigureDisplayLayoutElement(HTLayoutElementViewController&,
                                                                  SHDisplayLayoutElement& element) override
    {
        // Reads the role at the time of the call, so a test changes the next answer by assigning
        // it beforehand.
        element.setLayoutRole(role);
    }
    // With 0 the published element stays inactive even while visible; the default of 1 lets it
    // become active.
    int role = 1;
    int taps = 0;
};

class HTLayoutElementViewControllerTest : public testing::Test {
protected:
    HTLayoutElementViewControllerTest()
    {
        // Assigning replaces whatever an earlier test left in the list. It is done here so that
        // the list and the generator are in place before a test makes its first element.
        HTLayoutTestApplication::mosaicCapableIdentifiers() = {"com.a"};
        HTLayoutTestApplication::installGenerator();
    }

    static std::shared_ptr<HTLayoutElement> element(HTLayoutRole role)
    {
        return HTLayoutTestApplication::make("com.a")->layoutElementForRole(role);
    }

    // Members are built in this order and before the constructor's body runs, so the temporary
    // device exists before the display is made and is destroyed after it.
    FNTemporaryDevice device_;
    std::shared_ptr<SHSDisplay> display_ = std::make_shared<SHSDisplay>(SHSDisplayTypeMain, 1);
    // Held by the fixture so that a test can change the role and read the taps after handing the
    // owner to a controller.
    std::shared_ptr<ElementOwner> owner_ = std::make_shared<ElementOwner>();
};

// With debug scene colours on, the first element views are tinted blue, magenta and magenta.
TEST_F(HTLayoutElementViewControllerTest, DebugSceneColors)
{
    // Switched on before the first controller of this test makes its view, which is when the tint
    // is looked for.
    HTPrototypeController::sharedInstance()->rootSettings()->mosaicSettings()->setDebugSceneColors(true);
    const std::shared_ptr<PWColor> expected[] = {PWColor::colorWithRedGreenBlueAlpha(0, 0, 1, 0.25),
                                                 PWColor::colorWithRedGreenBlueAlpha(1, 0, 1, 0.25),
                                                 PWColor::colorWithRedGreenBlueAlpha(1, 0, 1, 0.25)};
    // The controllers are all made alike, so the colour can differ only through the order in which
    // their views are made.
    for (const auto& color : expected) {
        auto controller = std::make_shared<HTLayoutElementViewController>(display_);
        ASSERT_TRUE(controller->view()->backgroundColor());
        EXPECT_TRUE(controller->view()->backgroundColor()->isEqual(color.get()));
    }
}

// Breadcrumbs lie behind, side applications in front, everything else at 0.
TEST_F(HTLayoutElementViewControllerTest, PreferredLayoutLevelByRole)
{
    const std::pair<HTLayoutRole, double> cases[] = {
        {HTLayoutRoleBreadcrumb, -1.0}, {HTLayoutRolePrimary, 0.0}, {HTLayoutRoleSide, 1.0}};
    auto layout = HTLayoutState::initialLayoutState();
    for (const auto& [role, level] : cases) {
        // A new controller for each role, so that no level can linger from an earlier
        // configuration. The entity is null, which leaves the element to supply the role.
        auto controller = std::make_shared<HTLayoutElementViewController>(display_);
        controller->configureWithEntityForElementLayoutState(nullptr, element(role), layout);
        EXPECT_EQ(controller->preferredLayoutLevel(), level) << role;
    }
}

// The published element is active only while visible with a role the delegate gave it; reuse
// withdraws it and forgets element and delegate but keeps the layout state.
TEST_F(HTLayoutElementViewControllerTest, PublishingAndReuse)
{
    auto controller = std::make_shared<PublishingController>(display_);
    auto layout = HTLayoutState::initialLayoutState();
    // The delegate has to be set before the transitions, since its answer supplies the role that
    // lets the element become active.
    controller->setDelegate(owner_);
    controller->configureWithEntityForElementLayoutState(nullptr, element(HTLayoutRolePrimary), layout);
    controller->publish();
    // Kept apart from the controller because reuse makes the controller drop the element, and the
    // test must still ask it whether it was withdrawn.
    auto published = controller->_displayLayoutElement();
    // Becoming visible is not enough: with role 0 the element remains inactive.
    owner_->role = 0;
    controller->willBeginTransitionToVisible(true);
    EXPECT_FALSE(published->isActive());
    EXPECT_TRUE(controller->containerView()->isTransitioning());
    // The role changes between the begin and the end of one transition, which shows that the
    // delegate is asked again at the end and the first answer is not kept.
    owner_->role = 1;
    controller->didEndTransitionToVisible(true);
    EXPECT_TRUE(published->isActive());
    EXPECT_FALSE(controller->containerView()->isTransitioning());
    // The role is still 1 here, so visibility alone turns the element off.
    controller->didEndTransitionToVisible(false);
    EXPECT_FALSE(published->isActive());
    // Makes the element active again; otherwise the check after reuse would pass on an element
    // that was already inactive.
    controller->didEndTransitionToVisible(true);

    controller->prepareForReuse();
    EXPECT_FALSE(published->isActive());
    EXPECT_FALSE(controller->_displayLayoutElement());
    EXPECT_FALSE(controller->layoutElement());
    EXPECT_FALSE(controller->delegate());
    EXPECT_EQ(controller->layoutState(), layout);
}

// The container's questions go to the controller's delegate and layout state.
TEST_F(HTLayoutElementViewControllerTest, ContainerDelegateAnswers)
{
    auto controller = std::make_shared<HTLayoutElementViewController>(display_);
    controller->setDelegate(owner_);
    auto container = controller->containerView();
    ASSERT_EQ(container->delegate(), controller);
    // A return action reaches the same delegate method as a tap on the dimming view, so the count
    // goes from 0 to 1.
    container->delegate()->handleReturnActionForLayoutElementContainingView(*container);
    EXPECT_EQ(owner_->taps, 1);
    EXPECT_TRUE(container->delegate()->shouldAllowSwipeInDimmingViewAtStartLocationInLayoutElementContainingView({20, 0}, *container));
    EXPECT_FALSE(container->delegate()->shouldAllowSwipeInDimmingViewAtStartLocationInLayoutElementContainingView({5, 0}, *container));
    // The pin/resize grabber needs a primary that can share the display and resize live.
    auto layout = HTLayoutState::initialLayoutState()->_stateWithElementsInterfaceOrientation({element(HTLayoutRolePrimary)}, 1);
    // Asked before any element is configured, the wish has no effect. It is repeated after the
    // configuration below, so the test does not rely on the first request being remembered.
    controller->setWantsPinResizeGrabber(true);
    EXPECT_FALSE(container->wantsPinResizeGrabber());
    controller->configureWithEntityForElementLayoutState(nullptr, element(HTLayoutRolePrimary), layout);
    controller->setWantsPinResizeGrabber(true);
    EXPECT_TRUE(container->wantsPinResizeGrabber());
}

} // namespace
