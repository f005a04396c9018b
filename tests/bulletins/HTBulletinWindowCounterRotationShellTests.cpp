#include "bulletins/HTBulletinRootViewController.h"
#include "bulletins/HTBulletinWindow.h"
#include "bulletins/HTBulletinWindowController.h"
#include "bulletins/HTBulletinWindowPresentationController.h"
#include "core/Hearth.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWViewControllerTransitionContext.h"
#include "toolkit/PWViewControllerTransitioningDelegate.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

struct WindowClient : HTBulletinWindowClient {};

// What shows on the screen of the view, and the window's orientation, as a transition starts.
struct Sighting {
    FNRect onScreen{};
    int orientation = 0;
};

// Presents in the bulletin window as its clients do, and notes at the start of each transition
// where the presenter's view stands on the screen; it ends each transition at once.
class Presenter : public PWViewControllerTransitioningDelegate,
                  public PWViewControllerAnimatedTransitioning,
                  public std::enable_shared_from_this<Presenter> {
public:
    explicit Presenter(std::shared_ptr<PWView> watched) : watched_(std::move(watched)) {}

    // PWViewControllerTransitioningDelegate
    std::shared_ptr<PWViewControllerAnimatedTransitioning> animationControllerForPresentedControllerPresentingControllerSourceController(
        const std::shared_ptr<PWViewController>&, const std::shared_ptr<PWViewController>&, const std::shared_ptr<PWViewController>&) override
    {
        return shared_from_this();
    }
    std::shared_ptr<PWViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        const std::shared_ptr<PWViewController>&) override
    {
        return shared_from_this();
    }
    std::shared_ptr<PWPresentationController> presentationControllerForPresentedViewControllerPresentingViewControllerSourceViewController(
        const std::shared_ptr<PWViewController>& presented, const std::shared_ptr<PWViewController>& presenting,
        const std::shared_ptr<PWViewController>&) override
    {
        stage_ = std::make_shared<HTBulletinWindowPresentationController>(presented, presenting);
        return stage_;
    }
    // PWViewControllerAnimatedTransitioning
    double transitionDuration(const std::shared_ptr<PWViewControllerTransitionContext>&) override { return 0; }
    void animateTransition(const std::shared_ptr<PWViewControllerTransitionContext>& context) override
    {
        sighting_ = Sighting{watched_->convertRectToView(watched_->bounds(), nullptr), watched_->window()->interfaceOrientation()};
        counterRotated_ = stage_->counterRotatedView();
        // A presentation puts the presented view in the container, over the whole of it.
        if (auto to = context->viewControllerForKey(PWTransitionContextToViewControllerKey); to && to->view() != watched_) {
            auto container = context->containerView();
            to->view()->setFrame(container->bounds());
            container->addSubview(to->view());
        }
        context->completeTransition(true);
    }

    std::shared_ptr<HTBulletinWindowPresentationController> stage_;
    std::shared_ptr<PWView> watched_;
    std::optional<Sighting> sighting_;
    std::shared_ptr<PWView> counterRotated_;
};

// The phone on its home screen, which stands upright, turned on its side: the bulletin window,
// made with a client of its own, follows the device.
class HTBulletinWindowCounterRotationShellTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        windows_->addWindowClient(client_);
        windows_->rootViewController()->view();
        KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(3);
        runUntilIdle();
        advance(1.0);
        runUntilIdle();
    }
    void TearDown() override { windows_->removeWindowClient(client_); }

    std::shared_ptr<HTBulletinWindowController> windows_ = HTBulletinWindowController::sharedInstance();
    std::shared_ptr<WindowClient> client_ = std::make_shared<WindowClient>();
};

} // namespace

// A presentation turns the window to the interface's orientation first, and what the window showed
// stays where it was on the screen until the transition ends; then it stands in the new
// orientation. The dismissal finds the window turned already and leaves it. The window once kept
// the device's turn, so what a client presented lay sideways over the upright home screen.
TEST_F(HTBulletinWindowCounterRotationShellTest, PresentationTurnsTheWindowToTheInterface)
{
    const int interface = hearth()->activeInterfaceOrientation();
    auto window = windows_->window();
    ASSERT_TRUE(window);
    ASSERT_NE(window->interfaceOrientation(), interface) << "the window follows the device, the home screen stays upright";
    auto root = windows_->rootViewController();
    const auto rootView = root->view();
    const FNRect before = rootView->convertRectToView(rootView->bounds(), nullptr);

    auto presented = std::make_shared<PWViewController>();
    presented->view()->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.2, 0.4, 0.8, 0.8));
    auto label = std::make_shared<PWLabel>(FNRect::make(20, 100, 300, 40));
    label->setText("Presented upright");
    label->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    presented->view()->addSubview(label);
    auto presenter = std::make_shared<Presenter>(rootView);
    presented->setTransitioningDelegate(presenter);
    presented->setModalPresentationStyle(PWModalPresentationCustom);
    root->presentViewControllerAnimatedCompletion(presented, true, nullptr);
    runUntilIdle();

    ASSERT_TRUE(presenter->sighting_);
    EXPECT_EQ(presenter->sighting_->orientation, interface);
    EXPECT_EQ(presenter->counterRotated_, rootView);
    // The presenter's view holds still, to within the rounding of a quarter turn.
    const FNRect seen = presenter->sighting_->onScreen;
    EXPECT_NEAR(seen.minX(), before.minX(), 1e-6);
    EXPECT_NEAR(seen.minY(), before.minY(), 1e-6);
    EXPECT_NEAR(seen.size.width, before.size.width, 1e-6);
    EXPECT_NEAR(seen.size.height, before.size.height, 1e-6);
    EXPECT_EQ(window->interfaceOrientation(), interface);
    EXPECT_EQ(presenter->stage_->counterRotatedView(), nullptr);
    EXPECT_EQ(rootView->transform(), PWWindowTransformForInterfaceOrientation(interface));
    const FNSize screen = window->screen()->bounds().size;
    EXPECT_EQ(rootView->convertRectToView(rootView->bounds(), nullptr), FNRect::make(0, 0, screen.width, screen.height));
    EXPECT_EQ(presented->view()->convertRectToView(presented->view()->bounds(), nullptr), FNRect::make(0, 0, screen.width, screen.height))
        << "what was presented covers the upright screen";
    EXPECT_TRUE(HTRenderScreenToTestImage("bulletin-window-presented-upright", 1));

    presenter->sighting_.reset();
    root->dismissViewControllerAnimatedCompletion(true, nullptr);
    runUntilIdle();
    ASSERT_TRUE(presenter->sighting_);
    EXPECT_EQ(presenter->counterRotated_, nullptr);
    EXPECT_EQ(window->interfaceOrientation(), interface);
}
