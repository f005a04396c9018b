#pragma once

#include "alerts/HTAlert.h"
#include "assistant/HTAssistantController.h"
#include "bulletins/HTBannerContainerViewController.h"
#include "bulletins/HTBannerDismissSystemGestureRecognizer.h"
#include "bulletins/HTBannerGestureHandler.h"
#include "bulletins/HTBulletinWindowController.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"
#include "hearthui/HTUIBannerTargetManager.h"
#include "toolkit/PWGestureRecognizer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FNNotificationObservation;
class FNTimer;
class HTLockScreenActionContext;
class HTUIBannerContext;
class HTUIBannerItem;
class PWPanGestureRecognizer;

// Why a banner goes away: 1 explicit (the user, a full-screen transition, a modal banner taking
// its place), 2 the device locked or dimmed, 3 time-out (the default), 4 its source withdrew it,
// 6 the notification centre came over it.
enum HTBannerDismissReason : int {
    HTBannerDismissReasonUnknown = 0,
    HTBannerDismissReasonLaunchedFromBanner = 1,
    HTBannerDismissReasonLock = 2,
    HTBannerDismissReasonTransition = 3,
    HTBannerDismissReasonTimeout = 3,
    HTBannerDismissReasonSourceWithdrew = 4,
    HTBannerDismissReasonNotificationCenter = 6,
};

// The banner target of the main screen: at most one banner at a time at the top of the bulletin
// window, taken from its sources when nothing holds banners back (suppression, the one-second
// delay after suppression ends, the replace delay, a sound, a sticky banner, a busy window, a
// running presentation), replaced by the next one no sooner than 2.375 s after it came and gone
// by itself after 6.375 s. Sticky banners taken away by a lock come back first. While the voice
// assistant is on the main screen only banners that may show over it appear, and nothing
// suppresses them; one that may not, or that would stand turned over it, goes as the assistant
// comes. Main thread only.
class HTBannerController : public FNObject,
                           public HTUIBannerTargetImplementation,
                           public HTBulletinWindowClient,
                           public HTBulletinBusyClient,
                           public HTAlertObserver,
                           public HTAssistantObserver,
                           public HTBannerContextViewControllerDelegate,
                           public HTBannerGestureHandlerDelegate,
                           public HTBannerDismissSystemGestureRecognizerDelegate {
public:
    static constexpr double kBannerAnimationDuration = 0.375;
    static constexpr double kReplaceInterval = 2.0 + kBannerAnimationDuration;
    static constexpr double kDismissInterval = 6.0 + kBannerAnimationDuration;
    static constexpr double kEnableDelay = 1.0;

    static std::shared_ptr<HTBannerController> sharedInstance();
    static std::shared_ptr<HTBannerController> sharedInstanceIfExists();

    bool isShowingBanner() const { return bannerViewController_ != nullptr; }
    bool isShowingModalBanner() const override;
    bool isShowingModalBannerWithKeyboard() const;
    bool isTransitioningBanner() const { return transitionCount_ != 0; }
    bool isTrackingDismissGesture() const { return activeGestureType_ != 0; }
    const std::shared_ptr<HTBannerContainerViewController>& bannerViewController() const { return bannerViewController_; }

    void dismissBannerWithAnimationReason(bool animated, int reason);
    void dismissBannerWithAnimationReasonForceEvenIfBusy(bool animated, int reason, bool force);
    void dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(bool animated, int reason, bool force,
                                                                   std::function<void()> completion);
    // How opaque the banner is drawn; a transition into applications shows it fully again.
    double bannerAlpha() const { return bannerAlpha_; }
    void setBannerAlpha(double alpha);
    double currentBannerHeight() const;
    double bannerHeight() const override { return isShowingBanner() ? currentBannerHeight() : 0; }
    // The handler of the gesture under way or of the last one, while its banner is up.
    const std::shared_ptr<HTBannerGestureHandler>& gestureHandler() const { return gestureHandler_; }

    // The action to run once the device unlocks, when a banner's action that opens its
    // application was chosen over the locked screen.
    const std::shared_ptr<HTLockScreenActionContext>& lockScreenActionContext() const { return lockScreenActionContext_; }
    void setLockScreenActionContext(const std::shared_ptr<HTLockScreenActionContext>& context) { lockScreenActionContext_ = context; }
    void invalidateLockScreenActionContext() { lockScreenActionContext_ = nullptr; }

    const std::shared_ptr<HTAlert>& topAlert() const { return topAlert_; }
    void setTopAlert(const std::shared_ptr<HTAlert>& alert);

    // HTUIBannerTargetBase
    void registerSource(const std::shared_ptr<HTUIBannerSource>& source) override;
    void unregisterSource(const std::shared_ptr<HTUIBannerSource>& source) override;
    void signalSource(const std::shared_ptr<HTUIBannerSource>& source) override;
    void modallyPresentBannerWithContext(const std::shared_ptr<HTUIBannerContext>& context) override;
    std::shared_ptr<HTUIBannerContext> currentBannerContextForSource(const std::shared_ptr<HTUIBannerSource>& source) override;
    void dismissCurrentBannerContextForSource(const std::shared_ptr<HTUIBannerSource>& source) override;
    void cacheBannerForContextWithCompletion(const std::shared_ptr<HTUIBannerContext>& context,
                                             std::function<void()> completion) override;
    void removeCachedBannerForContext(const std::shared_ptr<HTUIBannerContext>& context) override;
    const void* bannerTargetIdentifier() const override { return this; }
    int bannerTargetIdiom() const override { return 0; }

    // HTBulletinBusyClient
    void bulletinWindowStoppedBeingBusy() override;
    // HTAlertObserver
    void alertBannerSuppressionChanged(HTAlert& alert) override;
    // HTAssistantObserver (the main screen's view only)
    void assistantViewWillAppear(HTAssistantController&, int viewType) override;
    void assistantViewDidAppear(HTAssistantController&, int viewType) override;
    void assistantViewWillDisappear(HTAssistantController&, int viewType) override;
    void assistantViewDidDisappear(HTAssistantController&, int viewType) override;
    // The assistant is fully on the main screen.
    bool isAssistantVisible() const { return assistantVisible_; }
    // HTBannerContextViewControllerDelegate
    void bannerViewControllerDidRequestDismissal(const std::shared_ptr<PWViewController>&) override;
    void bannerViewControllerDidPullDown(const std::shared_ptr<PWViewController>&) override;
    void bannerViewControllerDidRequestSticky(const std::shared_ptr<PWViewController>& controller, bool sticky) override;
    void bannerViewControllerWillSelectActionWithContext(const std::shared_ptr<PWViewController>& controller,
                                                         const std::shared_ptr<HTUIBannerAction>& action,
                                                         const std::shared_ptr<FNObject>& actionContext) override;
    void bannerViewControllerDidSelectAction(const std::shared_ptr<PWViewController>&) override;
    void bannerViewControllerDidReceiveRaiseGesture(const std::shared_ptr<PWViewController>&) override;
    // HTBannerGestureHandlerDelegate
    void handlerPulledBannerByDisplacement(HTBannerGestureHandler& handler, double displacement) override;
    // HTBannerDismissSystemGestureRecognizerDelegate
    std::shared_ptr<PWView> viewForSystemGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;
    // PWGestureRecognizerDelegate
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                             const std::shared_ptr<PWTouch>& touch) override;

    // Whether the screen-level dismiss gesture takes a touch at this point of the banner's view:
    // only within one banner height just below the banner.
    bool _dismissGestureTakesTouchAtLocation(FNPoint location) const;
    // Whether a pan on the banner may start with this velocity: mostly vertical, window free.
    bool _bannerPanMayBeginWithVelocity(FNPoint velocity) const;
    const std::shared_ptr<PWGestureRecognizer>& dismissSystemGestureRecognizer() const { return dismissGesture_; }

    void _updateBannerSuppressionState() { _updateBannerSuppressionStateAndDequeueIfPossibleWithDelay(true, true); }
    void _lockStateChanged();
    void _screenUndimmmed();

    void _init();

private:
    enum TransitionKind { Reveal = 0, Replace = 1, Hide = 2 };

    std::shared_ptr<HTBannerController> self() { return std::static_pointer_cast<HTBannerController>(FNObject::shared_from_this()); }
    void _updateBannerSuppressionStateAndDequeueIfPossibleWithDelay(bool dequeue, bool delay);
    void _dequeueAfterDelayIfPossible();
    bool _canDequeueIgnoringStickyBanner(bool ignoreSticky);
    bool _isItemShowableFromSource(const std::shared_ptr<HTUIBannerItem>& item) const;
    bool _dequeueBannerIfPossible() { return _dequeueBannerIfPossibleIgnoringStickyBannerExistingDismissReason(false, 3); }
    bool _dequeueBannerIfPossibleIgnoringStickyBannerExistingDismissReason(bool ignoreSticky, int reason);
    void _presentBannerForContextReason(const std::shared_ptr<HTUIBannerContext>& context, int reason);
    void _setBannerSticky(bool sticky);
    void _setupBannerDismissTimers();
    void _cancelBannerDismissTimers();
    void _replaceIntervalElapsed();
    void _dismissIntervalElapsed();
    void _tryToDismissWithAnimationReasonForceEvenIfBusyCompletion(bool animated, int reason, bool force,
                                                                   std::function<void()> completion);
    void _setOverdueCompletionBlock(std::function<void()> block);
    void _dismissOverdueOrDequeueIfPossible();
    bool _shouldPendStickyBannerContextWithReason(const std::shared_ptr<HTUIBannerContext>& context, int reason) const;
    void _removePendingContextsForSourceNeedingRepop(const std::shared_ptr<HTUIBannerSource>& source);
    void _playSoundIfNecessaryForContext(const std::shared_ptr<HTUIBannerContext>& context);
    void _playSoundForContext(const std::shared_ptr<HTUIBannerContext>& context);
    void _soundDidFinishPlayingForBannerContext(const std::shared_ptr<HTUIBannerContext>& context);
    void _stopCurrentSound();

    void _performTransitionWithAnimationContextReasonCompletion(TransitionKind kind, bool animated,
                                                                const std::shared_ptr<HTUIBannerContext>& context,
                                                                int reason, std::function<void()> completion);
    void _performRevealTransitionWithContextAnimatedCompletion(const std::shared_ptr<HTUIBannerContext>& context,
                                                               bool animated, std::function<void()> completion);
    void _performReplaceTransitionWithContextReasonCompletion(const std::shared_ptr<HTUIBannerContext>& context,
                                                              int reason, std::function<void()> completion);
    void _performHideTransitionWithContextAnimatedReasonCompletion(bool animated, int reason,
                                                                   std::function<void()> completion);
    void _setBannerViewControllerForContext(const std::shared_ptr<HTUIBannerContext>& context);
    bool _presentingViewControllerIsTransitioning() const;
    std::shared_ptr<HTUIBannerContext> _bannerContext() const;
    std::shared_ptr<HTUIBannerItem> _bannerItem() const;
    void _addBannerGestureRecognizersToView(const std::shared_ptr<PWView>& view);
    void _handleBannerPanGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _handleDismissBannerSystemGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    // Makes a handler when a gesture begins and feeds it until it is done.
    void _feedGestureHandler(int type, const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _dropGestureHandler();
    void _releaseTransitionHolds();
    // The locked screen dims under a banner opened for an action and keeps still while it shows.
    static void _updateLockScreenForBannerVisible(bool visible);
    std::shared_ptr<FNTimer> _scheduleAfter(double seconds, void (HTBannerController::*perform)());

    FNWeakCollection<HTUIBannerSource> sources_;
    std::vector<std::shared_ptr<HTUIBannerContext>> pendingContextsNeedingRepop_;
    std::shared_ptr<HTAlert> topAlert_;
    std::shared_ptr<HTLockScreenActionContext> lockScreenActionContext_;
    std::shared_ptr<HTBannerContainerViewController> bannerViewController_;
    std::vector<std::pair<std::shared_ptr<HTUIBannerContext>, std::shared_ptr<HTBannerContainerViewController>>> cache_;
    bool playingSound_ = false;
    bool replaceDelay_ = false;
    bool sticky_ = false;
    bool suppressing_ = false;
    bool enableDelay_ = false;
    bool locked_ = false;
    bool assistantVisible_ = false;
    bool dismissingForAssistantReveal_ = false;
    bool dismissingForAssistantDismiss_ = false;
    // Work left for the end of a dismissal the assistant started.
    std::function<void()> assistantRevealCompletion_;
    std::function<void()> assistantDismissCompletion_;
    unsigned transitionCount_ = 0;
    int activeGestureType_ = 0;
    int overdueReason_ = 0;
    std::function<void()> overdueCompletion_;
    double bannerAlpha_ = 1.0;
    std::shared_ptr<FNTimer> dismissTimer_;
    std::shared_ptr<FNTimer> replaceTimer_;
    std::shared_ptr<FNTimer> enableDelayTimer_;
    std::shared_ptr<PWGestureRecognizer> dismissGesture_;
    std::shared_ptr<HTBannerGestureHandler> gestureHandler_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
