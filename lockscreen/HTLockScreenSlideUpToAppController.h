#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "groundwork/GWTransactionObserver.h"
#include "hearthuiservices/HTUIPasscodeLockView.h"
#include "lockscreen/HTCoordinatedPresenting.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNNotificationObservation;
class HTAppStatusBarSettingsAssertion;
class HTApplication;
class HTBestAppSuggestion;
class HTBounceSettings;
class HTDisableAppStatusBarAlphaChangesAssertion;
class HTLockScreenActionContext;
class HTLockScreenBounceAnimator;
class HTLockScreenSlideUpToAppController;
class HTLockScreenSlideUpToAppWorkspaceTransaction;
class HTLockScreenView;
class HTNotificationCenterBounceAnimator;
class HTPasscodeLockDisableAssertion;
class HTSlideUpAppGrabberView;
class HTUIPasscodeViewWithLockScreenStyle;
class PWImage;
class POBulletin;
class POObserver;
class PWView;
class PWViewController;
class _PWDynamicValueAnimation;

// What a slide-up controller asks of the lock screen that owns it.
class HTLockScreenSlideUpToAppControllerDelegate {
public:
    virtual ~HTLockScreenSlideUpToAppControllerDelegate() = default;
    virtual void prepareForSlideUpAppLaunchAnimated(bool animated) = 0;
    // The launch prepared for did not happen: the lock screen stays, as it was before.
    virtual void slideUpAppLaunchDidNotHappen() {}
    virtual long presentingControllerIdentifierForController(const HTLockScreenSlideUpToAppController& controller) = 0;
    virtual void addGrabberViewToLockScreenViewForController(const std::shared_ptr<HTSlideUpAppGrabberView>& grabber,
                                                             const std::shared_ptr<HTLockScreenView>& view,
                                                             const HTLockScreenSlideUpToAppController& controller) = 0;
    virtual std::shared_ptr<HTSlideUpAppGrabberView> grabberViewInLockScreenViewForController(
        const std::shared_ptr<HTLockScreenView>& view, const HTLockScreenSlideUpToAppController& controller) = 0;
    virtual void adjustWallpaperForVerticalScrollPercentage(double percentage) = 0;
    virtual bool controllerShouldUseAdditionalTopPadding(const HTLockScreenSlideUpToAppController& controller) = 0;
    virtual bool controllerShouldInvertVerticalPadding(const HTLockScreenSlideUpToAppController& controller) = 0;
    virtual bool isAnotherSlideUpControllerBlockingController(const HTLockScreenSlideUpToAppController& controller) = 0;
    virtual void setUnlockActionContext(const std::shared_ptr<HTLockScreenActionContext>& context) = 0;
    virtual void passcodeViewDidBecomeActiveForController(bool active, const HTLockScreenSlideUpToAppController& controller) = 0;
    // The parent of the voice assistant's view while it is slid into sight.
    virtual std::shared_ptr<PWViewController> viewControllerToUseAsParent() = 0;
    virtual bool lockScreenIsActive() = 0;
};

// One corner grabber of the lock screen: dragging it up slides the lock screen's foreground and a
// fake status bar away while a clip growing from the bottom edge reveals the target application's
// picture (or a passcode view when the device must be unlocked first); a fast enough release
// upwards opens the target, anything else slides back. Each slide runs one workspace transaction.
// Observes the passcode lock and block state (the passcode view) and its slide's transaction.
// Main thread.
class HTLockScreenSlideUpToAppController : public FNObject,
                                           public HTCoordinatedPresenting,
                                           public HTPresentingDelegate,
                                           public HTUIPasscodeLockViewDelegate,
                                           public GWTransactionObserver {
public:
    // Trace code marking the start of each slide.
    static constexpr unsigned kSlideTraceCode = 730071840;
    static constexpr const char* kOrientationLockReason = "HTLockScreenSlideUpGesture";
    static constexpr const char* kBiometricRequester = "HTLockScreenSlideUpCamera";
    static constexpr double kCancelVelocity = 3000;

    // Use make: the controller observes as a shared object.
    HTLockScreenSlideUpToAppController();
    ~HTLockScreenSlideUpToAppController() override;
    static std::shared_ptr<HTLockScreenSlideUpToAppController> make();

    // Configuration.
    void setTargetAppWithAppSuggestion(const std::shared_ptr<HTApplication>& application,
                                       const std::shared_ptr<HTBestAppSuggestion>& suggestion);
    const std::shared_ptr<HTApplication>& targetApp() const { return targetApp_; }
    const std::shared_ptr<HTBestAppSuggestion>& targetAppInfo() const { return targetAppInfo_; }
    void setTargetURL(std::optional<std::string> url) { targetURL_ = std::move(url); }
    const std::optional<std::string>& targetURL() const { return targetURL_; }
    void setGrabberViewImage(const std::shared_ptr<PWImage>& image);
    void setLockScreenViewForce(const std::shared_ptr<HTLockScreenView>& view, bool force);
    const std::shared_ptr<HTLockScreenView>& lockScreenView() const { return lockScreenView_; }
    void setInScreenOffMode(bool screenOff);
    void activate() {}
    void deactivate();
    // A tablet turning keeps a shown passcode view filling the screen; otherwise the reveal area
    // is hidden while it turns.
    void willRotateToInterfaceOrientationDuration(int, double) {}
    void willAnimateRotationToInterfaceOrientationDuration(int orientation, double duration);
    void didRotateFromInterfaceOrientation(int fromOrientation);
    void presentTargetAppAnimated(bool animated);
    void activateTargetApp();

    bool wantsToShowStatusBar() const;
    bool hasActiveUnlockActionContext() const { return showingPasscodeView_; }
    bool isShowingPasscodeView() const { return showingPasscodeView_ && !dismissingPasscodeView_; }
    bool isCurrentlySliding() const { return currentlySliding_; }
    bool isWaitingToDeactivateForActivityLaunch() const { return waitingToDeactivateForActivityLaunch_; }
    const std::shared_ptr<HTLockScreenBounceAnimator>& bounceAnimator() const { return bounceAnimator_; }
    std::shared_ptr<HTLockScreenSlideUpToAppControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTLockScreenSlideUpToAppControllerDelegate>& delegate) { delegate_ = delegate; }

    // The parts of the reveal, for the owner and for pictures.
    const std::shared_ptr<PWView>& clippingView() const { return clippingView_; }
    const std::shared_ptr<PWView>& appDefaultImageView() const { return appDefaultImageView_; }
    const std::shared_ptr<HTUIPasscodeViewWithLockScreenStyle>& passcodeView() const { return passcodeView_; }
    const std::shared_ptr<PWView>& slidingStatusBarView() const { return slidingStatusBarView_; }
    std::shared_ptr<HTLockScreenSlideUpToAppWorkspaceTransaction> slideUpTransaction() const { return slideUpTransaction_.lock(); }
    bool isDisablingOcclusionsForTargetApp() const { return disablingOcclusionsForTargetApp_; }

    // Slide steps.
    void prepareForSlideUpAnimation();
    void translateSlidingViewByY(double y);
    void finalizeGesture();
    void performGeneralCleanupForUserAction(bool userAction);
    void _addOrRemovePasscodeViewIfNecessary();
    void _handleAppLaunchedUnderLockScreenWithResult(int result);
    // A launch the slide started was refused or failed: the lock screen stays, so the corner
    // comes back to rest instead of waiting for it to go.
    void _handleSlideUpAppLaunchDidNotHappenWithResult(int result);
    // The suggestion's notification, found among the bulletins of its section, is opened by its
    // default action (behind the passcode when one is asked).
    void _openNotificationSuggestion();
    void _activateAppWithAppInfoAndURLAnimated(const std::shared_ptr<HTApplication>& application,
                                               const std::shared_ptr<HTBestAppSuggestion>& suggestion,
                                               const std::optional<std::string>& url, bool animated);

    // HTCoordinatedPresenting
    long coordinatedPresentingControllerIdentifier() const override;
    unsigned hintEdge() const override { return HTRectEdgeBottom; }
    double hintDisplacement() const override { return -30; }
    bool isPresentingControllerTransitioning() const override { return disableStatusBarAssertion_ != nullptr; }
    void beginPresentationWithTouchLocation(FNPoint location, PresentationBegunHandler handler) override;
    void updateTransitionWithTouchLocationVelocity(FNPoint location, FNPoint velocity) override;
    void endTransitionWithVelocityWasCancelledCompletion(FNPoint velocity, bool cancelled, Completion completion) override;
    void abortAnimatedTransition() override;
    void treatCurrentPositionAsBoundaryforGesture(const std::shared_ptr<PWGestureRecognizer>& gesture) override;
    bool supportsRegistration() const override { return true; }
    std::shared_ptr<HTPresentingDelegate> presentingDelegate() const override { return presentingDelegate_.lock(); }
    void setPresentingDelegate(const std::shared_ptr<HTPresentingDelegate>& delegate) override;
    HTGestureSet gestures() const override;
    void cancelGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& gesture) override;
    void reenableGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& gesture) override;
    HTViewSet tapExcludedViews() const override;

    // HTPresentingDelegate: the bounce animator's questions, passed on as this controller's.
    bool presentingControllerGestureRecognizerShouldReceiveTouch(HTCoordinatedPresenting* controller,
                                                                 const std::shared_ptr<PWGestureRecognizer>& gesture,
                                                                 const std::shared_ptr<PWTouch>& touch) override;
    bool presentingControllerGestureRecognizerShouldBegin(HTCoordinatedPresenting* controller,
                                                          const std::shared_ptr<PWGestureRecognizer>& gesture) override;
    void presentingControllerWillHandleGesture(HTCoordinatedPresenting* controller,
                                               const std::shared_ptr<PWGestureRecognizer>& gesture) override;
    void presentingControllerDidFinishPresentation(HTCoordinatedPresenting* controller) override;

    // HTUIPasscodeLockViewDelegate
    void passcodeLockViewPasscodeDidChange(const std::shared_ptr<HTUIPasscodeLockView>& view) override;
    void passcodeLockViewPasscodeEntered(const std::shared_ptr<HTUIPasscodeLockView>& view) override;
    void passcodeLockViewCancelButtonPressed(const std::shared_ptr<HTUIPasscodeLockView>& view) override;

    // GWTransactionObserver
    void transactionDidBegin(const std::shared_ptr<GWTransaction>& transaction) override;
    void transactionDidComplete(const std::shared_ptr<GWTransaction>& transaction) override;

private:
    std::shared_ptr<HTLockScreenSlideUpToAppController> self();
    std::weak_ptr<HTLockScreenSlideUpToAppController> weakSelf();
    double height() const;
    FNRect lockScreenBounds() const;
    bool blockedByOtherController() const;
    void clearUnlockActionContextUnlessBlocked();
    void defer(std::function<void()> block);
    void _executeDeferredAppUpdateBlocks();
    void _rebuildGrabber();
    void _layOutForRotationToInterfaceOrientation(int orientation, bool done);
    void _clearSlidingStatusBar();
    void _requestSlideUpTransition();
    void _preactivateCamera();
    void _animateSlideUpWithVelocityCompletion(FNPoint velocity, Completion completion);
    void _animateSlideDownWithVelocityCompletion(FNPoint velocity, Completion completion);
    void _finishSlideDownWithCompletion(const Completion& completion);
    void _commonGestureCleanup();
    void _cleanupFromDismissal();
    void _cleanupBackgroundLaunchNonsense();
    void _dropAppDefaultImageView(bool removeFromSuperview);
    void _passcodeLockStateChanged();
    void _deviceBlockedStateChanged();
    void _dropCarryoverAssertion();
    // The hand-over a suggestion asks for at the end of a slide (none without one).
    std::function<void()> _handOverForSuggestion(bool animated);
    void _openWebPageSuggestion(bool animated);
    void _handOverToVesper();
    // The assistant took over from the picture, or refused to: the lock screen comes back to rest.
    void _endHandOverToVesper(bool shown);
    void _reactivateInCallService();
    void _runNotificationActionOfBulletins(const std::vector<std::shared_ptr<POBulletin>>& bulletins, bool animated);
    void _prepareVesperPicture();
    void _removeVesperViewController();
    double foregroundTranslationForLocation(FNPoint location) const;

    std::weak_ptr<HTLockScreenSlideUpToAppControllerDelegate> delegate_;
    // The hint manager that registered the controller, which holds it while it presents.
    std::weak_ptr<HTPresentingDelegate> presentingDelegate_;
    std::shared_ptr<HTLockScreenView> lockScreenView_;
    std::shared_ptr<HTLockScreenBounceAnimator> bounceAnimator_;
    std::shared_ptr<HTBounceSettings> bounceSettings_;
    std::shared_ptr<HTApplication> targetApp_;
    std::shared_ptr<HTBestAppSuggestion> targetAppInfo_;
    bool targetAppIsVesper_ = false;
    bool targetAppIsInCallService_ = false;
    std::optional<std::string> targetURL_;
    std::shared_ptr<PWImage> grabberImage_;
    std::shared_ptr<HTSlideUpAppGrabberView> grabberView_;
    bool appSuggestionWasInvoked_ = false;
    bool currentlySliding_ = false;
    bool isInScreenOffMode_ = false;
    std::shared_ptr<PWView> slidingStatusBarView_;
    std::shared_ptr<PWView> clippingView_;
    std::shared_ptr<PWView> appBackgroundView_;
    std::shared_ptr<PWView> appDefaultImageView_;
    std::shared_ptr<HTUIPasscodeViewWithLockScreenStyle> passcodeView_;
    std::shared_ptr<PWView> passcodeOverscrollView_;
    bool showingPasscodeView_ = false;
    bool dismissingPasscodeView_ = false;
    bool attemptingUnlock_ = false;
    bool defaultImagesNeedUpdateUponPasscodeExit_ = false;
    std::function<void()> preUIUnlockActions_;
    std::shared_ptr<HTPasscodeLockDisableAssertion> passcodeDisableAssertionForCarryoverUnlock_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
    std::shared_ptr<HTDisableAppStatusBarAlphaChangesAssertion> disableStatusBarAssertion_;
    std::vector<std::function<void()>> deferredAppUpdateBlocks_;
    bool executingDeferredAppUpdateBlocks_ = false;
    bool waitingToDeactivateForActivityLaunch_ = false;
    bool deactivatingForInCallService_ = false;
    // The workspace runs the slide's transaction and holds it; the transaction holds the lock
    // screen through its request, so holding it here too would keep both past an ended shell.
    std::weak_ptr<HTLockScreenSlideUpToAppWorkspaceTransaction> slideUpTransaction_;
    bool disablingOcclusionsForTargetApp_ = false;
    bool launchingAppFromNonOccludedState_ = false;
    float boundaryTranslationInY_ = 0;
    std::shared_ptr<HTNotificationCenterBounceAnimator> slideDownBounceAnimator_;
    std::shared_ptr<_PWDynamicValueAnimation> slideUpAnimation_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::shared_ptr<POObserver> bulletinObserver_;
    // The assistant's view controller under the picture, kept until the next slide or the end.
    std::shared_ptr<PWViewController> vesperViewController_;
    std::shared_ptr<FNNotificationObservation> vesperVisibilityObservation_;
};
