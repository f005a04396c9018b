/*
 * Zooms the lock screen away into the middle of the home screen, using the zoom home's steps with
 * a hosted picture of the alert window in place of an application's. Preparation hosts that
 * window, hides the real one, turns the lock view to the home orientation if they differ, and
 * builds a fade or centre animator. The animate step runs the status bar animator beside the zoom.
 * Cleanup undoes each change made to the lock view and the window, so both can be shown again at
 * the next lock.
 */
#include "animations/HTUIAnimationZoomDownLockScreenToHome.h"

#include "alerts/HTAlertManager.h"
#include "animations/HTAlertTransitionSteps.h"
#include "animations/HTCenterAppIconZoomAnimator.h"
#include "animations/HTIconFadeAnimator.h"
#include "animations/HTLockToAppStatusBarAnimator.h"
#include "bulletins/HTBannerController.h"
#include "core/HTCommon.h"
#include "core/HTUIController.h"
#include "core/HTWindowSelfHostWrapper.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthfoundation/HTFOrientation.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "settings/HTCenterAppSuspendSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReducedMotionFadeSettings.h"
#include "settings/HTRootAnimationSettings.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <utility>

namespace {

// The lock screen ends at about a quarter of its size, in the middle of the grid.
constexpr float kLockScreenDistantScale = 0.26f;

// Null when the request deactivates no alert, or when the alert is not a lock screen, since the
// cast then fails.
std::shared_ptr<HTLockScreenViewController> lockScreenOfRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    auto context = request ? request->alertContext() : nullptr;
    auto entity = context ? context->alertToDeactivate() : nullptr;
    return std::dynamic_pointer_cast<HTLockScreenViewController>(entity ? entity->alert() : nullptr);
}

} // namespace

// The request has been moved into the base by the time the member is initialised, so it is read
// back through transitionRequest().
HTUIAnimationZoomDownLockScreenToHome::HTUIAnimationZoomDownLockScreenToHome(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIAnimationZoomDownAppToHome(std::move(request)), lockScreenViewController_(lockScreenOfRequest(transitionRequest()))
{
    // Preparation and cleanup depend on this controller; prepareZoom dereferences it without a
    // check.
    FN_PARAMETER_ASSERT_TEXT(lockScreenViewController_, "[lockScreenViewController isKindOfClass:[HTLockScreenViewController class]]");
}

void HTUIAnimationZoomDownLockScreenToHome::_prepareAnimation()
{
    auto manager = HTAlertTransitionAlertManager(lockScreenViewController_);
    auto window = _getTransitionWindow();
    // Without an alert window nothing is hosted or hidden, and the zoom runs on an empty view.
    if (manager && manager->alertWindow()) {
        alertWindow_ = manager->alertWindow();
        alertWindowHostWrapper_ = PWWindow_ht_hostWrapperForUseInWindowHostRequester(alertWindow_, window,
                                                                                   HTZoomDownLockScreenToHomeRequester);
        alertWindowHostWrapper_->showWindowLayersIfSceneCarriesNoPixels();
        // Hosted, the lock screen shows only in the zoom; left on its own level above the home
        // screen it would cover the zoom with a lock screen at full size.
        if (!alertWindow_->isHidden()) {
            alertWindow_->setHidden(true);
            // Remembers that the window was hidden here, so cleanup does not reveal one that was
            // already hidden.
            hidAlertWindow_ = true;
        }
    }
    auto hostView = alertWindowHostWrapper_ ? alertWindowHostWrapper_->contextHostView() : nullptr;
    if (!hostView)
        hostView = std::make_shared<PWView>();
    // The host view draws the whole alert window, so it takes the window's size.
    if (window)
        hostView->setFrame(window->bounds());
    hostView->setAlpha(1);
    _setViewToAnimate(hostView);
    // The view has to be set first, because prepareZoom hands viewToAnimate() to the animator.
    prepareZoom();
}

void HTUIAnimationZoomDownLockScreenToHome::prepareZoom()
{
    // The home screen's content comes back without the status bar, which the animator turns.
    HTUIController::sharedInstance()->restoreContentUpdatingStatusBar(false);
    statusBarAnimator_ = std::make_shared<HTLockToAppStatusBarAnimator>();
    auto icons = HTIconController::sharedInstance();
    auto folder = icons ? icons->_currentFolderController() : nullptr;
    auto lockView = lockScreenViewController_->lockScreenView();
    // Kept so that cleanup restores this very view, even if the controller has dropped it.
    lockView_ = lockView;
    auto content = folder ? folder->contentView() : nullptr;
    // The orientation comes from the window that holds the icons, else from the transition window,
    // else it is taken as 1.
    auto homeWindow = content && content->window() ? content->window() : _getTransitionWindow();
    const int homeOrientation = homeWindow ? homeWindow->interfaceOrientation() : 1;
    if (lockView && homeOrientation != lockScreenViewController_->interfaceOrientation()) {
        // The transform is saved only when the view is turned, so an empty value tells cleanup
        // there is nothing to put back.
        lockViewTransform_ = lockView->transform();
        // The rotation is added after the view's existing transform, with the home orientation's
        // angle negated.
        lockView->setTransform(lockViewTransform_->concatenating(FNAffineTransform::rotation(-HTFOrientationAngle(homeOrientation))));
    }
    auto animations = HTPrototypeController::sharedInstance()->rootSettings()->rootAnimationSettings();
    if (HTReduceMotionEnabled()) {
        iconAnimator_ = std::make_shared<HTIconFadeAnimator>(folder, viewToAnimate());
        iconAnimator_->setSettings(animations->reducedMotionSettings());
    } else {
        // The dimming overlays are hidden for the zoom only, not for the fade. Cleanup lifts the
        // request in both cases, under the same requester name.
        if (lockView)
            lockView->setDimmingOverlaysHiddenForZoomDownForRequestor(true, HTZoomDownLockScreenToHomeRequester);
        auto zoom = std::make_shared<HTCenterAppIconZoomAnimator>(folder, viewToAnimate());
        zoom->setSettings(animations->centerSuspendSettings());
        // At fraction 0 a lock screen 1000 points tall is drawn about 260 tall.
        zoom->setDistantScale(kLockScreenDistantScale);
        iconAnimator_ = zoom;
    }
    iconAnimator_->prepare();
    // Starts from the full screen; a note of a cut-short launch is neither read nor used up here.
    iconAnimator_->setFraction(1.0f);
}

std::shared_ptr<const GWAnimationSettings> HTUIAnimationZoomDownLockScreenToHome::animateZoomWithCompletion(ZoomCompletion completion)
{
    const double delay = animationSettings()->delay();
    // The status bar animator is started on its own and is not given the delay that the zoom waits
    // for.
    statusBarAnimator_->animateStatusBarFromLockToHome();
    iconAnimator_->animateToFractionAfterDelayWithCompletion(0.0f, delay, std::move(completion));
    auto factory = iconAnimator_->centralAnimationFactory();
    // The animator's effective settings are reported when it has a central factory, else the
    // deactivation's settings.
    return factory ? factory->effectiveSettings() : animationSettings();
}

void HTUIAnimationZoomDownLockScreenToHome::cleanupZoom()
{
    if (iconAnimator_)
        iconAnimator_->cleanup();
    // The view it dimmed: the lock screen may have let its view go by now.
    if (auto lockView = std::exchange(lockView_, nullptr)) {
        lockView->setDimmingOverlaysHiddenForZoomDownForRequestor(false, HTZoomDownLockScreenToHomeRequester);
        // The same view shows at the next lock, upright.
        if (lockViewTransform_)
            lockView->setTransform(*lockViewTransform_);
    }
    lockViewTransform_.reset();
    // Moving the wrapper out leaves the member null, so hosting is stopped once.
    if (auto wrapper = std::move(alertWindowHostWrapper_))
        wrapper->stopHosting();
    // A window the manager has torn down meanwhile stays hidden.
    auto manager = HTAlertTransitionAlertManager(lockScreenViewController_);
    // The window is shown again only if it was hidden here and is still the manager's current
    // alert window.
    if (hidAlertWindow_ && alertWindow_ && manager && manager->alertWindow() == alertWindow_)
        alertWindow_->setHidden(false);
    hidAlertWindow_ = false;
    alertWindow_ = nullptr;
    // The base's cleanup runs last, after the lock view and the window are restored. The animator
    // the base keeps for itself was not created, because prepareZoom is replaced here.
    HTUIAnimationZoomDownAppToHome::cleanupZoom();
}

// A modal banner stays up through the zoom; with no banner controller the answer is true.
bool HTUIAnimationZoomDownLockScreenToHome::_shouldDismissBanner()
{
    auto banners = HTBannerController::sharedInstanceIfExists();
    return !(banners && banners->isShowingModalBanner());
}
