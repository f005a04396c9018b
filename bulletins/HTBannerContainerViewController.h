#pragma once

#include "bulletins/HTBannerButtonViewController.h"
#include "device/HTMotionGestureController.h"
#include "foundation/FNValue.h"
#include "notificationui/NZContentHostViewController.h"
#include "notificationui/NZInteractiveNotificationHostViewController.h"
#include "notificationui/NZNotificationActionTextInputViewController.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWViewControllerTransitionContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNCancellable;
class FNNotificationObservation;
class HTBannerContainerView;
class HTBannerContextView;
class HTBannerTapGestureRecognizer;
class HTUIBannerAction;
class HTUIBannerContext;
class PWTapGestureRecognizer;
class PWView;
class PWViewControllerTransitionCoordinator;
class SHUIApplicationSceneDeactivationAssertion;

// What the banner view controller tells the banner target.
class HTBannerContextViewControllerDelegate {
public:
    virtual ~HTBannerContextViewControllerDelegate() = default;
    virtual void bannerViewControllerDidRequestDismissal(const std::shared_ptr<PWViewController>&) {}
    virtual void bannerViewControllerDidShrinkForKeyboard(const std::shared_ptr<PWViewController>&) {}
    virtual void bannerViewControllerDidPullDown(const std::shared_ptr<PWViewController>&) {}
    // The banner's hosted content asks it to stay up, or lets it go again.
    virtual void bannerViewControllerDidRequestSticky(const std::shared_ptr<PWViewController>&, bool) {}
    // Around one of the banner's actions running (a tap, a button, a reply): the action, and the
    // context its interactive content gave, if any.
    virtual void bannerViewControllerWillSelectActionWithContext(const std::shared_ptr<PWViewController>&,
                                                                 const std::shared_ptr<HTUIBannerAction>&,
                                                                 const std::shared_ptr<FNObject>&)
    {
    }
    virtual void bannerViewControllerDidSelectAction(const std::shared_ptr<PWViewController>&) {}
    // The device was raised towards the user while the banner listened for it.
    virtual void bannerViewControllerDidReceiveRaiseGesture(const std::shared_ptr<PWViewController>&) {}
};

// The banner on screen: its chrome, showing the content view its context's source makes, across
// the top of the bulletin window above a dimming view. It turns drags into the chrome's height
// and a pull fraction, keeps the banner's height limits in step with its content, the screen's
// orientation and the keyboard, slides the banner in and out, and tells the banner target when the banner was pulled
// down or shrunk by a keyboard. Main thread only.
class HTBannerContainerViewController : public PWViewController,
                                        public PWViewControllerAnimatedTransitioning,
                                        public HTBannerButtonViewControllerDelegate,
                                        public NZHostViewControllerDelegate,
                                        public NZNotificationActionTextInputDelegate,
                                        public HTMotionGestureObserver,
                                        public NZBannerAccessoryHostViewControllerDelegate,
                                        public PWGestureRecognizerDelegate {
public:
    static constexpr double kPresentationDuration = 0.375;
    static constexpr double kDismissalDuration = 0.1875;
    // Past its maximum a banner stretches a seventh of the drag.
    static constexpr double kRubberBandFactor = 7;
    static constexpr int kDeactivationReason = 6;
    static constexpr std::size_t kMaximumButtonCount = 3;
    // The longest a banner whose content another process draws waits for it before it shows.
    static constexpr double kRemoteLoadingTimeout = 10;
    static constexpr double kTextInputTransitionDuration = 0.25;

    HTBannerContainerViewController();
    ~HTBannerContainerViewController() override;

    const std::shared_ptr<HTUIBannerContext>& bannerContext() const { return context_; }
    // The source's content view for the context, or nullptr.
    const std::shared_ptr<PWView>& bannerContentView() const;
    // The banner's chrome, made with the views.
    const std::shared_ptr<HTBannerContextView>& bannerContextView() const { return chrome_; }
    // The dimming view below the banner.
    const std::shared_ptr<PWView>& backgroundView() const { return backgroundView_; }
    // The dimming view under a banner with a keyboard: a blur at full graphics quality, a tint below.
    static std::shared_ptr<PWView> _newBackgroundViewWithFrame(const FNRect& frame);
    // The chrome, the views made first if need be.
    std::shared_ptr<HTBannerContextView> _bannerViewCreatingIfNecessary();
    // Asks the context's source for the content; the completion runs once it is in place. The
    // context shown already only runs the completion.
    void setBannerContextWithReplaceReasonCompletion(const std::shared_ptr<HTUIBannerContext>& context, int reason,
                                                     std::function<void()> completion);
    void setDelegate(const std::shared_ptr<HTBannerContextViewControllerDelegate>& delegate) { delegate_ = delegate; }
    // Ends the controller's part in the window and gives up what it holds; the target calls it
    // before it drops the controller.
    void invalidate();

    bool isPulledDown() const { return pulledDown_; }
    // The interactive content (the quick reply) shows a keyboard.
    bool showsKeyboard() const { return interactiveViewController_ && interactiveViewController_->showsKeyboard(); }
    // Before the banner shows: it listens for a raise of the device when its bulletin answers one
    // (ahead of other listeners when presented modally), and the interactive content learns the
    // action it opens for.
    void willPresentFromActionIdentifier(const std::optional<std::string>& identifier);
    void transitionToActionWithIdentifier(const std::optional<std::string>& identifier);
    // A text-input action swaps the pull-down content for the quick reply and opens the banner
    // fully; other actions change nothing.
    void transitionToAction(const std::shared_ptr<HTUIBannerAction>& action);
    // The pull-down content when another process draws it, or the quick reply.
    const std::shared_ptr<NZInteractiveNotificationHostViewController>& interactiveViewController() const
    {
        return interactiveViewController_;
    }
    // The view the bulletin's application draws at the trailing edge of the banner.
    const std::shared_ptr<NZBannerAccessoryHostViewController>& accessoryViewController() const { return accessoryViewController_; }
    // The view the bulletin's application draws inside the banner, below its title.
    const std::shared_ptr<NZContentHostViewController>& secondaryContentViewController() const
    {
        return secondaryContentViewController_;
    }
    // The view the interactive content's inlay service draws below the banner.
    const std::shared_ptr<NZContentHostViewController>& inlayContentViewController() const { return inlayContentViewController_; }
    // How far the banner is pulled (1 fully).
    double bannerPullPercentage() const { return pullPercentage_; }
    void setBannerPullPercentage(double percentage);
    // Moves the banner up by a negative displacement, or stretches it down from its minimum
    // height by a positive one, rubber-banded past its maximum height.
    void setBannerPullDisplacement(double displacement);
    // Something to pull down: a banner item with sub-actions.
    bool canPullDown() const;
    // The larger of the content's height with the pull-down content's and the chrome's minimum.
    double preferredMaximumHeight() const;
    // The row of the item's first three sub-actions shown below a pulled-down banner.
    const std::shared_ptr<HTBannerButtonViewController>& buttonViewController() const { return buttonViewController_; }
    const std::shared_ptr<HTBannerTapGestureRecognizer>& tapGestureRecognizer() const { return tapRecognizer_; }
    double _preferredPullDownViewHeight() const;
    double _pullDownViewHeight() const;
    // Runs the item's default action; the banner takes no further tap.
    void _handleBannerTapGesture();
    // A tap beside a pulled-down banner asks for its dismissal while that is enabled.
    void _handleBannerContainerTapGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    bool isManualDismissalEnabled() const { return manualDismissalEnabled_; }
    // The chrome's height limit: the preferred one, within the screen above the keyboard.
    double maximumBannerHeight() const { return maximumBannerHeight_; }
    void _updateMaximumHeights();
    void _updateMaximumHeightsWithOrientation(int orientation);

    // Shown in the parent's view, sliding down from above it; the completion runs when it is in place.
    void presentInViewController(const std::shared_ptr<PWViewController>& parent, bool animated,
                                 std::function<void()> completion);
    // Slides up and leaves its parent; the completion runs when it is gone.
    void dismissAnimated(bool animated, std::function<void()> completion);
    // Runs the block when the running presentation or dismissal has ended (its own completion
    // first), or at once when none runs.
    void runAfterTransition(std::function<void()> block);
    // Takes a banner that is not in place yet out of its parent at once.
    void abandonPresentation();
    bool isBeingPresented() const { return presenting_; }
    bool isBeingDismissed() const { return dismissing_; }
    bool isPresented() const { return presented_; }
    // The banner's height at rest: the chrome's minimum, or more while it is stretched.
    double bannerHeight() const;
    // The banner's rectangle across the top of the screen for an interface orientation.
    FNRect _bannerFrameForOrientation(int orientation) const;

    // PWViewController
    void loadView() override;
    void viewWillLayoutSubviews() override;
    void viewWillTransitionToSizeWithTransitionCoordinator(
        FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator) override;

    // HTBannerButtonViewControllerDelegate
    void buttonViewControllerDidSelectButtonAtIndex(HTBannerButtonViewController& controller, std::size_t index) override;

    // NZHostViewControllerDelegate
    void hostViewControllerDidChangePreferredContentSize(NZInteractiveNotificationHostViewController&) override;
    void hostViewControllerDidRequestDismissal(NZInteractiveNotificationHostViewController&) override;
    void hostViewControllerDidRequestSticky(NZInteractiveNotificationHostViewController& host, bool sticky) override;
    void hostViewControllerServiceRequestedDismissalEnabled(NZInteractiveNotificationHostViewController& host, bool enabled) override;

    // NZNotificationActionTextInputDelegate
    void textInputViewControllerDidSendTypedText(NZNotificationActionTextInputViewController& controller,
                                                 const std::string& text) override;

    // HTMotionGestureObserver: a raise opens the banner fully, keeps it up and answers the
    // bulletin's raise action.
    void didReceiveRaiseGesture() override;
    bool isObservingRaiseGestures() const { return observingRaise_; }

    // NZBannerAccessoryHostViewControllerDelegate
    void bannerAccessoryHostViewControllerDidRequestSticky(NZBannerAccessoryHostViewController& host) override;

    // PWGestureRecognizerDelegate: the banner's tap leaves fingers on its pull-down content to it.
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                             const std::shared_ptr<PWTouch>& touch) override;

    // PWViewControllerAnimatedTransitioning: the slide of the transition under way.
    double transitionDuration(const std::shared_ptr<PWViewControllerTransitionContext>& context) override;
    void animateTransition(const std::shared_ptr<PWViewControllerTransitionContext>& context) override;

private:
    std::shared_ptr<HTBannerContainerViewController> self();
    HTBannerContainerView* containerView() const;
    int _interfaceOrientation() const;
    double _bannerContentHeight() const;
    void _keyboardWillChange(const FNValue& userInfo);
    void _noteDidPullDown();
    void _layOutContainer();
    void _runTransition(bool animated, std::function<void(bool)> finish);
    void _endTransition();
    // Loads the pull-down content for the context; the completion runs once it is in, at once
    // unless another process draws it, and then after at most kRemoteLoadingTimeout.
    void _loadRemoteViewControllersWithCompletion(std::function<void()> completion);
    void _setPullDownViewWithCompletion(std::function<void()> completion);
    std::shared_ptr<NZNotificationActionTextInputViewController>
    _newTextInputViewControllerForAction(const std::shared_ptr<HTUIBannerAction>& action);
    void _setInteractiveViewController(const std::shared_ptr<NZInteractiveNotificationHostViewController>& controller);
    void _removeInteractiveViewController();
    // Animated, its view cross-fades with the one it replaces.
    void _addChildPullDownViewController(const std::shared_ptr<PWViewController>& controller, bool animated = false);
    void _removeChildPullDownViewController(const std::shared_ptr<PWViewController>& controller);
    void _setButtonViewController(const std::shared_ptr<HTBannerButtonViewController>& controller);
    void _setAccessoryViewWithCompletion(std::function<void()> completion);
    void _setAccessoryViewController(const std::shared_ptr<NZBannerAccessoryHostViewController>& controller);
    void _removeAccessoryViewController();
    void _removeButtonViewController();
    void _setSecondaryContentViewWithCompletion(std::function<void()> completion);
    void _setSecondaryContentViewController(const std::shared_ptr<NZContentHostViewController>& controller);
    void _removeSecondaryContentViewController();
    void _setInlayContentViewWithCompletion(std::function<void()> completion);
    void _setInlayContentViewController(const std::shared_ptr<NZContentHostViewController>& controller);
    void _removeInlayContentViewController();
    // A host that comes for the context being loaded is installed; one that comes for an earlier
    // context is disconnected and dropped. The completion runs either way.
    std::function<void(const std::shared_ptr<NZContentHostViewController>&)> _hostInstaller(
        std::function<void(HTBannerContainerViewController&, const std::shared_ptr<NZContentHostViewController>&)> install,
        std::function<void()> completion);
    // The child's appearance brackets the block, which puts its view in place (or takes it out).
    void _addChildViewControllerWithTransition(const std::shared_ptr<PWViewController>& child, const std::function<void()>& transition);
    void _removeChildViewControllerWithTransition(const std::shared_ptr<PWViewController>& child,
                                                  const std::function<void()>& transition);
    // A host's view at its preferred size, hidden while content still to slide in will bring it.
    void _prepareHostView(const std::shared_ptr<NZContentHostViewController>& host);
    void _updateMotionGestureObservation();
    void _stopMotionGestureObservation();
    double _minimumBannerContentHeight() const;
    // Tells the delegate before and after the action runs; the blocks between run just before
    // and just after the action.
    void _runItemAction(const std::shared_ptr<HTUIBannerAction>& action, const FNValue& response,
                        const std::shared_ptr<FNObject>& actionContext,
                        const std::function<void()>& beforeAction = nullptr,
                        const std::function<void()>& afterAction = nullptr);

    std::shared_ptr<HTUIBannerContext> context_;
    std::shared_ptr<HTBannerContextView> chrome_;
    std::shared_ptr<PWView> backgroundView_;
    std::shared_ptr<HTBannerButtonViewController> buttonViewController_;
    std::shared_ptr<NZInteractiveNotificationHostViewController> interactiveViewController_;
    std::shared_ptr<NZBannerAccessoryHostViewController> accessoryViewController_;
    std::shared_ptr<NZContentHostViewController> secondaryContentViewController_;
    std::shared_ptr<NZContentHostViewController> inlayContentViewController_;
    // Counts the contexts loaded, so content that comes for an earlier one is told apart.
    std::uint64_t loadGeneration_ = 0;
    std::shared_ptr<FNCancellable> remoteLoadingTimeout_;
    std::shared_ptr<HTBannerTapGestureRecognizer> tapRecognizer_;
    std::shared_ptr<PWTapGestureRecognizer> containerTapRecognizer_;
    bool manualDismissalEnabled_ = true;
    bool observingRaise_ = false;
    std::shared_ptr<SHUIApplicationSceneDeactivationAssertion> resignActiveAssertion_;
    std::vector<std::shared_ptr<FNNotificationObservation>> keyboardObservations_;
    FNRect keyboardFrame_;
    double maximumBannerHeight_ = 0;
    double pullPercentage_ = 0;
    bool pulledDown_ = false;
    bool presenting_ = false;
    bool dismissing_ = false;
    bool presented_ = false;
    std::vector<std::function<void()>> afterTransition_;
    std::weak_ptr<HTBannerContextViewControllerDelegate> delegate_;
};
