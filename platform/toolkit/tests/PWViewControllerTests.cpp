/*
 * Checks what view controllers tell themselves and their children as views load, appear, move
 * between parents, change size and are presented. Controllers made by the fixture write each
 * message into one shared log, so a comparison covers both the messages and their order across
 * controllers. A test usually builds its setup, empties the log with take, performs one step and
 * compares what take then returns. Transitions, fades and delays run on a virtual clock that the
 * test moves by hand. The presentation tests look at links, superviews and completion counts
 * instead of the log.
 */
#include "toolkit/PWViewController.h"
#include "toolkit/PWViewController+DelayedPresentation.h"

#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewControllerTransitionContext.h"
#include "toolkit/PWViewControllerTransitionCoordinator.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A controller that records what it is told as "name message".
class RecordingController : public PWViewController {
public:
    // The log is borrowed, not owned: controllers of one test all write to the same list, which
    // gives the order between them.
    RecordingController(std::string name, std::vector<std::string>* log, bool forwards = true)
        : name_(std::move(name)), log_(log), forwards_(forwards)
    {
    }
    void loadView() override
    {
        // Noted before the base class makes the view, so this line comes ahead of viewDidLoad in
        // the log.
        note("loadView");
        PWViewController::loadView();
    }
    void viewDidLoad() override { note("viewDidLoad"); }
    void viewWillLayoutSubviews() override { note("viewWillLayoutSubviews"); }
    void viewDidLayoutSubviews() override { note("viewDidLayoutSubviews"); }
    void viewWillAppear(bool) override { note("viewWillAppear"); }
    void viewDidAppear(bool) override { note("viewDidAppear"); }
    void viewWillDisappear(bool) override { note("viewWillDisappear"); }
    void viewDidDisappear(bool) override { note("viewDidDisappear"); }
    void willMoveToParentViewController(const std::shared_ptr<PWViewController>& parent) override
    {
        // A null parent means the controller is leaving, and the log has to tell that apart from
        // joining.
        note(parent ? "willMoveToParent" : "willMoveToParent(null)");
    }
    void didMoveToParentViewController(const std::shared_ptr<PWViewController>& parent) override
    {
        note(parent ? "didMoveToParent" : "didMoveToParent(null)");
    }
    // Fixed at construction. False stands for a parent that passes appearance messages to its
    // children by hand.
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return forwards_; }
    void viewWillTransitionToSizeWithTransitionCoordinator(
        FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator) override
    {
        note("viewWillTransitionToSize " + FNStringFromSize(size));
        // The base class passes the new size on to the children; without this call a child of a
        // recording controller would hear nothing.
        PWViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    }

private:
    void note(const std::string& message) { log_->push_back(name_ + " " + message); }

    const std::string name_;
    std::vector<std::string>* log_;
    const bool forwards_;
};

// Controllers on the demo phone, one window, with everything they hear in one log.
class PWViewControllerTest : public testing::Test {
protected:
    std::shared_ptr<RecordingController> controller(const std::string& name, bool forwards = true)
    {
        return std::make_shared<RecordingController>(name, &log_, forwards);
    }
    // Adds the child as a containing controller does: child, view, did-move.
    static void contain(const std::shared_ptr<PWViewController>& parent, const std::shared_ptr<PWViewController>& child)
    {
        // Adding the child already sends it willMoveToParent, so that message is not sent here.
        // The did-move is not automatic and has to be sent last, once the view is in place.
        parent->addChildViewController(child);
        // Asking for the child's view loads it if it was not loaded yet, so loadView and
        // viewDidLoad can appear in the log at this point.
        parent->view()->addSubview(child->view());
        child->didMoveToParentViewController(parent);
    }
    // Hands over the messages and leaves the log empty, so each comparison covers only what
    // happened since the last call. Called with its result dropped, it discards the messages of
    // the setup.
    std::vector<std::string> take() { return std::exchange(log_, {}); }

    // Members are made in this order: the clock and the device have to be in place before the
    // window is created.
    FNVirtualClockScope clock_;
    FNTemporaryDevice device_{std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone"};
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::vector<std::string> log_;
};

} // namespace

// The view loads on first use, once, and its layout is wrapped by the controller's messages.
TEST_F(PWViewControllerTest, ViewLoadsLazilyOnce)
{
    auto root = controller("root");
    // Asking whether the view is loaded must not load it; the first call of view does that.
    EXPECT_FALSE(root->isViewLoaded());
    auto view = root->view();
    EXPECT_EQ(root->view(), view);
    // The view refers back to its controller as its delegate, and the layout below is reported to
    // that same controller.
    EXPECT_EQ(view->_viewDelegate(), root);
    view->layoutBelowIfNeeded();
    // The view was asked for twice, yet loadView and viewDidLoad stand here once, and the layout
    // pass adds one pair around itself.
    EXPECT_EQ(take(), (std::vector<std::string>{"root loadView", "root viewDidLoad", "root viewWillLayoutSubviews",
                                                "root viewDidLayoutSubviews"}));
}

// Containment tells the child around each move, and adding to a second parent takes it from the first.
TEST_F(PWViewControllerTest, ChildContainment)
{
    auto first = controller("first");
    auto second = controller("second");
    auto child = controller("child");
    first->addChildViewController(child);
    EXPECT_EQ(child->parentViewController(), first);
    // The child is not removed from the first parent beforehand; adding it elsewhere has to do
    // that.
    second->addChildViewController(child);
    EXPECT_TRUE(first->childViewControllers().empty());
    EXPECT_EQ(second->childViewControllers(), (std::vector<std::shared_ptr<PWViewController>>{child}));
    // Leaving is the mirror of joining: the caller announces the move with null, and
    // removeFromParentViewController sends the did-move itself.
    child->willMoveToParentViewController(nullptr);
    child->removeFromParentViewController();
    EXPECT_EQ(child->parentViewController(), nullptr);
    EXPECT_TRUE(second->childViewControllers().empty());
    // The first add gives willMoveToParent. The second add first takes the child out, which gives
    // didMoveToParent(null), and then announces the new parent. The last two lines are the
    // removal. No didMoveToParent with a parent appears, because the test never sends one.
    EXPECT_EQ(take(), (std::vector<std::string>{"child willMoveToParent", "child didMoveToParent(null)",
                                                "child willMoveToParent", "child willMoveToParent(null)",
                                                "child didMoveToParent(null)"}));
    // A controller cannot become its own child; the attempt throws.
    EXPECT_THROW(child->addChildViewController(child), FNInternalInconsistencyException);
}

// A window's root controller fills it and appears with it, parent before child at each step;
// hiding the window makes both disappear the same way.
TEST_F(PWViewControllerTest, RootAppearsWithTheWindowParentFirst)
{
    auto root = controller("root");
    auto child = controller("child");
    contain(root, child);
    window_->setRootViewController(root);
    // The root view is sized to the window as soon as it is set, while the window is still hidden.
    EXPECT_EQ(root->view()->frame(), window_->bounds());
    // Drops the loading and containment messages, so that only the effect of showing the window is
    // compared.
    take();

    window_->setHidden(false);
    // The steps are interleaved: both controllers hear will before either hears did. A child is
    // therefore never told it has appeared ahead of its parent.
    EXPECT_EQ(take(), (std::vector<std::string>{"root viewWillAppear", "child viewWillAppear", "root viewDidAppear",
                                                "child viewDidAppear"}));
    EXPECT_EQ(child->_appearanceState(), PWAppearanceState::Appeared);
    window_->setHidden(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"root viewWillDisappear", "child viewWillDisappear",
                                                "root viewDidDisappear", "child viewDidDisappear"}));
}

// A child whose view joins an appeared parent appears; taken out the containing way (begin
// disappearing, move, remove view, remove, end) it hears each message once.
TEST_F(PWViewControllerTest, ChildAppearsWhenItsViewJoinsAndDisappearsOnceWhenRemoved)
{
    auto root = controller("root");
    window_->setRootViewController(root);
    // The window is shown before the child exists, so the root has already appeared when the
    // child's view joins.
    window_->setHidden(false);
    auto child = controller("child");
    take();
    contain(root, child);
    // The appearance messages fall between loading and didMoveToParent because adding the subview
    // causes them, and contain sends the did-move only after that.
    EXPECT_EQ(take(), (std::vector<std::string>{"child willMoveToParent", "child loadView", "child viewDidLoad",
                                                "child viewWillAppear", "child viewDidAppear", "child didMoveToParent"}));

    // The arguments are appearing and animated. Opening the transition by hand sends
    // viewWillDisappear now, so taking the view out two lines later must not send it again.
    child->beginAppearanceTransition(false, false);
    child->willMoveToParentViewController(nullptr);
    child->view()->removeFromSuperview();
    child->removeFromParentViewController();
    // Closes the transition opened above. viewDidDisappear waits for this call, even though the
    // view and the parent are already gone.
    child->endAppearanceTransition();
    EXPECT_EQ(take(), (std::vector<std::string>{"child viewWillDisappear", "child willMoveToParent(null)",
                                                "child didMoveToParent(null)", "child viewDidDisappear"}));
}

// A parent that forwards by hand leaves its children alone; repeated begins and stray ends are ignored.
TEST_F(PWViewControllerTest, ManualForwardingAndRepeatedTransitions)
{
    // False turns automatic forwarding off, so showing the window reaches the root alone.
    auto root = controller("root", false);
    auto child = controller("child");
    contain(root, child);
    window_->setRootViewController(root);
    take();
    window_->setHidden(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"root viewWillAppear", "root viewDidAppear"}));

    // The child is driven directly here. The second begin asks for the direction already under way
    // and adds nothing.
    child->beginAppearanceTransition(true, true);
    child->beginAppearanceTransition(true, true);
    child->endAppearanceTransition();
    // The transition was closed by the end before, so this one finds nothing open and sends no
    // second viewDidAppear.
    child->endAppearanceTransition();
    EXPECT_EQ(take(), (std::vector<std::string>{"child viewWillAppear", "child viewDidAppear"}));
}

namespace {

// An animator that runs the alongside animations in an animation of its duration and completes
// the transition when that ends.
class TestAnimator : public PWViewControllerAnimatedTransitioning {
public:
    // Kept equal to the duration used in animateTransition, so that what the coordinator reports
    // is the time the transition really takes.
    double transitionDuration(const std::shared_ptr<PWViewControllerTransitionContext>&) override { return 0.4; }
    void animateTransition(const std::shared_ptr<PWViewControllerTransitionContext>& context) override
    {
        // The alongside blocks run inside this animation block, so their changes take its 0.4 s.
        // The completion holds the context by value, which keeps it alive until the animation
        // ends, and passes on whether it finished.
        PWView::animateWithDurationAnimationsCompletion(
            0.4, [&] { context->__runAlongsideAnimations(); },
            [context](bool finished) { context->completeTransition(finished); });
    }
};

} // namespace

// A size change reaches every child with the coordinator; alongside animations run once inside the
// transition's animation and completions once at its end; nothing queues after the end.
TEST_F(PWViewControllerTest, TransitionCoordinatorRunsEachBlockOnce)
{
    auto root = controller("root");
    auto child = controller("child");
    // Only the controllers are linked here; no view is loaded, and the size change has to reach
    // the child all the same.
    root->addChildViewController(child);
    take();
    auto context = std::make_shared<PWViewControllerTransitionContext>(std::make_shared<TestAnimator>(), true);
    auto coordinator = context->_transitionCoordinator();
    EXPECT_EQ(coordinator->transitionDuration(), 0.4);
    // Called by hand on the root only; the child's line in the final log shows that it was passed
    // down with the same size.
    root->viewWillTransitionToSizeWithTransitionCoordinator({667, 375}, coordinator);

    auto view = std::make_shared<PWView>();
    int alongside = 0;
    std::vector<bool> cancelled;
    // Queues both blocks and returns true, since the transition has not ended. Neither runs yet:
    // the first waits for the animator and the second for the end.
    EXPECT_TRUE(coordinator->animateAlongsideTransitionCompletion(
        [&](const auto&) {
            ++alongside;
            EXPECT_TRUE(PWView::_isInAnimationBlock());
            view->setAlpha(0);
        },
        [&](const auto& ended) { cancelled.push_back(ended->isCancelled()); }));
    // The test starts the animator itself. This runs the queued alongside block at once, within
    // the animation.
    context->animator()->animateTransition(context);
    // The queue has been used up by the run above, so the count stays at one.
    context->__runAlongsideAnimations();
    EXPECT_EQ(alongside, 1);
    EXPECT_EQ(view->animationKeys(), (std::vector<std::string>{"opacity"}));
    // Exactly the animator's 0.4 s. Its completion then ends the transition as finished, so the
    // context handed to the block says it was not cancelled.
    FNRunLoopTesting::advanceTimeForTesting(0.4);
    EXPECT_EQ(cancelled, (std::vector<bool>{false}));
    // Ending a second time, and with the opposite outcome, must neither run the completion again
    // nor change what was reported.
    context->completeTransition(false);
    EXPECT_EQ(cancelled.size(), 1u);
    // After the end there is nothing left to run alongside, so the coordinator refuses and returns
    // false.
    EXPECT_FALSE(coordinator->animateAlongsideTransitionCompletion(nullptr, nullptr));
    EXPECT_EQ(take(), (std::vector<std::string>{"root viewWillTransitionToSize {667, 375}",
                                                "child viewWillTransitionToSize {667, 375}"}));
}

// Presenting over the current context lays the presented view over the presenter's, the fade
// ending the completion's wait when animated; either side may dismiss, and the presenter is free
// again after it.
TEST_F(PWViewControllerTest, PresentationOverTheCurrentContext)
{
    struct Case {
        bool animated;
        // Seconds from the call to its completion. Zero stands for a completion that runs before
        // the call returns.
        double completedAfter;
    };
    for (const Case& c : {Case{false, 0}, Case{true, PWViewController::kPresentationFadeDuration}}) {
        SCOPED_TRACE(c.animated);
        auto presenter = controller("presenter");
        presenter->view()->setFrame(FNRect::make(0, 0, 320, 480));
        window_->addSubview(presenter->view());
        auto sheet = controller("sheet");
        // This style keeps the presentation with the presenter asked; the default style would go
        // to the root controller instead.
        sheet->setModalPresentationStyle(PWModalPresentationOverCurrentContext);
        int presented = 0;
        presenter->presentViewControllerAnimatedCompletion(sheet, c.animated, [&] { ++presented; });
        EXPECT_EQ(presenter->presentedViewController(), sheet);
        EXPECT_EQ(sheet->presentingViewController(), presenter);
        // The sheet's view goes inside the presenter's view, not beside it in the window, and
        // takes its bounds as frame.
        EXPECT_EQ(sheet->view()->superview(), presenter->view());
        EXPECT_EQ(sheet->view()->frame(), presenter->view()->bounds());
        // Without animation the count is already 1 here; with it the count is 0 until the fade is
        // over.
        EXPECT_EQ(presented, c.completedAfter == 0 ? 1 : 0);
        // Advances by nothing in the row without animation, so the check after it also shows that
        // the completion is not repeated.
        FNRunLoopTesting::advanceTimeForTesting(c.completedAfter);
        FNRunLoopTesting::runUntilIdleForTesting();
        EXPECT_EQ(presented, 1);
        EXPECT_DOUBLE_EQ(sheet->view()->alpha(), 1);

        int dismissed = 0;
        // Asked of the presented controller itself, while the later dismissal is asked of the
        // presenter.
        sheet->dismissViewControllerAnimatedCompletion(c.animated, [&] { ++dismissed; });
        // Both links are cleared at once, even when animated. Only the view stays for the fade,
        // and it is checked to be gone after it.
        EXPECT_FALSE(presenter->presentedViewController());
        EXPECT_FALSE(sheet->presentingViewController());
        FNRunLoopTesting::advanceTimeForTesting(c.completedAfter);
        FNRunLoopTesting::runUntilIdleForTesting();
        EXPECT_EQ(dismissed, 1);
        EXPECT_FALSE(sheet->view()->superview());
        // Nothing presented: a dismissal only completes.
        presenter->dismissViewControllerAnimatedCompletion(false, [&] { ++dismissed; });
        // The completion ran during the call, taking the count from 1 to 2, although there was
        // nothing to dismiss.
        EXPECT_EQ(dismissed, 2);
        // Takes this row's view out of the shared window before the next row adds its own.
        presenter->view()->removeFromSuperview();
    }
}

// A full-screen presentation asked of a child is the root's: it covers the root's view. One
// presentation at a time.
TEST_F(PWViewControllerTest, PresentationRefusals)
{
    auto root = controller("root");
    auto child = controller("child");
    root->addChildViewController(child);
    root->view()->setFrame(FNRect::make(0, 0, 320, 480));
    // The child covers only an 80 point strip at the bottom. Were the child's view used for the
    // presentation, the frame would be 320 by 80 instead of the root's 320 by 480.
    child->view()->setFrame(FNRect::make(0, 400, 320, 80));
    root->view()->addSubview(child->view());
    auto fullScreen = controller("full screen");
    // No style is set on the presented controller, so this uses the default, which covers the full
    // screen and goes to the root.
    child->presentViewControllerAnimatedCompletion(fullScreen, false, nullptr);
    EXPECT_EQ(fullScreen->presentingViewController(), root);
    EXPECT_FALSE(child->presentedViewController());
    EXPECT_EQ(fullScreen->view()->superview(), root->view());
    EXPECT_EQ(fullScreen->view()->frame(), root->view()->bounds());
    // Frees the root, and the check below confirms that no link is left behind.
    fullScreen->dismissViewControllerAnimatedCompletion(false, nullptr);
    EXPECT_FALSE(root->presentedViewController());

    auto presenter = controller("presenter");
    auto first = controller("first");
    auto second = controller("second");
    first->setModalPresentationStyle(PWModalPresentationOverCurrentContext);
    second->setModalPresentationStyle(PWModalPresentationOverCurrentContext);
    presenter->presentViewControllerAnimatedCompletion(first, false, nullptr);
    // The presenter is still busy with the first controller. The refusal has to leave that
    // presentation as it was.
    EXPECT_THROW(presenter->presentViewControllerAnimatedCompletion(second, false, nullptr), FNInternalInconsistencyException);
    EXPECT_EQ(presenter->presentedViewController(), first);
}

// A controller delaying its presentation is shown only when it ends the delay, or at the timeout,
// which its handler hears once; the presenter's completion waits with it.
TEST_F(PWViewControllerTest, DelayedPresentationWaitsForTheEndOrTheTimeout)
{
    struct Case {
        const char* name;
        bool endsEarly;
        // Counted from the present call, so it includes the two seconds both rows wait before the
        // delay may be ended.
        double presentedAfter;
        int timeoutsHeard;
    };
    // The first row ends its delay at 2 s, well before the timeout of 10 s. The second never ends
    // it and is shown by the timeout, which its handler hears once.
    for (const Case& c : {Case{"ended", true, 2, 0}, Case{"timed out", false, 10, 1}}) {
        SCOPED_TRACE(c.name);
        auto presenter = controller("presenter");
        presenter->view()->setFrame(FNRect::make(0, 0, 320, 480));
        auto sheet = controller("sheet");
        sheet->setModalPresentationStyle(PWModalPresentationOverCurrentContext);
        int timeouts = 0;
        // The delay has to begin before the controller is presented. The timeout runs from here,
        // and no virtual time passes before the present call, so both count from the same moment.
        PWViewControllerBeginDelayingPresentation(sheet, 10, [&] { ++timeouts; });
        int presented = 0;
        presenter->presentViewControllerAnimatedCompletion(sheet, false, [&] { ++presented; });
        // While delayed the presenter has no link to the sheet, so it looks as if nothing had been
        // presented.
        EXPECT_FALSE(presenter->presentedViewController());
        FNRunLoopTesting::advanceTimeForTesting(2);
        FNRunLoopTesting::runUntilIdleForTesting();
        EXPECT_EQ(presented, 0);
        if (c.endsEarly)
            PWViewControllerEndDelayingPresentation(sheet.get());
        // In the first row this is 2 - 2 = 0 s, so ending the delay alone must show the sheet. In
        // the second it is 10 - 2 = 8 s, which reaches the timeout.
        FNRunLoopTesting::advanceTimeForTesting(c.presentedAfter - 2);
        FNRunLoopTesting::runUntilIdleForTesting();
        EXPECT_EQ(presented, 1);
        EXPECT_EQ(presenter->presentedViewController(), sheet);
        // The delay is over in both rows, whichever way it ended.
        EXPECT_FALSE(PWViewControllerIsDelayingPresentation(sheet.get()));
        // Goes well past the 10 s timeout. In the row that ended early the handler must stay
        // silent, and in neither row may the sheet's completion run again.
        FNRunLoopTesting::advanceTimeForTesting(20);
        FNRunLoopTesting::runUntilIdleForTesting();
        EXPECT_EQ(timeouts, c.timeoutsHeard);
        EXPECT_EQ(presented, 1);
    }
}
