/*
 * Slides the lock screen up from a corner to reveal an application, the assistant or a call, then
 * launches it or puts the lock screen back. setTargetAppWithAppSuggestion chooses the target;
 * setLockScreenViewForce builds the grabber and any passcode view. A slide runs from
 * prepareForSlideUpAnimation through translateSlidingViewByY to finalizeGesture at the top, or
 * performGeneralCleanupForUserAction back at rest. For an ordinary application a weakly held
 * workspace transaction supplies the picture and takes the launch. Target or view changes arriving
 * while currentlySliding_ is true are queued, to be run or dropped when the slide ends.
 */
#include "lockscreen/HTLockScreenSlideUpToAppController.h"

#include "animations/PWView+HTAnimations.h"
#include "assistant/HTAssistantController.h"
#include "assistant/HTUIPluginManager.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "compositing/LYLayer.h"
#include "core/HTDeviceClass.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthui/HTUIPluginController.h"
#include "hearthui/HTUIPluginViewController.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "hearthuiservices/HTUIPasscodeLockViewFactory.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeyboard.h"
#include "kernel/KNKernel.h"
#include "layout/HTAppView.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTSceneLayoutAnimationWrapperView.h"
#include "layout/HTSceneLayoutElementAnimationWrapperView.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenActionContextFactory.h"
#include "lockscreen/HTLockScreenBounceAnimator.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenSlideUpToAppWorkspaceTransaction.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTPasscodeEntrySubmissions.h"
#include "lockscreen/HTPasscodeLockDisableAssertion.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "lockscreen/HTUIPasscodeViewWithLockScreenStyle.h"
#include "notificationcenter/HTNotificationCenterBounceAnimator.h"
#include "postwall/POBulletin.h"
#include "postwall/POObserver.h"
#include "settings/HTLockScreenSettings.h"
#include "settings/HTNotificationCenterSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "statusbar/HTStatusBarChangeAssertion.h"
#include "switcher/HTAppSuggestionManager.h"
#include "switcher/HTBestAppSuggestion.h"
#include "telephony/HTInCallAlertManager.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWDynamicValueAnimation.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTActivityContinuationAction.h"
#include "useractivity/UYUserActivity.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr unsigned kSlideStatusBarLevel = 6;
constexpr double kPasscodeIdleTimerDuration = HTPasscodeEntryTypingIdleTimerDuration;
constexpr const char* kAlphaFreezeReason = "Lock screen slide up app";
constexpr const char* kOcclusionsRequester = "HTAppLaunchDisableOcclusionsRequester";
constexpr const char* kVesperBundleIdentifier = "com.varnel.Vesper";
constexpr const char* kCarryoverAssertionIdentifier = "disable for carryover unlock";
constexpr int kPreactivateRequestOptions =
    HTWorkspaceRequestOptionDeactivateSideApplication | HTWorkspaceRequestOptionAnimationDisabled;
constexpr int kLockScreenCornerSource = 12;
// The assistant is brought up from a corner as from the switcher's suggestion.
constexpr int kVesperActivationEvent = 12;
constexpr int kVesperEventSource = 12;
// The bulletin's default action is taken from the lock screen's corner.
constexpr int kNotificationActionOrigin = 4;
constexpr int kNotificationUnlockSource = 16;

// Falls back to an empty rectangle when there is no main screen, so the views get zero sizes
// instead of a null dereference.
FNRect mainScreenBounds()
{
    auto screen = PWScreen::mainScreen();
    return screen ? screen->bounds() : FNRect{};
}

// Orientation 1 stands in while the application object does not exist yet.
int activeInterfaceOrientation()
{
    auto hearth = Hearth::sharedApplicationIfExists();
    return hearth ? hearth->activeInterfaceOrientation() : 1;
}

std::shared_ptr<HTSceneLayoutViewController> mainLayoutController()
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    return manager ? manager->layoutController() : nullptr;
}

// Passes the mode to the app view of each element in a scene wrapper, without an animation or
// completion. A view of another kind, such as the assistant's picture, fails the cast and is left
// alone, so callers may pass whatever appDefaultImageView_ holds. Elements without an app view are
// skipped.
void setDisplayModeOfWrappers(const std::shared_ptr<PWView>& view, int mode)
{
    auto wrapper = std::dynamic_pointer_cast<HTSceneLayoutAnimationWrapperView>(view);
    if (!wrapper)
        return;
    for (const auto& element : wrapper->elementWrapperViews())
        if (const auto& appView = element->appView())
            appView->setDisplayModeOptionsWithAnimationFactoryCompletion(mode, 0, nullptr, nullptr);
}

// A launch the corner started that did not happen after all is heard on a later turn of the main
// queue: it may be told while the slide's transaction is still being ended.
void noteLaunchDidNotHappenSoon(const std::weak_ptr<HTLockScreenSlideUpToAppController>& weak, int code)
{
    // The block holds the controller weakly and the code by value, so a controller destroyed
    // before that turn is simply passed over.
    FNQueue::main()->async([weak, code] {
        if (auto self = weak.lock())
            self->_handleSlideUpAppLaunchDidNotHappenWithResult(code);
    });
}

} // namespace

// Makes the views that live as long as the controller. Nothing here may use self() or weakSelf(),
// since no shared_ptr owns the object yet; make() does the part that needs them.
HTLockScreenSlideUpToAppController::HTLockScreenSlideUpToAppController()
{
    bounceSettings_ = HTPrototypeController::sharedInstance()->rootSettings()->notificationCenterSettings()->bounceSettings();
    const FNRect bounds = mainScreenBounds();
    appBackgroundView_ = std::make_shared<PWView>(bounds);
    appBackgroundView_->setBackgroundColor(PWColor::blackColor());
    appBackgroundView_->setAlpha(0);
    // The clipping view starts as a strip of no height along the bottom edge: on a 320 by 568
    // screen its frame is (0, 568, 320, 0). translateSlidingViewByY opens it upwards, and clipping
    // hides whatever part of the picture lies outside the strip.
    clippingView_ = std::make_shared<PWView>(
        FNRect::make(bounds.origin.x, bounds.origin.y + bounds.size.height, bounds.size.width, 0));
    clippingView_->setClipsToBounds(true);
    clippingView_->addSubview(appBackgroundView_);
}

// Create controllers through here, not through the constructor: the notification blocks need a
// weak pointer, which exists only once a shared_ptr owns the object. The blocks capture it weakly
// because the controller itself keeps the observations, and a strong capture would form a cycle
// that never lets go.
std::shared_ptr<HTLockScreenSlideUpToAppController> HTLockScreenSlideUpToAppController::make()
{
    auto controller = std::make_shared<HTLockScreenSlideUpToAppController>();
    std::weak_ptr<HTLockScreenSlideUpToAppController> weak = controller;
    auto centre = FNNotificationCenter::defaultCenter();
    controller->observations_.push_back(centre->addObserverForName(
        HTDevicePasscodeLockStateDidChangeNotification, nullptr, nullptr, [weak](const auto&) {
            if (auto self = weak.lock())
                self->_passcodeLockStateChanged();
        }));
    controller->observations_.push_back(centre->addObserverForName(
        HTFDeviceBlockStateDidChangeNotification, nullptr, nullptr, [weak](const auto&) {
            if (auto self = weak.lock())
                self->_deviceBlockedStateChanged();
        }));
    controller->bulletinObserver_ = std::make_shared<POObserver>();
    return controller;
}

// Gives back what a slide may still hold, so that the status bar does not stay hidden or frozen
// after the controller is gone. Should a stop() below run a completion, its weak.lock() already
// yields null, so no callback reaches the half-destroyed object.
HTLockScreenSlideUpToAppController::~HTLockScreenSlideUpToAppController()
{
    if (hideStatusBarAssertion_)
        hideStatusBarAssertion_->invalidate();
    if (disableStatusBarAssertion_)
        disableStatusBarAssertion_->invalidate();
    observations_.clear();
    vesperVisibilityObservation_ = nullptr;
    if (bulletinObserver_)
        bulletinObserver_->invalidate();
    // The transaction is held weakly and may outlive the controller, so the raw observer pointer
    // has to be withdrawn here.
    if (auto transaction = slideUpTransaction_.lock())
        transaction->removeObserver(this);
    if (slideUpAnimation_)
        slideUpAnimation_->stop();
    if (slideDownBounceAnimator_)
        slideDownBounceAnimator_->stop();
}

// Works only while a shared_ptr owns the controller; the constructor and the destructor must not
// call it.
std::shared_ptr<HTLockScreenSlideUpToAppController> HTLockScreenSlideUpToAppController::self()
{
    return std::static_pointer_cast<HTLockScreenSlideUpToAppController>(shared_from_this());
}

std::weak_ptr<HTLockScreenSlideUpToAppController> HTLockScreenSlideUpToAppController::weakSelf() { return self(); }

// A lock screen view that is not in a view hierarchy is not trusted for its size; the screen's
// bounds are used until it is put in one.
FNRect HTLockScreenSlideUpToAppController::lockScreenBounds() const
{
    if (lockScreenView_ && lockScreenView_->superview())
        return lockScreenView_->bounds();
    return mainScreenBounds();
}

double HTLockScreenSlideUpToAppController::height() const
{
    return lockScreenView_ ? lockScreenView_->bounds().size.height : mainScreenBounds().size.height;
}

// Asks the delegate whether another slide-up controller has the upper hand. Without a delegate the
// answer is no.
bool HTLockScreenSlideUpToAppController::blockedByOtherController() const
{
    auto delegate = delegate_.lock();
    return delegate && delegate->isAnotherSlideUpControllerBlockingController(*this);
}

// The unlock action context belongs to the delegate and may have been set by another slide-up
// controller. Clearing it while that one blocks this one would wipe out the action its passcode is
// waiting to run.
void HTLockScreenSlideUpToAppController::clearUnlockActionContextUnlessBlocked()
{
    if (blockedByOtherController())
        return;
    if (auto delegate = delegate_.lock())
        delegate->setUnlockActionContext(nullptr);
}

void HTLockScreenSlideUpToAppController::defer(std::function<void()> block) { deferredAppUpdateBlocks_.push_back(std::move(block)); }

void HTLockScreenSlideUpToAppController::_executeDeferredAppUpdateBlocks()
{
    // Stops a nested run: a block that ends up here again returns at once, and the outer loop
    // carries on with its remaining blocks.
    if (executingDeferredAppUpdateBlocks_)
        return;
    executingDeferredAppUpdateBlocks_ = true;
    // A block may defer again only while a slide runs, and none does here; run what was there.
    auto blocks = std::move(deferredAppUpdateBlocks_);
    deferredAppUpdateBlocks_.clear();
    // Blocks run in the order they were queued. That matters because a new target followed by a
    // forced view update must set targetApp_ before _rebuildGrabber and the passcode check read
    // it.
    for (const auto& block : blocks)
        block();
    executingDeferredAppUpdateBlocks_ = false;
}

// MARK: - Target

void HTLockScreenSlideUpToAppController::setTargetAppWithAppSuggestion(const std::shared_ptr<HTApplication>& application,
                                                                       const std::shared_ptr<HTBestAppSuggestion>& suggestion)
{
    // Two suggestions count as the same when both are null, are one object, or compare equal. An
    // unchanged target returns early, which keeps appSuggestionWasInvoked_ and the unlock action
    // context as they are. This method changes only the target's state: the grabber, and the
    // passcode view, follow when setLockScreenViewForce is called.
    const bool sameSuggestion = suggestion == targetAppInfo_ || (suggestion && targetAppInfo_ && suggestion->isEqual(targetAppInfo_.get()));
    if (application == targetApp_ && sameSuggestion)
        return;
    const bool vesper = suggestion && suggestion->bundleIdentifier() == kVesperBundleIdentifier;
    // While the assistant is not allowed on the locked device its suggestion is ignored
    // altogether, and the previous target stays in place rather than being cleared.
    if (vesper && !HTAppSuggestionManager::isAssistantAllowedWhileLocked())
        return;
    // The target must not change under a running slide, whose picture and transaction were made
    // for the old one. The call is repeated whole afterwards. The block is stored in this object,
    // hence the weak capture.
    if (currentlySliding_) {
        auto weak = weakSelf();
        defer([weak, application, suggestion] {
            if (auto self = weak.lock())
                self->setTargetAppWithAppSuggestion(application, suggestion);
        });
        return;
    }
    targetAppIsVesper_ = vesper;
    targetAppIsInCallService_ = suggestion && suggestion->isCallCarryoverSuggestion();
    auto delegate = delegate_.lock();
    // Reports a suggestion as passed over when it is withdrawn without a successor, was never
    // invoked, and the lock screen is active. It must come before targetAppInfo_ is overwritten,
    // since the old suggestion is what gets reported.
    if (!suggestion && targetAppInfo_ && !appSuggestionWasInvoked_ && delegate && delegate->lockScreenIsActive())
        HTAppSuggestionManager::sharedInstance()->noteNotActivatingForAppSuggestionFromSource(targetAppInfo_, 0);
    targetApp_ = application;
    targetAppInfo_ = suggestion;
    appSuggestionWasInvoked_ = false;
    targetURL_.reset();
    // With the passcode view in sight the context must survive, because the unlock still has to
    // run it. Its ordinary launch block reads targetApp_ when it runs, so it picks up the target
    // set here.
    if (!isShowingPasscodeView())
        clearUnlockActionContextUnlessBlocked();
}

void HTLockScreenSlideUpToAppController::setGrabberViewImage(const std::shared_ptr<PWImage>& image)
{
    // The image is kept for later rebuilds of the grabber and also applied to the one now showing.
    // The grabber is resized afterwards since the new image may have another size.
    grabberImage_ = image;
    auto delegate = delegate_.lock();
    if (auto grabber = delegate ? delegate->grabberViewInLockScreenViewForController(lockScreenView_, *this) : nullptr) {
        grabber->setGrabberImage(image);
        grabber->sizeToFit();
    }
}

void HTLockScreenSlideUpToAppController::setLockScreenViewForce(const std::shared_ptr<HTLockScreenView>& view, bool force)
{
    // The same view again is a no-op unless forced; force is how a caller has the corner rebuilt
    // after a target change. During the wait for a launch the call is dropped, not queued, because
    // the lock screen is expected to go away.
    if ((!force && view == lockScreenView_) || waitingToDeactivateForActivityLaunch_)
        return;
    if (currentlySliding_) {
        auto weak = weakSelf();
        defer([weak, view, force] {
            if (auto self = weak.lock())
                self->setLockScreenViewForce(view, force);
        });
        return;
    }
    // A forced update of the same view must not tear down a passcode view in use, or disturb
    // another controller's slide. Only the grabber is rebuilt now; the flag leaves the passcode
    // view and the picture to performGeneralCleanupForUserAction.
    const bool kept = view == lockScreenView_ && (isShowingPasscodeView() || blockedByOtherController());
    if (kept) {
        _rebuildGrabber();
        defaultImagesNeedUpdateUponPasscodeExit_ = true;
        return;
    }
    // Cleans up while lockScreenView_ is still the old view, so that its foreground is slid back
    // to rest. After the assignment below, the translation would reach the new view instead and
    // the old one would stay displaced.
    performGeneralCleanupForUserAction(false);
    clippingView_->removeFromSuperview();
    lockScreenView_ = view;
    if (slidingStatusBarView_)
        slidingStatusBarView_->removeFromSuperview();
    _rebuildGrabber();
    slidingStatusBarView_ = std::make_shared<PWView>(mainScreenBounds());
    if (lockScreenView_)
        lockScreenView_->addSubview(clippingView_);
    // Comes after the clipping view has been moved, and uses the current target, to decide whether
    // the next slide reveals a passcode view or the application.
    _addOrRemovePasscodeViewIfNecessary();
    _dropAppDefaultImageView(true);
}

void HTLockScreenSlideUpToAppController::_rebuildGrabber()
{
    // Starts from nothing: the old grabber and its animator are dropped first, so that with an
    // empty corner gestures() returns an empty set.
    auto delegate = delegate_.lock();
    grabberView_ = nullptr;
    bounceAnimator_ = nullptr;
    if (!delegate)
        return;
    if (!targetApp_ && !targetAppIsVesper_) {
        // The corner is left empty.
        delegate->addGrabberViewToLockScreenViewForController(nullptr, lockScreenView_, *this);
        return;
    }
    grabberView_ = std::make_shared<HTSlideUpAppGrabberView>(delegate->controllerShouldUseAdditionalTopPadding(*this),
                                                             delegate->controllerShouldInvertVerticalPadding(*this));
    // The image is chosen in a fixed order: the assistant's own picture, then an image set through
    // setGrabberViewImage, then one derived from the target application.
    if (targetAppIsVesper_)
        grabberView_->setAppStyleGrabberImage(PWImage::imageNamedInBundle("vesper-suggestion", FNBundle::mainBundle()));
    else if (grabberImage_)
        grabberView_->setGrabberImage(grabberImage_);
    else
        grabberView_->setGrabberImageFromApp(targetApp_);
    grabberView_->sizeToFit();

    bounceAnimator_ = HTLockScreenBounceAnimator::withView(grabberView_);
    bounceAnimator_->setSettings(HTPrototypeController::sharedInstance()->rootSettings()->lockScreenSettings()->verticalBounceSettings());
    auto weak = weakSelf();
    // The animator is owned by this controller, so its blocks hold the controller weakly. Prepare,
    // translate and then either canceled or completed form one slide, the same sequence the
    // coordinated presenting methods go through.
    bounceAnimator_->setShouldBeginBlock([weak](const std::shared_ptr<PWGestureRecognizer>& gesture) {
        auto self = weak.lock();
        return self && self->presentingControllerGestureRecognizerShouldBegin(self.get(), gesture);
    });
    bounceAnimator_->setPrepareBlock([weak](const std::shared_ptr<PWGestureRecognizer>&) {
        if (auto self = weak.lock())
            self->prepareForSlideUpAnimation();
    });
    bounceAnimator_->setTranslateBlock([weak](float distance) {
        auto self = weak.lock();
        if (!self)
            return;
        // The distance grows upwards while translations are negative upwards. With a boundary of
        // -100, a distance of 40 gives -100 < -40, so the view is held at -100; at 120 the test
        // fails, the boundary is cleared and the view follows to -120. With a boundary of 0, a
        // finger 10 below the start gives 0 < 10, which keeps the view at rest instead of pushing
        // it down.
        if (self->boundaryTranslationInY_ < -distance) {
            self->translateSlidingViewByY(self->boundaryTranslationInY_);
        } else {
            self->boundaryTranslationInY_ = 0;
            self->translateSlidingViewByY(-distance);
        }
    });
    bounceAnimator_->setCanceledBlock([weak] {
        if (auto self = weak.lock()) {
            self->performGeneralCleanupForUserAction(true);
            if (auto presenting = self->presentingDelegate_.lock())
                presenting->presentingControllerDidFinishPresentation(self.get());
        }
    });
    bounceAnimator_->setCompletedBlock([weak] {
        if (auto self = weak.lock()) {
            self->finalizeGesture();
            if (auto presenting = self->presentingDelegate_.lock())
                presenting->presentingControllerDidFinishPresentation(self.get());
        }
    });
    // The animator reports to this controller, which passes the questions on to
    // presentingDelegate_ in its own name.
    bounceAnimator_->setPresentingDelegate(self());
    delegate->addGrabberViewToLockScreenViewForController(grabberView_, lockScreenView_, *this);
}

// Turning the screen off ends any slide without touching the idle timer, since no user action
// caused it. Turning it on again just makes sure the views are at rest.
void HTLockScreenSlideUpToAppController::setInScreenOffMode(bool screenOff)
{
    if (screenOff == isInScreenOffMode_)
        return;
    isInScreenOffMode_ = screenOff;
    if (screenOff)
        performGeneralCleanupForUserAction(false);
    else
        translateSlidingViewByY(0);
}

void HTLockScreenSlideUpToAppController::willAnimateRotationToInterfaceOrientationDuration(int orientation, double)
{
    _layOutForRotationToInterfaceOrientation(orientation, false);
}

void HTLockScreenSlideUpToAppController::didRotateFromInterfaceOrientation(int)
{
    _layOutForRotationToInterfaceOrientation(activeInterfaceOrientation(), true);
}

void HTLockScreenSlideUpToAppController::_layOutForRotationToInterfaceOrientation(int orientation, bool done)
{
    // Only tablets lay the corner out anew on rotation. It is called twice: before the rotation
    // with the coming orientation, then afterwards with the active one and done set.
    if (!HTDeviceIsTablet())
        return;
    // A passcode view in sight must stay fully slid up, by the height of the new orientation. With
    // screen bounds of 768 by 1024 that is 768 in landscape and 1024 in portrait. Otherwise the
    // clipping view is hidden during the turn and shown again when it is done.
    if (showingPasscodeView_) {
        const FNSize reference = mainScreenBounds().size;
        translateSlidingViewByY(-(PWInterfaceOrientationIsLandscape(orientation) ? reference.width : reference.height));
        clippingView_->setNeedsLayout();
        clippingView_->layoutIfNeeded();
    } else {
        clippingView_->setHidden(!done);
    }
    if (appDefaultImageView_)
        appDefaultImageView_->setAlpha(0);
}

bool HTLockScreenSlideUpToAppController::wantsToShowStatusBar() const
{
    // The status bar stays away while the passcode is shown, while a call takes over, and during
    // the wait for a launch, so that it does not flash up over what comes next.
    return !showingPasscodeView_ && !deactivatingForInCallService_ && !waitingToDeactivateForActivityLaunch_;
}

// MARK: - Coordinated presenting

long HTLockScreenSlideUpToAppController::coordinatedPresentingControllerIdentifier() const
{
    auto delegate = delegate_.lock();
    return delegate ? delegate->presentingControllerIdentifierForController(*this) : 0;
}

// Turns a touch into an offset from rest: on a lock screen 568 high, a touch at 500 gives -68 and
// one at the bottom edge gives 0.
double HTLockScreenSlideUpToAppController::foregroundTranslationForLocation(FNPoint location) const
{
    return location.y - height();
}

void HTLockScreenSlideUpToAppController::beginPresentationWithTouchLocation(FNPoint location, PresentationBegunHandler handler)
{
    // Preparation comes first because it sets currentlySliding_ and makes the status bar view that
    // the translation then moves. The suggestion's payload is asked for at the start of the slide,
    // which gives it the length of the slide to arrive before a launch.
    prepareForSlideUpAnimation();
    translateSlidingViewByY(foregroundTranslationForLocation(location));
    if (targetAppInfo_)
        HTAppSuggestionManager::sharedInstance()->startFetchingPayloadForAppSuggestion(targetAppInfo_);
    if (handler)
        handler();
}

void HTLockScreenSlideUpToAppController::updateTransitionWithTouchLocationVelocity(FNPoint location, FNPoint)
{
    translateSlidingViewByY(foregroundTranslationForLocation(location));
}

void HTLockScreenSlideUpToAppController::treatCurrentPositionAsBoundaryforGesture(const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    if (!gesture || !lockScreenView_ || !slidingStatusBarView_)
        return;
    // For a plain translation, the transformed point less the point is the offset now on screen,
    // for example -100. The presentation transform is used since the model may already hold an
    // animation's end value. The grabber's translate block then holds the view there until the
    // finger passes it.
    const FNPoint location = gesture->locationInView(lockScreenView_);
    const FNAffineTransform shown = slidingStatusBarView_->presentationTransform();
    boundaryTranslationInY_ = float(shown.apply(location).y - location.y);
}

void HTLockScreenSlideUpToAppController::setPresentingDelegate(const std::shared_ptr<HTPresentingDelegate>& delegate)
{
    presentingDelegate_ = delegate;
    if (bounceAnimator_)
        bounceAnimator_->setPresentingDelegate(self());
}

// An empty corner has no bounce animator, so this and the forwarding methods below offer no
// gestures and do nothing.
HTGestureSet HTLockScreenSlideUpToAppController::gestures() const
{
    return bounceAnimator_ ? bounceAnimator_->gestures() : HTGestureSet{};
}

void HTLockScreenSlideUpToAppController::cancelGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    if (bounceAnimator_)
        bounceAnimator_->cancelGestureRecognizer(gesture);
}

void HTLockScreenSlideUpToAppController::reenableGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    if (bounceAnimator_)
        bounceAnimator_->reenableGestureRecognizer(gesture);
}

HTViewSet HTLockScreenSlideUpToAppController::tapExcludedViews() const
{
    return bounceAnimator_ ? bounceAnimator_->tapExcludedViews() : HTViewSet{};
}

bool HTLockScreenSlideUpToAppController::presentingControllerGestureRecognizerShouldReceiveTouch(
    HTCoordinatedPresenting*, const std::shared_ptr<PWGestureRecognizer>& gesture, const std::shared_ptr<PWTouch>& touch)
{
    // The animator's questions are passed on with this controller as the sender, so the
    // coordinator deals with the controller and not its inner animator. Without a presenting
    // delegate, touches and gestures are refused.
    auto presenting = presentingDelegate_.lock();
    return presenting && presenting->presentingControllerGestureRecognizerShouldReceiveTouch(this, gesture, touch);
}

bool HTLockScreenSlideUpToAppController::presentingControllerGestureRecognizerShouldBegin(
    HTCoordinatedPresenting*, const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    auto presenting = presentingDelegate_.lock();
    return presenting && presenting->presentingControllerGestureRecognizerShouldBegin(this, gesture);
}

void HTLockScreenSlideUpToAppController::presentingControllerWillHandleGesture(HTCoordinatedPresenting*,
                                                                               const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    if (auto presenting = presentingDelegate_.lock())
        presenting->presentingControllerWillHandleGesture(this, gesture);
}

void HTLockScreenSlideUpToAppController::presentingControllerDidFinishPresentation(HTCoordinatedPresenting*)
{
    if (auto presenting = presentingDelegate_.lock())
        presenting->presentingControllerDidFinishPresentation(this);
}

// MARK: - Preparing

void HTLockScreenSlideUpToAppController::_clearSlidingStatusBar()
{
    if (!slidingStatusBarView_)
        return;
    // Iterates over a copy, since removeFromSuperview changes the list of subviews being walked.
    for (const auto& subview : std::vector(slidingStatusBarView_->subviews()))
        subview->removeFromSuperview();
    slidingStatusBarView_->removeFromSuperview();
    slidingStatusBarView_->removeAllAnimations();
}

void HTLockScreenSlideUpToAppController::prepareForSlideUpAnimation()
{
    // A transition already under way keeps its status bar, assertions and transaction; preparing
    // again would replace them in the middle of it.
    if (isPresentingControllerTransitioning())
        return;
    KNEmitTracePoint(kSlideTraceCode);
    _clearSlidingStatusBar();
    if (!slidingStatusBarView_)
        slidingStatusBarView_ = std::make_shared<PWView>(mainScreenBounds());
    auto application = PWApplication::sharedApplication();
    auto realBar = application ? application->statusBar() : nullptr;
    const double barHeight =
        realBar && realBar->styleRequest() && realBar->styleRequest()->isDoubleHeight() ? PWStatusBar::kDoubleHeight : PWStatusBar::kHeight;
    const FNRect barFrame = FNRect::make(0, 0, mainScreenBounds().size.width, barHeight);
    auto fakeBar = std::make_shared<HTFakeStatusBarView>(barFrame);
    if (realBar)
        fakeBar->setStyleRequest(realBar->styleRequest());
    fakeBar->layer()->setEdgeAntialiasingMask(0);
    // The transform is reset before the frame is set; otherwise the offset left by an earlier
    // slide would be worked into the new frame.
    slidingStatusBarView_->setTransform(FNAffineTransform::identity());
    slidingStatusBarView_->setFrame(barFrame);
    slidingStatusBarView_->setAlpha(1);
    slidingStatusBarView_->addSubview(fakeBar);
    if (lockScreenView_ && lockScreenView_->superview())
        lockScreenView_->superview()->insertSubviewAboveSubview(slidingStatusBarView_, lockScreenView_);

    // Hides the real status bar for as long as the lock screen is displaced. Unlike the alpha
    // assertion below, it is not released by _commonGestureCleanup: it lasts through
    // finalizeGesture until performGeneralCleanupForUserAction or the destructor.
    if (!hideStatusBarAssertion_)
        hideStatusBarAssertion_ = std::make_shared<HTAppStatusBarSettingsAssertion>(true, kSlideStatusBarLevel, className());
    if (disableStatusBarAssertion_)
        disableStatusBarAssertion_->invalidate();
    disableStatusBarAssertion_ = HTStatusBarChangeAssertion::assertionWithReason<HTDisableAppStatusBarAlphaChangesAssertion>(kAlphaFreezeReason);

    // The largest float in effect suspends the lock screen's idle timer, so the display does not
    // go dark under a resting finger. performGeneralCleanupForUserAction puts the normal duration
    // back after a user action.
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->resetLockScreenIdleTimerWithDuration(std::numeric_limits<float>::max());
    // Holds the orientation during the slide. _commonGestureCleanup ends the override with the
    // same reason, which must match.
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(true, kOrientationLockReason);

    if (lockScreenView_)
        lockScreenView_->slideUpGestureDidBegin();
    // Must be set before _requestSlideUpTransition, whose validator refuses the transition while
    // this is false.
    currentlySliding_ = true;

    // With a passcode view in place no transition is requested: the slide reveals the passcode,
    // and the application launches only after it has been accepted. The view takes its tint from
    // the lock screen each time, since that may have changed since the view was made.
    if (passcodeView_) {
        if (lockScreenView_) {
            const auto& inner = passcodeView_->passcodeView();
            inner->setCustomBackgroundColor(lockScreenView_->_effectivePasscodeTintColor());
            inner->setBackgroundAlpha(lockScreenView_->_effectivePasscodeTintAlpha());
            passcodeOverscrollView_->setBackgroundColor(lockScreenView_->_effectivePasscodeTintColor());
        }
        clippingView_->bringSubviewToFront(passcodeView_);
        return;
    }
    // An ordinary application is pictured by its own scene, which comes with the transaction. The
    // assistant gets a live view instead, and a call slides with no picture.
    if (!targetAppIsVesper_ && !targetAppIsInCallService_) {
        _requestSlideUpTransition();
        translateSlidingViewByY(0);
        return;
    }
    if (targetAppIsVesper_)
        _prepareVesperPicture();
    appBackgroundView_->setAlpha(0);
    translateSlidingViewByY(0);
}

void HTLockScreenSlideUpToAppController::_prepareVesperPicture()
{
    // Puts the assistant's live view into the clipping view as the picture for this slide. Any
    // earlier one is removed first. Without a plug-in, a parent controller or a view controller,
    // the slide goes on with no picture.
    _removeVesperViewController();
    auto assistant = HTAssistantController::sharedInstanceIfExists();
    auto plugin = assistant ? assistant->pluginController() : nullptr;
    auto delegate = delegate_.lock();
    auto parent = delegate ? delegate->viewControllerToUseAsParent() : nullptr;
    if (!plugin || !parent)
        return;
    auto context = std::make_shared<HTUIPluginActivationContext>(kVesperActivationEvent);
    context->setScreen(PWScreen::mainScreen());
    plugin->viewPartiallyRevealedWithPercentRevealed(0);
    auto viewController = plugin->viewControllerForActivationContext(context);
    if (!viewController)
        return;
    auto view = viewController->view();
    FNRect frame = view->frame();
    frame.origin = {0, 0};
    view->setFrame(frame);
    // The view is just a picture during the slide; _handOverToVesper lets it take touches once it
    // is fully revealed.
    view->setUserInteractionEnabled(false);
    _dropAppDefaultImageView(true);
    // The appearance calls bracket the containment steps: the child is added to its parent, its
    // view to the hierarchy, and then it is told that it has moved. Doing them in another order
    // would give the child its appearance callbacks at the wrong time.
    viewController->beginAppearanceTransition(true, false);
    parent->addChildViewController(viewController);
    clippingView_->addSubview(view);
    viewController->didMoveToParentViewController(parent);
    viewController->endAppearanceTransition();
    vesperViewController_ = viewController;
    appDefaultImageView_ = view;
}

void HTLockScreenSlideUpToAppController::_removeVesperViewController()
{
    vesperVisibilityObservation_ = nullptr;
    // The member is emptied before the removal calls, so a nested call during them finds nothing
    // left to remove.
    auto viewController = std::exchange(vesperViewController_, nullptr);
    if (!viewController)
        return;
    // appDefaultImageView_ may by now be another picture, so it is cleared only if it is this
    // controller's view. viewIfLoaded avoids loading a view merely to take it away.
    if (appDefaultImageView_ && appDefaultImageView_ == viewController->viewIfLoaded())
        appDefaultImageView_ = nullptr;
    viewController->willMoveToParentViewController(nullptr);
    if (auto view = viewController->viewIfLoaded())
        view->removeFromSuperview();
    viewController->removeFromParentViewController();
}

void HTLockScreenSlideUpToAppController::_requestSlideUpTransition()
{
    // Asks the workspace for the transition that accompanies the slide. Without a target
    // application there is none, and the slide moves on without a transaction.
    auto target = targetApp_;
    if (!target)
        return;
    auto weak = weakSelf();
    HTMainWorkspace::sharedInstance()->requestTransitionWithOptionsBuilderValidator(
        0,
        [target](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->setEventLabel("SlideUpToApp");
            request->modifyApplicationContext([target](HTWorkspaceApplicationTransitionContext& context) {
                context.setActivatingApplication(HTWorkspaceApplication::entityForApplication(target));
                context.setInterfaceOrientation(activeInterfaceOrientation());
            });
            if (auto alert = HTWorkspaceActiveAlert())
                request->modifyAlertContext([alert](HTWorkspaceAlertTransitionContext& context) {
                    context.setAlertToDeactivate(HTWorkspaceAlert::entityForAlert(alert));
                });
        },
        [weak](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
            auto self = weak.lock();
            // The request may be looked at after the finger has let go. A slide that is over by
            // then must not get a transaction, because nothing would ever tell it that the gesture
            // completed.
            if (!self || !self->currentlySliding_)
                return false;
            auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
            request->setTransactionProvider([weak](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request)
                                                -> std::shared_ptr<HTWorkspaceTransaction> {
                auto self = weak.lock();
                if (!self)
                    return nullptr;
                // One slide has at most one transaction. transactionDidComplete resets the
                // pointer, which is what allows the next slide to have its own.
                FN_ASSERT(!self->slideUpTransaction_.lock(), "uh-oh, we already have a _slideUpTransaction running -> %@",
                          self->slideUpTransaction_.lock());
                auto transaction = std::make_shared<HTLockScreenSlideUpToAppWorkspaceTransaction>(request);
                transaction->addObserver(self);
                self->slideUpTransaction_ = transaction;
                return transaction;
            });
            return true;
        });
}

void HTLockScreenSlideUpToAppController::transactionDidBegin(const std::shared_ptr<GWTransaction>& transaction)
{
    // Notices from a transaction other than the current slide's are ignored, here and on
    // completion.
    if (transaction != slideUpTransaction_.lock())
        return;
    appBackgroundView_->setAlpha(1);
    auto layout = std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(mainLayoutController());
    if (!layout)
        return;
    auto wrapper = layout->animationWrapperViewForLayoutStateRoleMask(layout->layoutState(),
                                                                     HTLayoutRoleMaskForRole(HTLayoutRolePrimary));
    if (!wrapper)
        return;
    // The live scene wrapper becomes the picture behind the lock screen. It leaves its usual place
    // and joins the clipping view, and transactionDidComplete invalidates it.
    setDisplayModeOfWrappers(wrapper, 1);
    _dropAppDefaultImageView(true);
    appDefaultImageView_ = wrapper;
    appDefaultImageView_->setAlpha(0.5);
    clippingView_->addSubview(appDefaultImageView_);
    // The finger may have moved before the transaction began. Applying the present offset again
    // gives the new picture its frame and replaces the starting alpha of 0.5 with the one for that
    // offset.
    translateSlidingViewByY(lockScreenView_ ? lockScreenView_->foregroundTranslationY() : 0);
}

void HTLockScreenSlideUpToAppController::transactionDidComplete(const std::shared_ptr<GWTransaction>& transaction)
{
    if (transaction != slideUpTransaction_.lock())
        return;
    // The pointer is reset before anything else, so a later clean-up does not report a finished
    // gesture to a transaction that is already done.
    transaction->removeObserver(this);
    slideUpTransaction_.reset();
    // A launch cut short (the car's home key sending the display home, say) fails the slide's
    // transaction before the lock screen went: nothing will take it away now, so the corner comes
    // back to rest rather than wait for it.
    if (waitingToDeactivateForActivityLaunch_ && (transaction->isFailed() || transaction->isInterrupted()))
        noteLaunchDidNotHappenSoon(weakSelf(), HTActivationResultNotNow);
    // Only a scene wrapper belongs to the transaction. The assistant's view fails the cast and
    // stays until its own removal.
    if (auto wrapper = std::dynamic_pointer_cast<HTSceneLayoutAnimationWrapperView>(appDefaultImageView_)) {
        wrapper->invalidate();
        _dropAppDefaultImageView(true);
    }
}

void HTLockScreenSlideUpToAppController::_dropAppDefaultImageView(bool removeFromSuperview)
{
    // With false the view is merely forgotten and stays in the hierarchy, which the hand-over to
    // the assistant relies on.
    if (appDefaultImageView_ && removeFromSuperview)
        appDefaultImageView_->removeFromSuperview();
    appDefaultImageView_ = nullptr;
}

// MARK: - Moving

void HTLockScreenSlideUpToAppController::translateSlidingViewByY(double y)
{
    // Places the views for an offset y, where 0 is rest and negative is up. Once the slide's
    // transaction has stopped running or been told that the gesture is complete, offsets are
    // ignored so they cannot disturb the launch. Clean-up therefore has to move the views back
    // before it tells the transaction.
    if (auto transaction = slideUpTransaction_.lock(); transaction && (!transaction->isRunning() || transaction->isGestureCompleted()))
        return;
    if (slidingStatusBarView_)
        slidingStatusBarView_->setTransform(FNAffineTransform::translation(0, y));
    if (lockScreenView_)
        lockScreenView_->slideForegroundVerticallyBy(y);

    // Past half the screen, at 284 of 568 points, a slide towards the camera starts it early. It
    // needs a live transaction and no passcode view, and disablingOcclusionsForTargetApp_ makes it
    // happen once per slide.
    const double screenHeight = mainScreenBounds().size.height;
    if (currentlySliding_ && -y >= screenHeight / 2 && targetApp_ && targetApp_ == HTApplicationController::sharedInstance()->cameraApplication() &&
        !passcodeView_ && !disablingOcclusionsForTargetApp_ && !slideUpTransaction_.expired())
        _preactivateCamera();

    if (appDefaultImageView_ && !passcodeView_) {
        // The picture brightens with the slide: 0.25 at rest, 0.75 halfway, and 1 from three
        // quarters up. The assistant and an early-started camera are live and shown at full
        // strength.
        const double alpha = targetAppIsVesper_ || disablingOcclusionsForTargetApp_ ? 1 : std::min(1.0, 0.25 + std::fabs(y) / screenHeight);
        appDefaultImageView_->setAlpha(alpha);
    }
    if (targetAppIsVesper_ && currentlySliding_ && screenHeight > 0)
        if (auto assistant = HTAssistantController::sharedInstanceIfExists())
            if (auto plugin = assistant->pluginController())
                plugin->viewPartiallyRevealedWithPercentRevealed(-y / screenHeight);

    const FNRect r = lockScreenBounds();
    const double w = r.size.width;
    const double h = r.size.height;
    // At y = -200 on a 320 by 568 lock screen the strip becomes (0, 368, 320, 200). The picture
    // inside it is placed at -368, so on screen it starts at 368 - 368 = 0. It thus stands still
    // while the strip's edge moves over it.
    clippingView_->setFrame(FNRect::make(r.origin.x, y + r.origin.y + h, w, -y));
    const FNRect still = FNRect::make(r.origin.x, -y - h, w, h);
    if (appDefaultImageView_)
        appDefaultImageView_->setFrame(still);
    appBackgroundView_->setFrame(still);
    if (passcodeView_) {
        const FNPoint origin = clippingView_->bounds().origin;
        // The passcode view starts at the strip's top, so unlike the picture it travels up with
        // the lock screen's edge. The overscroll view directly below it covers the gap if the
        // slide goes past the top.
        passcodeView_->setFrame(FNRect::make(origin.x, origin.y, w, h));
        passcodeOverscrollView_->setFrame(FNRect::make(origin.x, origin.y + h, w, h));
        // Blur, tint and wallpaper follow the slide from 0 to 1, but only while a passcode view is
        // coming in or in sight; otherwise clean-up moves would alter them. The height test guards
        // the division.
        if ((showingPasscodeView_ || currentlySliding_) && lockScreenView_ && h > 0) {
            const auto& inner = passcodeView_->passcodeView();
            lockScreenView_->_updateBlurAndPasscodeViewForPercentScrolled(inner, -y / h);
            if (auto delegate = delegate_.lock())
                delegate->adjustWallpaperForVerticalScrollPercentage(-y / h);
            // Read after the update above, so the overscroll view has the same strength as the
            // passcode view's background for this offset.
            passcodeOverscrollView_->setAlpha(inner->backgroundAlpha());
        }
    }
}

void HTLockScreenSlideUpToAppController::_preactivateCamera()
{
    // Launches the camera beneath the lock screen while the slide is still going on, so it is
    // running when revealed. The flag is set first because translateSlidingViewByY tests it on
    // each move.
    disablingOcclusionsForTargetApp_ = true;
    auto camera = targetApp_;
    camera->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingLaunchForegroundUnderLockScreen);
    camera->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromLockScreenBottomCorner);
    auto workspace = HTMainWorkspace::sharedInstance();
    auto request = workspace->createRequestForApplicationActivationOptions(HTWorkspaceApplication::entityForApplication(camera),
                                                                           kPreactivateRequestOptions);
    if (auto main = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request))
        main->setSource(kLockScreenCornerSource);
    request->setEventLabel("PreactivateLockscreenCamera");
    auto weak = weakSelf();
    // The launch is answered later, possibly after the slide;
    // _handleAppLaunchedUnderLockScreenWithResult checks that the scene picture is still there.
    request->applicationContext()->setResultBlock([weak](int result) {
        if (auto self = weak.lock())
            self->_handleAppLaunchedUnderLockScreenWithResult(result);
    });
    if (auto transaction = slideUpTransaction_.lock())
        transaction->launchAppUnderLockScreenWithTransaction(workspace->transactionForTransitionRequest(request));
    // Biometric matching is off from here until _commonGestureCleanup, which uses the same
    // requester to turn it back on.
    HTUIBiometricEventMonitor::sharedInstance()->setMatchingDisabledRequester(true, kBiometricRequester);
}

// MARK: - Ending

void HTLockScreenSlideUpToAppController::endTransitionWithVelocityWasCancelledCompletion(FNPoint velocity, bool cancelled,
                                                                                          Completion completion)
{
    const double translation = lockScreenView_ ? lockScreenView_->foregroundTranslationY() : 0;
    // Already at rest, so there is nothing to animate and the slide is finished directly as one
    // that went back.
    if (std::fabs(translation) <= std::numeric_limits<float>::epsilon()) {
        _finishSlideDownWithCompletion(completion);
        return;
    }
    const double threshold = HTPrototypeController::sharedInstance()->rootSettings()->lockScreenSettings()->appGrabberSlideUpVelocityThreshold();
    // The speed at release decides, not the distance. With a threshold of 300, letting go at -400
    // goes up, while -200 goes back down even from near the top. A cancelled gesture goes down
    // whatever its speed. The completion receives true for up and false for down.
    if (!cancelled && velocity.y <= -threshold) {
        _animateSlideUpWithVelocityCompletion(velocity, std::move(completion));
        return;
    }
    _animateSlideDownWithVelocityCompletion(velocity, std::move(completion));
    if (lockScreenView_)
        lockScreenView_->slideUpGestureDidCleanup();
}

void HTLockScreenSlideUpToAppController::_animateSlideUpWithVelocityCompletion(FNPoint velocity, Completion completion)
{
    // Starts from the status bar's translation, which translateSlidingViewByY keeps equal to the
    // current offset.
    const double start = slidingStatusBarView_ ? slidingStatusBarView_->transform().ty : 0;
    const double h = height();
    auto animation = std::make_shared<_PWDynamicValueAnimation>(start, velocity.y, PWDynamicAnimationUnitSizeTranslation);
    // Pulled to the top and caught there: the lock screen never swings back down into view.
    animation->setActiveValues({{-h, _PWDynamicAnimationActiveValue::Pull, 0.3}, {-h, _PWDynamicAnimationActiveValue::LowerBoundary, 0}});
    // No friction: a deceleration of 0.97 keeps 97% of the speed each step.
    animation->setFriction(0);
    animation->setDecelerationFactor(0.97);
    // Two animations writing offsets at once would fight over the views, so the earlier one is
    // stopped first.
    if (slideUpAnimation_)
        slideUpAnimation_->stop();
    slideUpAnimation_ = animation;
    auto weak = weakSelf();
    std::weak_ptr<_PWDynamicValueAnimation> weakAnimation = animation;
    animation->runWithApplierCompletion(
        [weak, h](double value, double) {
            // Values are rounded down to whole points and kept between the top and rest: with h at
            // 568, -570.3 becomes -571 and then -568, while 3.2 becomes 3 and then 0.
            if (auto self = weak.lock())
                self->translateSlidingViewByY(std::min(0.0, std::max(-h, std::floor(value))));
        },
        [weak, weakAnimation, completion] {
            auto self = weak.lock();
            if (!self)
                return;
            self->presentingControllerDidFinishPresentation(self.get());
            self->finalizeGesture();
            // finalizeGesture may have led to a newer animation, so the member is cleared only if
            // it still holds this one.
            if (weakAnimation.lock() == self->slideUpAnimation_)
                self->slideUpAnimation_ = nullptr;
            if (completion)
                completion(true);
        });
}

void HTLockScreenSlideUpToAppController::_animateSlideDownWithVelocityCompletion(FNPoint velocity, Completion completion)
{
    // Swings the lock screen back to rest. It serves both a slide let go too slowly and the
    // passcode view's cancel button, so it starts from wherever the foreground is now.
    const FNRect bounds = lockScreenView_ ? lockScreenView_->bounds() : mainScreenBounds();
    auto animator = HTNotificationCenterBounceAnimator::withReferenceBoundsSettings(bounds, bounceSettings_);
    if (slideDownBounceAnimator_)
        slideDownBounceAnimator_->stop();
    slideDownBounceAnimator_ = animator;
    const double translation = lockScreenView_ ? lockScreenView_->foregroundTranslationY() : 0;
    // The animator works with frames, so the current offset becomes the y of the starting frame
    // and the view's bounds are the target.
    const FNRect initial = FNRect::make(bounds.origin.x, bounds.origin.y + translation, bounds.size.width, bounds.size.height);
    auto weak = weakSelf();
    std::weak_ptr<HTNotificationCenterBounceAnimator> weakAnimator = animator;
    animator->beginBounceWithInitialFrameTargetFrameVelocityRemovingGravityAtMidwayStepperCompletion(
        initial, bounds, velocity, false,
        [weak](const FNRect& frame) {
            // The bounce may carry the frame past rest; a y of 6 is held at 0, since a positive
            // offset would give the clipping view a negative height.
            if (auto self = weak.lock())
                self->translateSlidingViewByY(std::min(0.0, frame.origin.y));
        },
        [weak, weakAnimator, bounds, completion](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            self->translateSlidingViewByY(bounds.origin.y);
            self->_finishSlideDownWithCompletion(completion);
            if (weakAnimator.lock() == self->slideDownBounceAnimator_)
                self->slideDownBounceAnimator_ = nullptr;
        });
}

void HTLockScreenSlideUpToAppController::_finishSlideDownWithCompletion(const Completion& completion)
{
    // The order matters: clean-up sets currentlySliding_ to false, and only then can the queued
    // updates run. Run earlier, they would find the slide still going and queue themselves again.
    presentingControllerDidFinishPresentation(this);
    performGeneralCleanupForUserAction(true);
    _executeDeferredAppUpdateBlocks();
    if (completion)
        completion(false);
}

void HTLockScreenSlideUpToAppController::presentTargetAppAnimated(bool animated)
{
    // Performs the slide without a finger. It goes through the same preparation and
    // finalizeGesture as a gesture, so a target that needs the passcode ends up showing the
    // passcode view here too.
    prepareForSlideUpAnimation();
    const double h = height();
    if (!animated) {
        translateSlidingViewByY(-h);
        finalizeGesture();
        return;
    }
    auto weak = weakSelf();
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        0.3, 0, 0,
        [weak, h] {
            if (auto self = weak.lock())
                self->translateSlidingViewByY(-h);
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->finalizeGesture();
        });
}

void HTLockScreenSlideUpToAppController::abortAnimatedTransition()
{
    // Freezes a moving slide so that a new touch can take it over. For each view the values on
    // screen are read before its animations are removed, then written to the view as they go;
    // otherwise it would jump to the animation's end value.
    if (appDefaultImageView_) {
        const FNRect frame = appDefaultImageView_->presentationFrame();
        const double alpha = appDefaultImageView_->presentationAlpha();
        auto view = appDefaultImageView_;
        ht_removeAnimationsForKeysUpdate(view, {"position", "bounds", "opacity"}, [view, frame, alpha](const std::vector<std::string>&) {
            view->setFrame(frame);
            view->setAlpha(alpha);
        });
    }
    for (const auto& view : {clippingView_, appBackgroundView_}) {
        const FNRect frame = view->presentationFrame();
        ht_removeAnimationsForKeysUpdate(view, {"position", "bounds"}, [view, frame](const std::vector<std::string>&) { view->setFrame(frame); });
    }
    if (slidingStatusBarView_) {
        auto view = slidingStatusBarView_;
        const FNAffineTransform shown = view->presentationTransform();
        ht_removeAnimationsForKeysUpdate(view, {"transform"}, [view, shown](const std::vector<std::string>&) { view->setTransform(shown); });
    }
    if (lockScreenView_)
        lockScreenView_->abortAnimatedForegroundSlide();
}

// MARK: - Clean-up

void HTLockScreenSlideUpToAppController::_commonGestureCleanup()
{
    // Undoes what prepareForSlideUpAnimation and _preactivateCamera switched on for the gesture
    // itself. Both endings of a slide call it, and calling it with no slide going on is harmless
    // to the assertion, which is dropped once.
    boundaryTranslationInY_ = 0;
    if (disableStatusBarAssertion_) {
        disableStatusBarAssertion_->invalidate();
        disableStatusBarAssertion_ = nullptr;
    }
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(false, kOrientationLockReason);
    HTUIBiometricEventMonitor::sharedInstance()->setMatchingDisabledRequester(false, kBiometricRequester);
    currentlySliding_ = false;
}

void HTLockScreenSlideUpToAppController::performGeneralCleanupForUserAction(bool userAction)
{
    // Brings the lock screen back to rest. userAction decides just one thing: whether the idle
    // timer is restarted, which is also skipped in screen-off mode.
    _commonGestureCleanup();
    _clearSlidingStatusBar();
    if (userAction && !isInScreenOffMode_)
        if (auto backlight = HTBacklightController::sharedInstanceIfExists())
            backlight->resetLockScreenIdleTimer();
    if (hideStatusBarAssertion_) {
        hideStatusBarAssertion_->invalidate();
        hideStatusBarAssertion_ = nullptr;
    }
    _cleanupFromDismissal();
    // Carries out the update that setLockScreenViewForce put off. It has to follow
    // _cleanupFromDismissal, after which the passcode view is no longer in sight and may be
    // replaced or removed.
    if (defaultImagesNeedUpdateUponPasscodeExit_) {
        defaultImagesNeedUpdateUponPasscodeExit_ = false;
        _addOrRemovePasscodeViewIfNecessary();
        _dropAppDefaultImageView(true);
    }
    _cleanupBackgroundLaunchNonsense();
}

void HTLockScreenSlideUpToAppController::_cleanupFromDismissal()
{
    // Comes before showingPasscodeView_ is cleared, so that translateSlidingViewByY still takes
    // blur, tint and wallpaper back to 0. It also comes before the transaction is told below,
    // after which offsets are ignored.
    translateSlidingViewByY(0);
    appBackgroundView_->setAlpha(0);
    if (appDefaultImageView_)
        appDefaultImageView_->removeFromSuperview();
    // A dismissal ends here whether or not the passcode view had come into sight.
    dismissingPasscodeView_ = false;
    if (showingPasscodeView_) {
        showingPasscodeView_ = false;
        if (auto delegate = delegate_.lock())
            delegate->passcodeViewDidBecomeActiveForController(false, *this);
        // The action waiting for the passcode is dropped with the passcode view, so a later unlock
        // does not open a notification the user has turned away from.
        preUIUnlockActions_ = nullptr;
        clearUnlockActionContextUnlessBlocked();
    }
    // A transaction still waiting for the gesture's outcome is told that it did not succeed, and
    // gets no launch to carry out.
    if (auto transaction = slideUpTransaction_.lock(); transaction && transaction->isRunning() && !transaction->isGestureCompleted()) {
        transaction->noteGestureCompletedSuccessfullyCleanupTransaction(false, nullptr);
        if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists())
            wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(1, 1, nullptr);
    }
}

void HTLockScreenSlideUpToAppController::_cleanupBackgroundLaunchNonsense()
{
    if (!disablingOcclusionsForTargetApp_)
        return;
    // The camera was started under the lock screen but not opened, so its scene goes back under
    // the lock and into the background. When the application is really being opened,
    // _activateAppWithAppInfoAndURLAnimated has set launchingAppFromNonOccludedState_, and the
    // scene is left running in front.
    if (!launchingAppFromNonOccludedState_ && targetApp_) {
        auto scenes = SHSceneManager::sharedInstance();
        auto scene = scenes->sceneWithIdentifier(targetApp_->mainSceneID());
        if (scene && scene->isValid() && scene->settings()) {
            auto settings = scene->settings()->copy();
            settings->removeIgnoreOcclusionReason(kOcclusionsRequester);
            settings->setUnderLock(true);
            settings->setBackgrounded(true);
            scenes->updateSceneWithSettingsTransitionContextCompletion(scene, settings, nullptr);
        }
    }
    disablingOcclusionsForTargetApp_ = false;
    launchingAppFromNonOccludedState_ = false;
}

void HTLockScreenSlideUpToAppController::deactivate()
{
    // The lock screen stood back for the call screen; whatever comes next shows it again.
    if (deactivatingForInCallService_ && lockScreenView_)
        lockScreenView_->setAlpha(1);
    // Ends the controller's whole stay on the lock screen. Unlike the clean-up after a slide, it
    // clears the unlock action context even if another controller blocks this one, and resets the
    // flags that outlast a slide.
    _cleanupFromDismissal();
    if (auto delegate = delegate_.lock())
        delegate->setUnlockActionContext(nullptr);
    _cleanupBackgroundLaunchNonsense();
    // The lock screen is closing without the suggestion having been taken, which is reported
    // before the flag is reset below.
    if (targetAppInfo_ && !appSuggestionWasInvoked_)
        HTAppSuggestionManager::sharedInstance()->noteNotActivatingForAppSuggestionFromSource(targetAppInfo_, 0);
    // After a successful passcode this flag has stayed true, so further entries were ignored up to
    // this point.
    attemptingUnlock_ = false;
    waitingToDeactivateForActivityLaunch_ = false;
    deactivatingForInCallService_ = false;
    appSuggestionWasInvoked_ = false;
    _removeVesperViewController();
}

// MARK: - Completion

void HTLockScreenSlideUpToAppController::finalizeGesture()
{
    // The slide has reached the top. With a passcode view in place, the launch is wrapped in an
    // unlock action context and waits for the unlock; without one, it starts now.
    _commonGestureCleanup();
    auto delegate = delegate_.lock();
    // For a notification behind the passcode this call also fills preUIUnlockActions_, which later
    // changes how passcodeLockViewPasscodeEntered unlocks.
    auto handOver = _handOverForSuggestion(passcodeView_ != nullptr);
    if (passcodeView_) {
        auto weak = weakSelf();
        std::function<void()> block = handOver;
        if (!block)
            block = [weak] {
                auto self = weak.lock();
                if (!self)
                    return;
                // The target is read when the block runs, after the unlock, not when the slide
                // ended.
                if (self->targetAppInfo_)
                    self->appSuggestionWasInvoked_ = true;
                self->_activateAppWithAppInfoAndURLAnimated(self->targetApp_, self->targetAppInfo_, self->targetURL_, true);
            };
        auto context = HTLockScreenActionContextFactory::sharedInstance()->lockScreenActionContextForActivityBlock(std::move(block));
        if (delegate)
            delegate->setUnlockActionContext(context);
        showingPasscodeView_ = true;
        if (delegate)
            delegate->passcodeViewDidBecomeActiveForController(true, *this);
        HTUIPasscodeLockViewBecomeFirstResponder(passcodeView_->passcodeView());
        _executeDeferredAppUpdateBlocks();
        return;
    }
    if (targetAppInfo_)
        appSuggestionWasInvoked_ = true;
    // Must be set before the launch begins, because _handleSlideUpAppLaunchDidNotHappenWithResult
    // ignores a failure unless it is set. The assistant is left out since its hand-over has its
    // own ending in _endHandOverToVesper.
    if (!targetAppIsVesper_)
        waitingToDeactivateForActivityLaunch_ = true;
    if (handOver)
        handOver();
    else
        activateTargetApp();
    // The lock screen is on its way out, so updates queued during the slide no longer matter.
    deferredAppUpdateBlocks_.clear();
}

std::function<void()> HTLockScreenSlideUpToAppController::_handOverForSuggestion(bool animated)
{
    // Picks the action for suggestions that need more than launching the target. A null result
    // means an ordinary launch, and the caller then supplies it.
    if (!targetAppInfo_)
        return nullptr;
    auto weak = weakSelf();
    if (targetAppInfo_->isNotificationSuggestion()) {
        auto open = [weak] {
            if (auto self = weak.lock())
                self->_openNotificationSuggestion();
        };
        // Behind the passcode the notification is looked for only once the passcode is taken.
        if (passcodeView_)
            preUIUnlockActions_ = open;
        return open;
    }
    if (targetAppInfo_->isOpenURLSuggestion())
        return [weak, animated] {
            if (auto self = weak.lock())
                self->_openWebPageSuggestion(animated);
        };
    if (targetAppIsVesper_)
        return [weak] {
            if (auto self = weak.lock())
                self->_handOverToVesper();
        };
    if (targetAppIsInCallService_)
        return [weak] {
            if (auto self = weak.lock())
                self->_reactivateInCallService();
        };
    return nullptr;
}

void HTLockScreenSlideUpToAppController::_openWebPageSuggestion(bool animated)
{
    auto suggestion = targetAppInfo_;
    std::optional<std::string> url;
    // Looks up the activity to find the page's address. If the suggestion has no identifier or the
    // activity cannot be found, the application still opens, just without an address.
    if (const auto identifier = suggestion ? suggestion->uniqueIdentifier() : std::nullopt) {
        std::string error;
        if (auto activity = UYUserActivity::userActivityFromUUID(*identifier, &error))
            url = activity->webpageURL();
        else
            FNLog("%s: no activity for the web page: %@", "-[HTLockScreenSlideUpToAppController finalizeGesture]", error);
    }
    // The launch is given no suggestion, so no continuation action is attached to it; the address
    // does the work. That is why the suggestion is reported as activated separately below.
    _activateAppWithAppInfoAndURLAnimated(targetApp_, nullptr, url, animated);
    appSuggestionWasInvoked_ = true;
    HTAppSuggestionManager::sharedInstance()->noteActivatingForAppSuggestionFromSource(suggestion, 0);
}

void HTLockScreenSlideUpToAppController::_handOverToVesper()
{
    auto assistant = HTAssistantController::sharedInstanceIfExists();
    if (auto plugin = assistant ? assistant->pluginController() : nullptr)
        plugin->handleViewFullyRevealed();
    PWWindow::_synchronizeDrawing();
    std::shared_ptr<UYUserActivity> activity;
    if (const auto identifier = targetAppInfo_ ? targetAppInfo_->uniqueIdentifier() : std::nullopt) {
        std::string error;
        activity = UYUserActivity::userActivityFromUUID(*identifier, &error);
        if (!activity)
            FNLog("%s: no activity to hand to the assistant: %@", "-[HTLockScreenSlideUpToAppController finalizeGesture]", error);
    }
    if (appDefaultImageView_)
        appDefaultImageView_->setUserInteractionEnabled(true);
    // Once the assistant shows (or gives up), its own window carries on from the picture.
    auto weak = weakSelf();
    // Observation starts before the activation event is sent, so that a change of visibility
    // happening during the call is not missed.
    vesperVisibilityObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTAssistantVisibilityDidChangeNotification, nullptr, FNQueue::main(), [weak](const auto&) {
            if (auto self = weak.lock())
                self->_endHandOverToVesper(true);
        });
    const bool taken = HTUIPluginManager::sharedInstance()->handleActivationEventEventSourceWithContext(
        kVesperActivationEvent, kVesperEventSource, activity ? activity->userInfo() : FNValue::dictionary({}));
    if (activity)
        activity->invalidate();
    // Refused (in a call, say), the assistant never shows: nothing would take the picture away.
    if (!taken)
        _endHandOverToVesper(false);
}

void HTLockScreenSlideUpToAppController::_endHandOverToVesper(bool shown)
{
    // The picture is forgotten first, so that the move to rest below does not change its frame or
    // alpha. It is removed later by _removeVesperViewController.
    _dropAppDefaultImageView(false);
    // A refused hand-over leaves the corner offering the assistant still, and the next slide hands
    // it over again rather than waiting for an application to come in.
    if (shown)
        targetAppIsVesper_ = false;
    translateSlidingViewByY(0);
    vesperVisibilityObservation_ = nullptr;
}

void HTLockScreenSlideUpToAppController::_reactivateInCallService()
{
    // The call screen takes over from a lock screen made invisible, and deactivate restores the
    // alpha because of this flag.
    deactivatingForInCallService_ = true;
    if (lockScreenView_)
        lockScreenView_->setAlpha(0);
    _clearSlidingStatusBar();
    const auto identifier = targetAppInfo_ ? targetAppInfo_->uniqueIdentifier() : std::nullopt;
    HTInCallAlertManager::sharedInstance()->reactivateAlertForActivityContinuationWithActivityIdentifier(identifier.value_or(""));
}

void HTLockScreenSlideUpToAppController::_openNotificationSuggestion()
{
    const auto identifier = targetAppInfo_ ? targetAppInfo_->uniqueIdentifier() : std::nullopt;
    const bool animated = passcodeView_ != nullptr;
    // Without an identifier, or an observer to look it up, the notification cannot be found and
    // its application is opened instead. The passcode assertion is released through the workspace
    // event queue rather than right here, where the launch has only been asked for.
    if (!identifier || !bulletinObserver_) {
        _activateAppWithAppInfoAndURLAnimated(targetApp_, nullptr, std::nullopt, animated);
        auto weak = weakSelf();
        SHWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
            SHWorkspaceEvent::eventWithNameHandler("clear carryover passcodeDisableAssertion", [weak] {
                if (auto self = weak.lock())
                    self->_dropCarryoverAssertion();
            }));
        return;
    }
    auto weak = weakSelf();
    // The answer may come later, so the passcode assertion taken in
    // passcodeLockViewPasscodeEntered stays held across the lookup.
    bulletinObserver_->getBulletinsForPublisherMatchIDsSectionIDWithCompletion(
        {*identifier}, targetAppInfo_->bundleIdentifier().value_or(""),
        [weak, animated](const std::vector<std::shared_ptr<POBulletin>>& bulletins) {
            if (auto self = weak.lock())
                self->_runNotificationActionOfBulletins(bulletins, animated);
        });
}

void HTLockScreenSlideUpToAppController::_runNotificationActionOfBulletins(const std::vector<std::shared_ptr<POBulletin>>& bulletins,
                                                                           bool animated)
{
    auto weak = weakSelf();
    // The action's launch may be taken on and still come to nothing (its application failing to
    // launch, say): the lock screen stays then, as for a refused launch of the corner's own.
    const auto later = [weak](bool opened) {
        if (!opened)
            noteLaunchDidNotHappenSoon(weak, HTActivationResultNotNow);
    };
    // Only the first bulletin counts. If none was found, or it offers no action, the block below
    // launches the target application.
    std::function<bool(bool)> action;
    if (!bulletins.empty())
        action = bulletins.front()->actionBlockForActionWithOriginContext(bulletins.front()->defaultAction(), kNotificationActionOrigin,
                                                                          nullptr, later);
    auto open = [weak, action, animated] {
        auto self = weak.lock();
        if (!self)
            return;
        if (!action) {
            self->_activateAppWithAppInfoAndURLAnimated(self->targetApp_, nullptr, std::nullopt, animated);
            return;
        }
        const bool ran = action(false);
        const auto transaction = self->slideUpTransaction_.lock();
        // The action does its own launching, so the slide's transaction is told of success with no
        // launch to run.
        if (transaction && transaction->isRunning() && !transaction->isGestureCompleted())
            transaction->noteGestureCompletedSuccessfullyCleanupTransaction(true, nullptr);
        // An action that opened nothing (its target restricted, say) leaves the lock screen where
        // it was, as a refused launch of the corner's own does.
        if (!ran)
            self->_handleSlideUpAppLaunchDidNotHappenWithResult(HTActivationResultNotNow);
    };
    // Without a passcode view there is nothing to unlock and the action runs at once.
    if (!passcodeView_) {
        open();
        return;
    }
    // The passcode was taken: the notification's action is what the user interface's unlock runs.
    auto context = HTLockScreenActionContextFactory::sharedInstance()->lockScreenActionContextForActivityBlock(std::move(open));
    if (auto delegate = delegate_.lock())
        delegate->setUnlockActionContext(context);
    // The passcode was accepted earlier with the interface still locked. The context must be set
    // before this call, which finishes the unlock; the assertion that covered the time between is
    // then released.
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(kNotificationUnlockSource, FNValue());
    _dropCarryoverAssertion();
}

void HTLockScreenSlideUpToAppController::activateTargetApp()
{
    _activateAppWithAppInfoAndURLAnimated(targetApp_, targetAppInfo_, targetURL_, false);
}

void HTLockScreenSlideUpToAppController::_activateAppWithAppInfoAndURLAnimated(const std::shared_ptr<HTApplication>& application,
                                                                               const std::shared_ptr<HTBestAppSuggestion>& suggestion,
                                                                               const std::optional<std::string>& url, bool animated)
{
    // Remembered before the launch, so that clean-up does not send an early-started camera back
    // under the lock.
    launchingAppFromNonOccludedState_ = disablingOcclusionsForTargetApp_;
    _clearSlidingStatusBar();
    if (auto delegate = delegate_.lock())
        delegate->prepareForSlideUpAppLaunchAnimated(animated);
    if (application) {
        // The setting is the reverse of the argument: animated launches store No for NoAnimate.
        application->setFlagForActivationSetting(animated ? GWSettingFlagNo : GWSettingFlagYes, HTActivationSettingNoAnimate);
        application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromLockScreenBottomCorner);
        if (url)
            application->setObjectForActivationSetting(FNValue(*url), HTActivationSettingUrl);
    }
    std::vector<std::shared_ptr<PWAction>> actions;
    // A suggestion with an identifier also brings along its activity, so that the application can
    // continue it.
    if (suggestion && suggestion->uniqueIdentifier())
        actions.push_back(std::make_shared<HTActivityContinuationAction>(suggestion->uniqueIdentifier(), suggestion->activityType(),
                                                                         suggestion, 0));
    // Only the lock screen going away ends the wait for the launch; a launch that does not
    // happen must end it too.
    auto weak = weakSelf();
    const auto result = [weak](int code) {
        if (code != HTActivationResultSuccess)
            noteLaunchDidNotHappenSoon(weak, code);
    };
    // Behind the passcode no transaction was requested, so the application is launched directly.
    // With one still waiting, the launch is handed to it and it finishes the slide. If its gesture
    // was already completed, nothing more is launched.
    const auto transaction = slideUpTransaction_.lock();
    if (!transaction) {
        HTWorkspaceActivateApplicationWithActions(application, actions, result);
    } else if (!transaction->isGestureCompleted()) {
        auto workspace = HTMainWorkspace::sharedInstance();
        auto entity = HTWorkspaceApplication::entityForApplicationActions(application, actions);
        // The launch under the lock screen may still be under way and its setting not yet spent;
        // this activation takes the lock screen away.
        entity->setFlagForActivationSetting(GWSettingFlagNotSet, HTActivationSettingLaunchForegroundUnderLockScreen);
        auto request = workspace->createRequestForApplicationActivationOptions(
            entity, disablingOcclusionsForTargetApp_ ? unsigned(HTWorkspaceRequestOptionAnimationDisabled) : 0u);
        request->modifyApplicationContext([&result](HTWorkspaceApplicationTransitionContext& context) {
            context.setInterfaceOrientation(activeInterfaceOrientation());
            context.setResultBlock(result);
        });
        auto launch = workspace->transactionForTransitionRequestDeactivatingAlerts(request);
        transaction->noteGestureCompletedSuccessfullyCleanupTransaction(true, launch);
    }
    HTAppSuggestionManager::sharedInstance()->noteActivatingForAppSuggestionFromSource(suggestion, 0);
}

void HTLockScreenSlideUpToAppController::_handleSlideUpAppLaunchDidNotHappenWithResult(int result)
{
    // A failed launch can be reported by the result block, by the transaction and by a
    // notification's action. The first report clears the flag, and the later ones end here.
    if (!waitingToDeactivateForActivityLaunch_)
        return;
    FNLog("The launch from the lock screen's corner did not happen (result %d); the lock screen stays", result);
    // Cleared before the queued updates run, because setLockScreenViewForce drops calls made while
    // it is set.
    waitingToDeactivateForActivityLaunch_ = false;
    if (auto delegate = delegate_.lock())
        delegate->slideUpAppLaunchDidNotHappen();
    performGeneralCleanupForUserAction(false);
    _executeDeferredAppUpdateBlocks();
}

void HTLockScreenSlideUpToAppController::_handleAppLaunchedUnderLockScreenWithResult(int result)
{
    // A failed launch, or a picture that is gone by now, leaves things as they are.
    if (result != HTActivationResultSuccess || !std::dynamic_pointer_cast<HTSceneLayoutAnimationWrapperView>(appDefaultImageView_))
        return;
    setDisplayModeOfWrappers(appDefaultImageView_, 4);
    appBackgroundView_->setAlpha(0);
}

// MARK: - Passcode view

void HTLockScreenSlideUpToAppController::_addOrRemovePasscodeViewIfNecessary()
{
    // Decides from the target and the lock state whether a slide reveals a passcode view, and adds
    // or removes it to match. It is called when the view or the lock state changes, never during a
    // slide.
    auto lock = HTDeviceLockController::sharedController();
    bool needed = targetApp_ && targetApp_->_appInfo() && targetApp_->_appInfo()->requiresPasscodeIfLaunchedBeforeFirstUnlock() &&
                  !lock->deviceHasBeenPasscodeUnlockedOnceSinceBoot();
    if (targetAppIsVesper_ || targetAppIsInCallService_ || !targetApp_)
        needed = false;
    else if (lock->isPasscodeLocked())
        needed = needed || !HTWorkspaceIsApplicationAllowedWhileLocked(targetApp_);
    else
        needed = false;
    if (needed) {
        // An existing view is kept, together with whatever has been typed into it.
        if (passcodeView_)
            return;
        // Made with an empty frame; translateSlidingViewByY gives it and the overscroll view their
        // places.
        passcodeView_ = HTUIPasscodeViewWithLockScreenStyle::withFrameIncludeBlurPasscodeViewGenerator(
            FNRect{}, false, [] { return HTUIPasscodeLockViewFactory::passcodeLockViewForUsersCurrentStyle(); });
        const auto& inner = passcodeView_->passcodeView();
        inner->setDelegate(self());
        // A cancel slides the lock screen back; the emergency dialer is the lock page's own.
        inner->setShowsCancelButton(true);
        inner->setShowsEmergencyCallButton(false);
        passcodeOverscrollView_ = std::make_shared<PWView>(FNRect{});
        clippingView_->addSubview(passcodeView_);
        clippingView_->addSubview(passcodeOverscrollView_);
        clippingView_->layoutIfNeeded();
        return;
    }
    if (passcodeView_)
        passcodeView_->removeFromSuperview();
    if (passcodeOverscrollView_)
        passcodeOverscrollView_->removeFromSuperview();
    passcodeView_ = nullptr;
    passcodeOverscrollView_ = nullptr;
}

void HTLockScreenSlideUpToAppController::_passcodeLockStateChanged()
{
    // An unlock attempt changes the lock state itself. Removing the passcode view then would
    // mislead the code that runs after the unlock, which tests passcodeView_ to choose its path.
    if (currentlySliding_ || attemptingUnlock_)
        return;
    _addOrRemovePasscodeViewIfNecessary();
    _dropAppDefaultImageView(true);
}

void HTLockScreenSlideUpToAppController::_deviceBlockedStateChanged()
{
    // Only a passcode view in sight (or being slid into it) is taken away; one merely made ready
    // for the next slide stays, and no dismissal is left pending for that slide to trip over.
    if (passcodeView_ && (showingPasscodeView_ || currentlySliding_) && HTDeviceLockController::sharedController()->isBlocked())
        passcodeLockViewCancelButtonPressed(passcodeView_->passcodeView());
}

void HTLockScreenSlideUpToAppController::passcodeLockViewPasscodeDidChange(const std::shared_ptr<HTUIPasscodeLockView>& view)
{
    // Typing counts as activity and extends the time before the display goes dark.
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->resetLockScreenIdleTimerWithDuration(kPasscodeIdleTimerDuration);
    if (view)
        HTPasscodeEntryNoteTextChanged(*view);
}

void HTLockScreenSlideUpToAppController::_dropCarryoverAssertion()
{
    if (passcodeDisableAssertionForCarryoverUnlock_)
        passcodeDisableAssertionForCarryoverUnlock_->invalidate();
    passcodeDisableAssertionForCarryoverUnlock_ = nullptr;
}

void HTLockScreenSlideUpToAppController::passcodeLockViewPasscodeEntered(const std::shared_ptr<HTUIPasscodeLockView>& view)
{
    // One attempt at a time: a second entry is ignored until the first has failed or the
    // controller is deactivated.
    if (attemptingUnlock_ || !view)
        return;
    attemptingUnlock_ = true;
    // The passcode is copied now, since the view may be reset or gone by the time the delayed
    // block runs.
    const auto passcode = view->passcode();
    auto weak = weakSelf();
    std::weak_ptr<HTUIPasscodeLockView> weakView = view;
    FNQueue::main()->asyncAfter(HTPasscodeEntrySubmissions::kSubmissionDelay, [weak, weakView, passcode] {
        auto self = weak.lock();
        auto view = weakView.lock();
        if (!self)
            return;
        // Taken before the attempt, so it is already in force when the unlock succeeds and can
        // cover the time until a notification's action has run.
        self->passcodeDisableAssertionForCarryoverUnlock_ = std::make_shared<HTPasscodeLockDisableAssertion>(kCarryoverAssertionIdentifier, 2);
        // With a notification waiting, the passcode is accepted but the interface stays locked.
        // The waiting action then finds its bulletin and finishes the unlock itself in
        // _runNotificationActionOfBulletins.
        const bool finishUIUnlock = !self->preUIUnlockActions_;
        const bool unlocked = HTLockScreenManager::sharedInstance()->_attemptUnlockWithPasscodeFinishUIUnlock(passcode, finishUIUnlock);
        if (unlocked) {
            if (view)
                view->reset();
            // The action is moved out and the member emptied before it runs, so it cannot be run a
            // second time. It is now responsible for releasing the assertion; with no action, that
            // happens here.
            if (auto actions = std::move(self->preUIUnlockActions_)) {
                self->preUIUnlockActions_ = nullptr;
                actions();
            } else {
                self->_dropCarryoverAssertion();
            }
            return;
        }
        if (view)
            view->resetForFailedPasscode();
        // Only a failure allows another entry. After success the flag stays set until deactivate.
        self->attemptingUnlock_ = false;
        self->_dropCarryoverAssertion();
    });
}

void HTLockScreenSlideUpToAppController::passcodeLockViewCancelButtonPressed(const std::shared_ptr<HTUIPasscodeLockView>&)
{
    // Stays set during the slide back and is cleared by _cleanupFromDismissal, which the slide
    // reaches when it comes to rest.
    dismissingPasscodeView_ = true;
    _animateSlideDownWithVelocityCompletion({0, kCancelVelocity}, nullptr);
}
