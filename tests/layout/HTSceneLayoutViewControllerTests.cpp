#include "HTLayoutTestEntities.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthservices/HTSDisplayLayoutElement.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTSceneLayoutViewController.h"
#include "layout/HTSceneLayoutWindow.h"
#include "layout/_HTSceneLayoutCoordinateSpace.h"
#include "layout/_HTSceneLayoutViewControllerAnimator.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHDisplayLayoutTransition.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewControllerTransitionCoordinator.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

// An application element's controller that publishes its element and records what the layout
// and the toolkit tell it.
class RecordingController : public HTLayoutElementViewController {
public:
    using HTLayoutElementViewController::HTLayoutElementViewController;

    void configureWithEntityForElementLayoutState(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                  const std::shared_ptr<HTLayoutElement>& element,
                                                  const std::shared_ptr<HTLayoutState>& layoutState) override
    {
        HTLayoutElementViewController::configureWithEntityForElementLayoutState(entity, element, layoutState);
        _setDisplayLayoutElement(std::make_shared<SHDisplayLayoutElement>(0, element->identifier(), "HTSDisplayLayoutElement"));
    }
    void prepareForReuse() override
    {
        log.push_back("prepareForReuse");
        HTLayoutElementViewController::prepareForReuse();
    }
    void viewWillDisappear(bool) override { log.push_back("willDisappear"); }
    void viewDidDisappear(bool) override { log.push_back("didDisappear"); }
    void willMoveToParentViewController(const std::shared_ptr<PWViewController>& parent) override
    {
        log.push_back(parent ? "willMove" : "willMove:none");
    }
    void didMoveToParentViewController(const std::shared_ptr<PWViewController>& parent) override
    {
        log.push_back(parent ? "didMove" : "didMove:none");
    }

    Log log;
};

// Lays "com.a" over the left half of the display and records the significant changes it hears of.
class TestLayoutController : public HTSceneLayoutViewController {
public:
    using HTSceneLayoutViewController::HTSceneLayoutViewController;

    FNRect referenceFrameForIdentifierInLayoutState(const std::string& identifier,
                                                    const std::shared_ptr<HTLayoutState>& layoutState) const override
    {
        return identifier == "com.a" ? FNRect::make(0, 0, 160, 480)
                                     : HTSceneLayoutViewController::referenceFrameForIdentifierInLayoutState(identifier, layoutState);
    }
    FNRect referenceFrameForEntityInLayoutState(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                const std::shared_ptr<HTLayoutState>& layoutState) const override
    {
        return referenceFrameForIdentifierInLayoutState(entity->identifier().value_or(""), layoutState);
    }
    void _layoutElementViewControllerTransitioningFromLayoutElementToLayoutElement(
        HTLayoutElementViewController&, const std::shared_ptr<HTLayoutElement>& from,
        const std::shared_ptr<HTLayoutElement>& to) override
    {
        changes.push_back(FNFormat("%@ %d->%d", from->identifier(), from->role(), to->role()));
    }

    Log changes;
};

class Delegate : public HTSceneLayoutViewControllerDelegate {
public:
    void sceneLayoutControllerNoteHasVisibleElements(HTSceneLayoutViewController&, bool visible) override
    {
        notes.push_back(visible);
    }
    std::vector<bool> notes;
};

class HTSceneLayoutViewControllerTest : public testing::Test {
protected:
    HTSceneLayoutViewControllerTest()
    {
        HTLayoutTestApplication::mosaicCapableIdentifiers() = {"com.a", "com.b"};
        HTLayoutTestApplication::installGenerator();
        HTLayoutElementViewController::registerViewControllerClass(
            "HTAppContainerViewController",
            [](const std::shared_ptr<SHSDisplay>& display) { return std::make_shared<RecordingController>(display); });
        controller_->setDelegate(delegate_);
    }

    // A context for the applications in the primary and side roles ("" for none, "home" for the
    // home screen).
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> context(const std::string& primary,
                                                                     const std::string& side = "", int orientation = 0)
    {
        auto context = HTWorkspaceApplicationTransitionContext::context();
        if (primary == "home")
            context->setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
        else if (!primary.empty())
            context->setEntityForLayoutRole(HTLayoutTestApplication::make(primary), HTLayoutRolePrimary);
        if (!side.empty())
            context->setEntityForLayoutRole(HTLayoutTestApplication::make(side), HTLayoutRoleSide);
        context->setInterfaceOrientation(orientation);
        context->setLayoutDelegate(controller_);
        return context;
    }
    void update(const std::string& primary, const std::string& side = "")
    {
        controller_->_updateLayoutStateWithContext(context(primary, side));
    }
    std::shared_ptr<RecordingController> controllerInRole(HTLayoutRole role) const
    {
        return std::dynamic_pointer_cast<RecordingController>(controller_->_layoutElementControllerForLayoutRole(role));
    }
    bool homeScreenPublished() const
    {
        for (const auto& element : SHDisplayManager::sharedInstance()->activeLayoutElementsForDisplayType(0))
            if (element->identifier() == HTSDisplayLayoutElementHomeScreenIdentifier)
                return true;
        return false;
    }

    FNTemporaryDevice device_;
    std::shared_ptr<SHSDisplay> display_ =
        std::make_shared<SHSDisplay>(SHSDisplayTypeMain, 1, "", FNRect::make(0, 0, 320, 480));
    std::shared_ptr<TestLayoutController> controller_ = std::make_shared<TestLayoutController>(display_);
    std::shared_ptr<Delegate> delegate_ = std::make_shared<Delegate>();
};

// A new controller shows its display class's initial layout and publishes the home screen.
TEST_F(HTSceneLayoutViewControllerTest, StartsFromTheInitialLayout)
{
    EXPECT_TRUE(controller_->layoutState()->elements().empty());
    EXPECT_FALSE(controller_->hasVisibleElements());
    EXPECT_TRUE(homeScreenPublished());
    EXPECT_TRUE(delegate_->notes.empty());
    auto main = std::make_shared<HTMainDisplaySceneLayoutViewController>(display_);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTMainDisplayLayoutState>(main->layoutState()));
    EXPECT_FALSE(controller_->_isCurrentlyTransitioning());
}

// A launch: during the transition the target is current and the new controller waits hidden; at
// the end its view is placed, shown and published, and the transition is announced with its reason.
TEST_F(HTSceneLayoutViewControllerTest, BeginAndEndOfALaunch)
{
    HTMainWorkspace::start();
    auto request = HTMainWorkspaceTransitionRequest::requestWithDisplay(display_);
    request->setSource(HTMainWorkspaceTransitionSourceHomeScreen);
    auto launch = context("com.a");
    launch->setRequest(request);
    auto before = controller_->layoutState();

    controller_->_beginLayoutStateTransitionWithContext(launch);
    EXPECT_TRUE(controller_->_isCurrentlyTransitioning());
    EXPECT_EQ(controller_->layoutState(), launch->layoutState());
    EXPECT_EQ(launch->previousLayoutState(), before);
    auto primary = controllerInRole(HTLayoutRolePrimary);
    ASSERT_TRUE(primary);
    EXPECT_EQ(controller_->primaryLayoutElementController(), primary);
    EXPECT_EQ(primary->parentViewController(), controller_);
    EXPECT_TRUE(primary->view()->isHidden());
    EXPECT_EQ(delegate_->notes, std::vector<bool>{true});
    EXPECT_FALSE(homeScreenPublished());

    controller_->_endLayoutStateTransitionForContext(launch);
    EXPECT_FALSE(controller_->_isCurrentlyTransitioning());
    EXPECT_FALSE(controller_->_transitionContext());
    EXPECT_FALSE(primary->view()->isHidden());
    EXPECT_EQ(primary->view()->frame(), FNRect::make(0, 0, 160, 480));
    EXPECT_EQ(primary->containerView()->dimmingLevel(), 0);
    const auto& published = primary->_displayLayoutElement();
    ASSERT_TRUE(published);
    EXPECT_TRUE(published->isActive());
    EXPECT_EQ(published->layoutRole(), 1);
    EXPECT_EQ(published->level(), 1);
    EXPECT_EQ(published->referenceFrame(), FNRect::make(0, 0, 160, 480));
    const auto& records = SHDisplayManager::sharedInstance()->layoutTransitionRecordsForDisplayType(0);
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[records.size() - 2], (SHDisplayLayoutTransitionRecord{"HTSceneLayoutViewController", "HomeScreen", true}));
    EXPECT_FALSE(SHDisplayManager::sharedInstance()->isLayoutTransitioningForDisplayType(0));
}

// Going to an empty layout keeps the window up until the end, then republishes the home screen.
TEST_F(HTSceneLayoutViewControllerTest, EmptyLayoutIsReportedAtTheEnd)
{
    update("com.a");
    auto home = context("home");
    controller_->_beginLayoutStateTransitionWithContext(home);
    EXPECT_TRUE(controller_->layoutState()->elements().empty());
    EXPECT_EQ(delegate_->notes, (std::vector<bool>{true, true}));
    controller_->_endLayoutStateTransitionForContext(home);
    EXPECT_EQ(delegate_->notes, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(homeScreenPublished());
    EXPECT_TRUE(controller_->layoutElementControllers().empty());
}

// An application that keeps its identity keeps its controller, even in another role, and the
// change of its element is reported; a new one gets a new controller.
TEST_F(HTSceneLayoutViewControllerTest, ControllersFollowTheirElements)
{
    update("com.a");
    auto a = controllerInRole(HTLayoutRolePrimary);
    update("com.b", "com.a");
    EXPECT_EQ(controller_->sideLayoutElementController(), a);
    EXPECT_EQ(a->layoutElement()->role(), HTLayoutRoleSide);
    ASSERT_TRUE(controllerInRole(HTLayoutRolePrimary));
    EXPECT_NE(controllerInRole(HTLayoutRolePrimary), a);
    EXPECT_EQ(controller_->changes, Log{"com.a 2->3"});
    EXPECT_EQ(controller_->layoutElementControllers().size(), 2u);
}

// A controller that left the layout is pooled, prepared for reuse but not invalidated, and given
// to the next element of its class.
TEST_F(HTSceneLayoutViewControllerTest, LeavingControllersAreReused)
{
    update("com.a");
    auto a = controllerInRole(HTLayoutRolePrimary);
    auto layoutOfA = a->layoutState();
    update("com.c");
    EXPECT_EQ(controller_->_reusableLayoutElementControllerCountOfClass("HTAppContainerViewController"), 1u);
    EXPECT_FALSE(a->layoutElement());
    EXPECT_FALSE(a->delegate());
    EXPECT_FALSE(a->parentViewController());
    EXPECT_EQ(a->layoutState(), layoutOfA);
    EXPECT_EQ(a->log, Log({"willMove", "didMove", "willMove:none", "didMove:none", "prepareForReuse"}));
    auto c = controllerInRole(HTLayoutRolePrimary);
    update("com.b");
    EXPECT_EQ(controllerInRole(HTLayoutRolePrimary), a);
    EXPECT_EQ(a->layoutElement()->identifier(), "com.b");
    EXPECT_EQ(controller_->_reusableLayoutElementControllerCountOfClass("HTAppContainerViewController"), 1u);
    EXPECT_FALSE(c->layoutElement());
}

// A failed transaction goes back to the layout and controllers from before its beginning and
// pools the controller it had made.
TEST_F(HTSceneLayoutViewControllerTest, FailedTransactionRestoresThePreviousLayout)
{
    update("com.a");
    auto before = controller_->layoutState();
    auto a = controllerInRole(HTLayoutRolePrimary);
    auto launch = context("com.c");
    controller_->_beginLayoutStateTransitionWithContext(launch);
    auto c = controllerInRole(HTLayoutRolePrimary);
    ASSERT_NE(c, a);
    controller_->_endLayoutStateTransitionForFailedTransactionWithContext(launch);
    EXPECT_EQ(controller_->layoutState(), before);
    EXPECT_EQ(controllerInRole(HTLayoutRolePrimary), a);
    EXPECT_FALSE(a->view()->isHidden());
    EXPECT_TRUE(a->_displayLayoutElement()->isActive());
    EXPECT_FALSE(c->layoutElement());
    EXPECT_EQ(controller_->_reusableLayoutElementControllerCountOfClass("HTAppContainerViewController"), 1u);
    EXPECT_FALSE(controller_->_isCurrentlyTransitioning());
}

// An application coming in from an externally managed role has no controller to take over.
TEST_F(HTSceneLayoutViewControllerTest, ExternallyManagedElementGetsANewController)
{
    auto external = HTLayoutTestApplication::make("com.a")->layoutElementForRole(HTLayoutRoleExternallyManagedPrimary);
    controller_->setLayoutState(controller_->layoutState()->_stateWithElementsInterfaceOrientation({external}, 1));
    update("com.a");
    ASSERT_TRUE(controllerInRole(HTLayoutRolePrimary));
    EXPECT_EQ(controllerInRole(HTLayoutRolePrimary)->layoutElement()->role(), HTLayoutRolePrimary);
}

// A controller leaving a shown layout disappears, leaves its parent and only then is prepared.
TEST_F(HTSceneLayoutViewControllerTest, AppearanceOrderOfALeavingController)
{
    auto screen = std::make_shared<PWScreen>("test", FNRect::make(0, 0, 320, 480), 2);
    auto window = HTSceneLayoutWindow::windowWithLayoutController(controller_, screen);
    EXPECT_TRUE(window->isHidden());
    window->setHidden(false);
    update("com.a");
    auto a = controllerInRole(HTLayoutRolePrimary);
    a->log.clear();
    update("com.b");
    EXPECT_EQ(a->log, Log({"willDisappear", "willMove:none", "didMove:none", "didDisappear", "prepareForReuse"}));
}

// Broken calls of the transition protocol are reported with their texts.
TEST_F(HTSceneLayoutViewControllerTest, BrokenCallsAreReported)
{
    struct Case {
        const char* text;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"Invalid parameter not satisfying: context", [&] { controller_->_beginLayoutStateTransitionWithContext(nullptr); }},
        {"Invalid parameter not satisfying: [self _isCurrentlyTransitioning]",
         [&] { controller_->_endLayoutStateTransitionForContext(context("com.a")); }},
        {"Invalid parameter not satisfying: [self _isCurrentlyTransitioning]",
         [&] { controller_->_endLayoutStateTransitionForFailedTransactionWithContext(context("com.a")); }},
        {"unexpected state at beginLayoutStateTransition : requestedContext=",
         [&] {
             controller_->_beginLayoutStateTransitionWithContext(context("com.a"));
             controller_->_beginLayoutStateTransitionWithContext(context("com.b"));
         }},
        {"no view controller class for element: ",
         [&] {
             auto switcher = HTWorkspaceApplicationTransitionContext::context();
             switcher->setEntityForLayoutRole(HTMainWorkspacePrimarySwitcherEntity::entity(), HTLayoutRolePrimary);
             switcher->setLayoutDelegate(controller_);
             controller_->_beginLayoutStateTransitionWithContext(switcher);
         }},
    };
    for (const Case& c : cases) {
        auto fresh = std::make_shared<TestLayoutController>(display_);
        controller_ = fresh;
        try {
            c.call();
            ADD_FAILURE() << "not reported: " << c.text;
        } catch (const FNInternalInconsistencyException& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.text, 0), 0u) << error.what();
        }
    }
}

// A layout whose element has no entity in its context is logged and shown through an entity of
// the element, instead of ending the shell.
TEST_F(HTSceneLayoutViewControllerTest, ElementWithoutEntityIsShownAnyway)
{
    // Leads to a layout with "com.a" as primary whatever the context holds.
    class Layout : public HTWorkspaceTransitionLayoutDelegate {
    public:
        explicit Layout(std::shared_ptr<HTSceneLayoutViewController> controller) : controller_(std::move(controller)) {}
        std::shared_ptr<HTLayoutState> layoutStateForTransitionContext(const HTWorkspaceTransitionContext&) override
        {
            auto context = HTWorkspaceApplicationTransitionContext::context();
            context->setEntityForLayoutRole(HTLayoutTestApplication::make("com.a"), HTLayoutRolePrimary);
            return controller_->layoutState()->layoutStateForTransitionContext(context);
        }
        std::shared_ptr<HTLayoutState> originalLayoutStateForTransitionContext(const HTWorkspaceTransitionContext&) override
        {
            return controller_->layoutState();
        }
        FNRect transitionContextReferenceFrameForEntity(const HTWorkspaceTransitionContext&,
                                                        const std::shared_ptr<HTWorkspaceEntity>&) override
        {
            return {};
        }

    private:
        std::shared_ptr<HTSceneLayoutViewController> controller_;
    };
    auto layout = std::make_shared<Layout>(controller_);
    auto empty = HTWorkspaceApplicationTransitionContext::context();
    empty->setLayoutDelegate(layout);
    FNLogCapture log;
    EXPECT_NO_THROW(controller_->_beginLayoutStateTransitionWithContext(empty));
    EXPECT_TRUE(log.contains("no entity present for element"));
    EXPECT_TRUE(controllerInRole(HTLayoutRolePrimary));
    controller_->_endLayoutStateTransitionForContext(empty);
}

// The layout takes the context's orientation and turns the element views into it.
TEST_F(HTSceneLayoutViewControllerTest, LayoutOrientationFollowsTheContext)
{
    update("com.a");
    auto landscape = context("com.a", "", 3);
    controller_->_beginLayoutStateTransitionWithContext(landscape);
    EXPECT_TRUE(controller_->_isCurrentlyRotating());
    EXPECT_EQ(controller_->_transitioningFromLayoutOrientation(), 1);
    EXPECT_EQ(controller_->layoutOrientation(), 3);
    EXPECT_EQ(controllerInRole(HTLayoutRolePrimary)->containerView()->orientation(), 3);
    controller_->_endLayoutStateTransitionForContext(landscape);
    EXPECT_FALSE(controller_->_isCurrentlyRotating());
    EXPECT_EQ(controller_->layoutOrientationForInterfaceOrientation(4), 4);
    EXPECT_EQ(controller_->coordinateSpace()->interfaceOrientation(), 3);
}

// Reference frames come from the layout the context leads to; coordinate spaces convert through
// the portrait reference space.
TEST_F(HTSceneLayoutViewControllerTest, ReferenceFramesAndCoordinateSpaces)
{
    auto launch = context("com.a");
    auto a = launch->entityForLayoutRole(HTLayoutRolePrimary);
    EXPECT_EQ(controller_->transitionContextReferenceFrameForEntity(*launch, a), FNRect::make(0, 0, 160, 480));
    HTSceneLayoutViewController plain(display_);
    EXPECT_EQ(plain.referenceFrameForEntity(a), FNRect::make(0, 0, 320, 480));
    EXPECT_EQ(plain.referenceBoundsForEntity(a), FNRect::make(0, 0, 320, 480));

    auto right = controller_->coordinateSpaceForInterfaceOrientation(3);
    auto left = controller_->coordinateSpaceForInterfaceOrientation(4);
    EXPECT_EQ(right->bounds(), FNRect::make(0, 0, 480, 320));
    // The two landscape spaces are a half turn apart.
    EXPECT_EQ(right->convertPointToCoordinateSpace({10, 20}, left.get()), (FNPoint{470, 300}));
    EXPECT_EQ(left->convertPointFromCoordinateSpace({10, 20}, right.get()), (FNPoint{470, 300}));
    EXPECT_EQ(right->convertRectToCoordinateSpace(FNRect::make(0, 0, 10, 20), left.get()), FNRect::make(470, 300, 10, 20));
    const FNRect inPortrait = right->convertRectToCoordinateSpace(FNRect::make(0, 0, 10, 20), nullptr);
    EXPECT_EQ(inPortrait.size, (FNSize{20, 10}));
    EXPECT_EQ(right->convertRectFromCoordinateSpace(inPortrait, nullptr), FNRect::make(0, 0, 10, 20));
}

// Touches where no element view is take the windows below.
TEST_F(HTSceneLayoutViewControllerTest, WindowLetsTouchesOutsideElementsThrough)
{
    auto screen = std::make_shared<PWScreen>("test", FNRect::make(0, 0, 320, 480), 2);
    auto window = HTSceneLayoutWindow::windowWithLayoutController(controller_, screen);
    EXPECT_EQ(window->debugName().rfind("HTSceneLayoutWindow-", 0), 0u);
    EXPECT_FALSE(window->isOpaque());
    update("com.a");
    window->setHidden(false);
    window->layoutBelowIfNeeded();
    EXPECT_FALSE(window->hitTestWithEvent({250, 100}, nullptr));
    auto hit = window->hitTestWithEvent({50, 100}, nullptr);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->isDescendantOfView(controllerInRole(HTLayoutRolePrimary)->view().get()));
    EXPECT_EQ(window->layoutCoordinateSpace()->interfaceOrientation(), 1);
}

} // namespace

// The rotation animator takes no time of its own and runs only what is queued alongside.
TEST(HTSceneLayoutViewControllerAnimatorTest, RunsTheAlongsideAnimationsOnly)
{
    auto animator = std::make_shared<_HTSceneLayoutViewControllerAnimator>();
    auto context = std::make_shared<PWViewControllerTransitionContext>(animator, true);
    Log log;
    context->_transitionCoordinator()->animateAlongsideTransitionCompletion(
        [&](const auto&) { log.push_back("alongside"); }, [&](const auto&) { log.push_back("completion"); });
    EXPECT_EQ(animator->transitionDuration(context), 0);
    animator->animateTransition(context);
    EXPECT_EQ(log, Log{"alongside"});
}
