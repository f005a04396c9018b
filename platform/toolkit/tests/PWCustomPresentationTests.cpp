/*
 * Drives custom-style presentations and dismissals, checking the order of callbacks, the links
 * between controllers and the view tree along the way. The fixture gives the sheet a delegate that
 * is also its animator and interactive driver; it shares one log with the presentation controller
 * it creates, and tests read and empty that log with take(). The animator and driver move nothing
 * and never finish by themselves: they keep the context, and the test ends the transition through
 * completeTransition. The last test has no delegate and advances the virtual clock instead.
 */
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNClock.h"
#include "toolkit/PWPresentationController.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWViewControllerTransitionContext.h"
#include "toolkit/PWViewControllerTransitionCoordinator.h"
#include "toolkit/PWViewControllerTransitioningDelegate.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A presentation controller that notes its hooks.
class NotingPresentationController : public PWPresentationController {
public:
    // The log is borrowed and must outlive this controller. The begin and end hooks write their
    // entry first and then call the base class, so the toolkit's own handling still takes place.
    NotingPresentationController(const std::shared_ptr<PWViewController>& presented, const std::shared_ptr<PWViewController>& presenting,
                                 std::vector<std::string>* log)
        : PWPresentationController(presented, presenting), log_(log)
    {
    }
    // The first test sees this as a container that takes no touches until the transition
    // completes.
    bool _shouldDisableInteractionDuringTransitions() const override { return disablesInteraction; }
    void presentationTransitionWillBegin() override
    {
        log_->push_back("presentation will begin");
        PWPresentationController::presentationTransitionWillBegin();
    }
    void presentationTransitionDidEnd(bool completed) override
    {
        log_->push_back(std::string("presentation did end ") + (completed ? "completed" : "cancelled"));
        PWPresentationController::presentationTransitionDidEnd(completed);
    }
    void dismissalTransitionWillBegin() override
    {
        log_->push_back("dismissal will begin");
        PWPresentationController::dismissalTransitionWillBegin();
    }
    void dismissalTransitionDidEnd(bool completed) override
    {
        log_->push_back(std::string("dismissal did end ") + (completed ? "completed" : "cancelled"));
        PWPresentationController::dismissalTransitionDidEnd(completed);
    }
    void _adjustOrientationIfNecessaryInWindowForViewControllerPreservingViewController(
        const std::shared_ptr<PWWindow>& window, const std::shared_ptr<PWViewController>&, const std::shared_ptr<PWViewController>&) override
    {
        // Notes only whether a window was passed. Unlike the begin and end hooks, this one does
        // not go on to the base class.
        log_->push_back(window ? "adjust orientation in window" : "adjust orientation");
    }

    bool disablesInteraction = true;

private:
    std::vector<std::string>* log_;
};

// The transitioning delegate, animator and interactive driver in one, as a presenting owner is;
// it keeps the context it was handed so the test ends the transition by hand.
class Transitioner : public PWViewControllerTransitioningDelegate,
                     public PWViewControllerAnimatedTransitioning,
                     public PWViewControllerInteractiveTransitioning,
                     public std::enable_shared_from_this<Transitioner> {
public:
    explicit Transitioner(std::vector<std::string>* log) : log_(log) {}

    std::shared_ptr<PWViewControllerAnimatedTransitioning> animationControllerForPresentedControllerPresentingControllerSourceController(
        const std::shared_ptr<PWViewController>&, const std::shared_ptr<PWViewController>&, const std::shared_ptr<PWViewController>&) override
    {
        log_->push_back("animator for presentation");
        // One object plays every role, so it must already be owned by a shared pointer, as the
        // fixture's make_shared ensures; shared_from_this would throw otherwise.
        return shared_from_this();
    }
    std::shared_ptr<PWViewControllerAnimatedTransitioning> animationControllerForDismissedController(const std::shared_ptr<PWViewController>&) override
    {
        log_->push_back("animator for dismissal");
        return shared_from_this();
    }
    std::shared_ptr<PWViewControllerInteractiveTransitioning> interactionControllerForPresentation(
        const std::shared_ptr<PWViewControllerAnimatedTransitioning>&) override
    {
        // Null makes the transition run through animateTransition; a driver makes it run through
        // startInteractiveTransition instead. The flag is read when the toolkit asks, so a test
        // sets it before presenting.
        return interactive ? shared_from_this() : nullptr;
    }
    std::shared_ptr<PWViewControllerInteractiveTransitioning> interactionControllerForDismissal(
        const std::shared_ptr<PWViewControllerAnimatedTransitioning>&) override
    {
        return interactive ? shared_from_this() : nullptr;
    }
    std::shared_ptr<PWPresentationController> presentationControllerForPresentedViewControllerPresentingViewControllerSourceViewController(
        const std::shared_ptr<PWViewController>& presented, const std::shared_ptr<PWViewController>& presenting,
        const std::shared_ptr<PWViewController>& source) override
    {
        // The fixture's root presents the sheet itself, so the source and the presenting
        // controller are the same.
        EXPECT_EQ(source, presenting);
        // Each request makes a new controller and replaces the one kept here, so after a second
        // presentation the field refers to the latest.
        stage = std::make_shared<NotingPresentationController>(presented, presenting, log_);
        return stage;
    }
    double transitionDuration(const std::shared_ptr<PWViewControllerTransitionContext>&) override { return 0.35; }
    void animateTransition(const std::shared_ptr<PWViewControllerTransitionContext>& handed) override
    {
        // Leaves the transition open on purpose: it stays under way until the test completes the
        // context, which gives the test time to look at the state in between.
        log_->push_back("animate");
        context = handed;
    }
    void startInteractiveTransition(const std::shared_ptr<PWViewControllerTransitionContext>& handed) override
    {
        // A different entry from the animator's, so the log shows which of the two was started.
        log_->push_back("start interactive");
        context = handed;
    }
    void animationEnded(bool completed) override { log_->push_back(std::string("ended ") + (completed ? "completed" : "cancelled")); }

    bool interactive = false;
    std::shared_ptr<NotingPresentationController> stage;
    std::shared_ptr<PWViewControllerTransitionContext> context;

private:
    std::vector<std::string>* log_;
};

// A visible 320 by 480 window with a root controller, and a sheet ready to be presented in the
// custom style with the transitioner as its delegate.
class PWCustomPresentationTest : public testing::Test {
protected:
    void SetUp() override
    {
        window_->setFrame(FNRect::make(0, 0, 320, 480));
        // The window's frame is set first because the root view takes its size from the window's
        // bounds.
        root_->view()->setFrame(window_->bounds());
        window_->setRootViewController(root_);
        window_->setHidden(false);
        sheet_->setModalPresentationStyle(PWModalPresentationCustom);
        sheet_->setTransitioningDelegate(transitioner_);
    }
    // The transitioner keeps the context it was handed, and the context keeps its animator: let go
    // of both, or the pair outlives the test.
    void TearDown() override
    {
        transitioner_->context = nullptr;
        transitioner_->stage = nullptr;
    }
    // Hands over the entries and leaves the log empty, so each check sees only what happened since
    // the previous call.
    std::vector<std::string> take() { return std::exchange(log_, {}); }

    // Declared first so that virtual time is in force while the other members are built, and ends
    // only after they are destroyed.
    FNVirtualClockScope clock_;
    FNTemporaryDevice device_{std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone"};
    // Comes before the transitioner, which is given its address, and so is destroyed after it.
    std::vector<std::string> log_;
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<PWViewController> root_ = std::make_shared<PWViewController>();
    std::shared_ptr<PWViewController> sheet_ = std::make_shared<PWViewController>();
    std::shared_ptr<Transitioner> transitioner_ = std::make_shared<Transitioner>(&log_);
};

} // namespace

// The delegate gives the stage and the animator; the animator works in a container laid over the
// window's root view, and the two controllers stay linked from the start of the presentation to
// the end of the dismissal, whose completion alone takes the sheet out of the window.
TEST_F(PWCustomPresentationTest, DelegateAnimatesBothWaysInTheContainer)
{
    int presented = 0;
    root_->presentViewControllerAnimatedCompletion(sheet_, true, [&] { ++presented; });
    // Orientation is settled before the presentation hook runs, and the animator starts last, when
    // the container is ready for it.
    EXPECT_EQ(take(), (std::vector<std::string>{"animator for presentation", "adjust orientation in window", "presentation will begin",
                                                "animate"}));
    // Kept separately because the dismissal replaces the transitioner's context, and the two are
    // compared later.
    auto context = transitioner_->context;
    ASSERT_TRUE(context);
    EXPECT_FALSE(context->isInteractive());
    EXPECT_TRUE(context->isAnimated());
    EXPECT_EQ(context->viewControllerForKey(PWTransitionContextFromViewControllerKey), root_);
    EXPECT_EQ(context->viewControllerForKey(PWTransitionContextToViewControllerKey), sheet_);
    EXPECT_FALSE(context->viewControllerForKey("another key"));
    auto container = context->containerView();
    ASSERT_TRUE(container);
    EXPECT_EQ(container, transitioner_->stage->containerView());
    EXPECT_EQ(container->superview(), root_->view());
    // The container's frame is in the root view's coordinates, so matching that view's bounds
    // means it covers the view completely.
    EXPECT_EQ(container->frame(), root_->view()->bounds());
    EXPECT_FALSE(container->isUserInteractionEnabled());
    // The links already hold in both directions, though the animator has not finished.
    EXPECT_EQ(sheet_->presentingViewController(), root_);
    EXPECT_EQ(root_->presentedViewController(), sheet_);
    EXPECT_EQ(sheet_->presentationController(), transitioner_->stage);
    ASSERT_TRUE(root_->transitionCoordinator());
    // Both controllers give the same coordinator while the transition runs, and it is gone once
    // the transition completes.
    EXPECT_EQ(root_->transitionCoordinator(), sheet_->transitionCoordinator());
    EXPECT_DOUBLE_EQ(root_->transitionCoordinator()->transitionDuration(), 0.35);
    EXPECT_EQ(root_->transitionCoordinator()->containerView(), container);

    // The animator puts the sheet in; a second presentation meanwhile is refused.
    container->addSubview(sheet_->view());
    auto other = std::make_shared<PWViewController>();
    other->setModalPresentationStyle(PWModalPresentationCustom);
    // The refusal is an exception, and it leaves the running presentation as it was: its
    // completion has still not been called.
    EXPECT_ANY_THROW(root_->presentViewControllerAnimatedCompletion(other, false, nullptr));
    EXPECT_EQ(presented, 0);
    context->completeTransition(true);
    // A repeated completion is ignored: each ending is logged once and the counter stops at 1
    // rather than 2.
    context->completeTransition(true);
    // The presentation controller hears of the end before the animator does.
    EXPECT_EQ(take(), (std::vector<std::string>{"presentation did end completed", "ended completed"}));
    EXPECT_EQ(presented, 1);
    EXPECT_FALSE(root_->transitionCoordinator());
    EXPECT_TRUE(container->isUserInteractionEnabled());
    // The sheet stays in the container after the presentation ends; completing the transition does
    // not take it out.
    EXPECT_EQ(sheet_->view()->window(), window_);

    int dismissed = 0;
    // Asked of the sheet itself here; the interactive test asks the presenting controller, and
    // both dismiss the sheet.
    sheet_->dismissViewControllerAnimatedCompletion(true, [&] { ++dismissed; });
    EXPECT_EQ(take(), (std::vector<std::string>{"animator for dismissal", "adjust orientation in window", "dismissal will begin",
                                                "animate"}));
    // A dismissal has a context of its own. The old one is still held here, so the new one cannot
    // merely have reused its address.
    ASSERT_NE(transitioner_->context, context);
    context = transitioner_->context;
    // From and to change places for the dismissal, while the container is the one the presentation
    // used.
    EXPECT_EQ(context->viewControllerForKey(PWTransitionContextFromViewControllerKey), sheet_);
    EXPECT_EQ(context->viewControllerForKey(PWTransitionContextToViewControllerKey), root_);
    EXPECT_EQ(context->containerView(), container);
    // Still presented until the dismissal completes; a second dismissal meanwhile is refused.
    root_->dismissViewControllerAnimatedCompletion(false, [&] { ++dismissed; });
    // Unlike the second presentation, the refused dismissal does not throw. Its completion is
    // dropped, which is why the counter reaches 1 and not 2 below.
    EXPECT_EQ(root_->presentedViewController(), sheet_);
    EXPECT_EQ(dismissed, 0);
    context->completeTransition(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"dismissal did end completed", "ended completed"}));
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(root_->presentedViewController());
    EXPECT_FALSE(sheet_->presentingViewController());
    EXPECT_FALSE(sheet_->presentationController());
    // The test put the sheet into the container by hand, yet completing the dismissal takes it
    // out, and the container leaves the window too.
    EXPECT_FALSE(sheet_->view()->superview());
    EXPECT_FALSE(container->superview());
}

// An interactive driver starts the transition instead of the animator and keeps its progress; a
// cancelled presentation unlinks the two and runs no completion, a cancelled dismissal leaves the
// sheet presented.
TEST_F(PWCustomPresentationTest, InteractiveTransitionsFinishOrCancel)
{
    transitioner_->interactive = true;
    int presented = 0;
    root_->presentViewControllerAnimatedCompletion(sheet_, true, [&] { ++presented; });
    // Only the last entry matters here, but take() discards the rest as well, so the next
    // comparison holds nothing except the ending.
    EXPECT_EQ(take().back(), "start interactive");
    auto context = transitioner_->context;
    EXPECT_TRUE(context->isInteractive());
    context->updateInteractiveTransition(0.4);
    EXPECT_DOUBLE_EQ(context->percentComplete(), 0.4);
    // Progress is held between 0 and 1: 0.4 is kept as given, 1.7 becomes 1 and -1 becomes 0.
    context->updateInteractiveTransition(1.7);
    EXPECT_DOUBLE_EQ(context->percentComplete(), 1);
    context->updateInteractiveTransition(-1);
    EXPECT_DOUBLE_EQ(context->percentComplete(), 0);
    // Cancelling marks the context as cancelled; the test still ends the transition itself,
    // passing false.
    context->cancelInteractiveTransition();
    EXPECT_TRUE(context->transitionWasCancelled());
    // Fetched before the end so that its removal from the view tree can be checked afterwards.
    auto container = context->containerView();
    context->completeTransition(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"presentation did end cancelled", "ended cancelled"}));
    EXPECT_EQ(presented, 0);
    EXPECT_FALSE(root_->presentedViewController());
    EXPECT_FALSE(sheet_->presentingViewController());
    EXPECT_FALSE(container->superview());

    // Again, finished this time; then a dismissal that is cancelled.
    root_->presentViewControllerAnimatedCompletion(sheet_, true, [&] { ++presented; });
    // The second presentation has a new context, so the earlier cancellation does not carry over.
    context = transitioner_->context;
    // Finishing takes the progress to 1 without any update call.
    context->finishInteractiveTransition();
    EXPECT_FALSE(context->transitionWasCancelled());
    EXPECT_DOUBLE_EQ(context->percentComplete(), 1);
    // Passes on the outcome the context recorded: not cancelled gives true, so the completion runs
    // this time.
    context->completeTransition(!context->transitionWasCancelled());
    EXPECT_EQ(presented, 1);
    take();
    int dismissed = 0;
    root_->dismissViewControllerAnimatedCompletion(true, [&] { ++dismissed; });
    EXPECT_EQ(take().back(), "start interactive");
    context = transitioner_->context;
    context->cancelInteractiveTransition();
    context->completeTransition(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"dismissal did end cancelled", "ended cancelled"}));
    EXPECT_EQ(dismissed, 0);
    // After the cancelled dismissal the sheet is still linked to its presenter, keeps the same
    // presentation controller, and its container is still in the root view.
    EXPECT_EQ(root_->presentedViewController(), sheet_);
    EXPECT_EQ(sheet_->presentationController(), transitioner_->stage);
    EXPECT_EQ(transitioner_->stage->containerView()->superview(), root_->view());
}

// Without a delegate the toolkit's stage and fade run the transitions on the clock; a container
// that ignores direct touches lets a touch on its empty part through to the view below.
TEST_F(PWCustomPresentationTest, WithoutDelegateTheToolkitFades)
{
    // This controller has no transitioning delegate, so nothing here writes to the log and the
    // toolkit supplies every part.
    auto plain = std::make_shared<PWViewController>();
    plain->setModalPresentationStyle(PWModalPresentationCustom);
    int presented = 0;
    root_->presentViewControllerAnimatedCompletion(plain, true, [&] { ++presented; });
    auto stage = plain->presentationController();
    ASSERT_TRUE(stage);
    // Here the toolkit puts the presented view in the container and sizes it to fill it, a step
    // the delegate test does by hand.
    EXPECT_EQ(plain->view()->superview(), stage->containerView());
    EXPECT_EQ(plain->view()->frame(), stage->containerView()->bounds());
    // The fade is the only animation on the view, and the completion waits for it.
    EXPECT_EQ(plain->view()->animationKeys(), (std::vector<std::string>{"opacity"}));
    EXPECT_EQ(presented, 0);
    // Moves the clock on by the length of the fade, then lets pending work run before the
    // completion is checked.
    FNRunLoopTesting::advanceTimeForTesting(PWViewController::kPresentationFadeDuration);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(presented, 1);
    EXPECT_DOUBLE_EQ(plain->view()->alpha(), 1);

    // The presented view takes up only the top; below it the container answers, or lets through.
    plain->view()->setFrame(FNRect::make(0, 0, 320, 100));
    // The container is 480 high and the presented view now only 100, so a touch at y 300 falls on
    // the container and one at y 50 on the view.
    EXPECT_EQ(window_->hitTestWithEvent({160, 300}, nullptr), stage->containerView());
    stage->_setContainerIgnoresDirectTouchEvents(true);
    // The touch passes to the root view beneath, while the presented view still receives its own.
    EXPECT_EQ(window_->hitTestWithEvent({160, 300}, nullptr), root_->view());
    EXPECT_EQ(window_->hitTestWithEvent({160, 50}, nullptr), plain->view());

    int dismissed = 0;
    root_->dismissViewControllerAnimatedCompletion(false, [&] { ++dismissed; });
    // An unanimated dismissal completes within the call, with no need to advance the clock.
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(root_->presentedViewController());
    EXPECT_FALSE(plain->view()->superview());
    EXPECT_FALSE(stage->containerView()->superview());
}
