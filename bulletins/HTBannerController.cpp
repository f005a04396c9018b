/*
 * Decides which banner is on screen, and when it comes, is replaced and goes. A signal, a timer, a
 * finished sound or a window that has stopped being busy leads to a dequeue attempt, which picks a
 * context kept for later or a new one from the sources and passes it on as a reveal or a replace.
 * The three kinds of transition share one entry that takes the busy and orientation holds, and
 * their completions give those back. Flags for suppression, delays, stickiness and sound hold the
 * next dequeue back, while a dismissal that cannot run yet is stored as overdue and tried again
 * later. Closures capture the controller weakly and check it before use.
 */
#include "bulletins/HTBannerController.h"

#include "bulletins/HTBannerContextView.h"
#include "bulletins/HTBannerLogger.h"
#include "bulletins/HTBulletinBannerItem.h"
#include "bulletins/HTBulletinRootViewController.h"
#include "bulletins/HTBulletinWindow.h"
#include "core/HTCommon.h"
#include "core/HTNotifications.h"
#include "device/HTBacklightController.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"
#include "bulletins/HTBannerDismissSystemGestureRecognizer.h"
#include "bulletins/HTBannerGestureHandler.h"
#include "gestures/HTSystemGestureLogger.h"
#include "gestures/HTSystemGestureManager.h"
#include "hearthui/HTUIBannerContext.h"
#include "hearthui/HTUIBannerItem.h"
#include "hearthui/HTUIBannerAction.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "postwall/POAction.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWView.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceRequests.h"
#include "assistant/HTUIPluginManager.h"
#include "core/Hearth.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kBannerTransitionReason = "BannerTransition";
constexpr const char* kRaiseGestureReason = "HTBusyReasonRaiseGesture";
constexpr const char* kKeyboardOrientationReason = "HTBannerControllerOrientationLockForKeyboardReason";
constexpr const char* kDismissGestureCategory = "HTBannerDismissSystemGestureLog";
// activeGestureType_ uses 0 for "no gesture running", so neither type may be 0. The second value
// is also the type under which the dismiss recognizer is added to the system gesture manager.
constexpr int kBannerPanGestureType = 1;
constexpr int kDismissBannerGestureType = 2;

// What the banner's views are told of a dismissal reason.
int viewReasonForDismissReason(int reason)
{
    // Several reasons share one answer: 2 and 3 both become 2, and 4 becomes 3. Reason 0 and
    // numbers not listed here become 0.
    switch (reason) {
    case 1:
        return 1;
    case 2:
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}

std::shared_ptr<HTBulletinWindowController> bulletinWindow()
{
    return HTBulletinWindowController::sharedInstance();
}

// The transition and the keyboard take the override under separate reasons. The end of a reveal
// gives back the first, and the keyboard's stays until the banner is hidden.
void setOrientationOverride(bool enabled, const char* reason)
{
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(enabled, reason);
}

FNProcessWide<HTBannerController>& sharedBannerController()
{
    // _init runs after make_shared has returned because it hands out self() to observers, gesture
    // targets and weak pointers, and a shared owner of the object exists only from then on.
    static FNProcessWide<HTBannerController> controller([] {
        auto made = std::make_shared<HTBannerController>();
        made->_init();
        return made;
    });
    return controller;
}

} // namespace

std::shared_ptr<HTBannerController> HTBannerController::sharedInstance()
{
    return sharedBannerController().get();
}

std::shared_ptr<HTBannerController> HTBannerController::sharedInstanceIfExists()
{
    return sharedBannerController().getIfMade();
}

void HTBannerController::_init()
{
    // Both flags are read before _updateBannerSuppressionState is called below, since the
    // suppression rules depend on assistantVisible_ and the choice of an item depends on both.
    locked_ = HTLockStateAggregator::sharedInstance()->hasAnyLockState();
    assistantVisible_ = HTAssistantController::isAssistantViewVisible(HTAssistantViewTypeMainScreen);
    HTAssistantController::sharedInstance()->addObserver(self());
    auto center = FNNotificationCenter::defaultCenter();
    std::weak_ptr<HTBannerController> weakSelf = self();
    auto observe = [&](const char* name, void (HTBannerController::*handler)()) {
        // The observations are kept in this object's own list, so a strong capture here could make
        // the controller keep itself alive. A notification that arrives after it has gone does
        // nothing.
        observations_.push_back(center->addObserverForName(name, nullptr, nullptr, [weakSelf, handler](const auto&) {
            if (auto strong = weakSelf.lock())
                ((*strong).*handler)();
        }));
    };
    observe(HTAggregateLockStateDidChangeNotification, &HTBannerController::_updateBannerSuppressionState);
    observe(HTFrontmostDisplayChangedNotification, &HTBannerController::_updateBannerSuppressionState);
    observe("HTDisplayBannerSuppressionChangedNotification", &HTBannerController::_updateBannerSuppressionState);
    observe(HTAggregateLockStateDidChangeNotification, &HTBannerController::_lockStateChanged);
    observe("HTLockScreenUndimmedNotification", &HTBannerController::_screenUndimmmed);
    _updateBannerSuppressionState();
    // A busy window stops dequeues and puts off unforced animated dismissals. Work held back that
    // way is picked up in bulletinWindowStoppedBeingBusy.
    bulletinWindow()->addBusyClient(self());
    // Sources learn of the target only once it is complete.
    FNQueue::main()->async([weakSelf] {
        if (auto strong = weakSelf.lock())
            HTUIBannerTargetManager::sharedInstance()->registerTargetImplementation(strong);
    });
    auto dismissGesture = std::make_shared<HTBannerDismissSystemGestureRecognizer>();
    dismissGesture->addTargetAction(self(), [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto strong = weakSelf.lock())
            strong->_handleDismissBannerSystemGesture(recognizer);
    });
    dismissGesture->setDelegate(self());
    PWGestureRecognizer_ht_setStylusTouchesAllowed(*dismissGesture, false);
    dismissGesture_ = dismissGesture;
    if (auto gestures = HTSystemGestureManager::mainDisplayManager())
        gestures->addGestureRecognizerWithType(dismissGesture_, kDismissBannerGestureType);
}

// Pulled down is what counts as modal, whether the user dragged the banner open or the reveal
// opened it for a context that requests modal presentation.
bool HTBannerController::isShowingModalBanner() const
{
    return bannerViewController_ && bannerViewController_->isPulledDown();
}

bool HTBannerController::isShowingModalBannerWithKeyboard() const
{
    return isShowingModalBanner() && bannerViewController_->showsKeyboard();
}

void HTBannerController::setBannerAlpha(double alpha)
{
    // Remembered even when no banner is up, because the reveal gives this alpha to the next
    // banner's view. Asking for the view only if it is loaded keeps this call from building it
    // early.
    bannerAlpha_ = alpha;
    if (bannerViewController_ && bannerViewController_->isViewLoaded())
        bannerViewController_->viewIfLoaded()->setAlpha(alpha);
}

double HTBannerController::currentBannerHeight() const
{
    // Zero covers three cases: no banner, a banner whose view is not loaded yet, and a view
    // without chrome.
    if (!bannerViewController_ || !bannerViewController_->isViewLoaded())
        return 0;
    auto chrome = bannerViewController_->bannerContextView();
    return chrome ? chrome->frame().size.height : 0;
}

void HTBannerController::setTopAlert(const std::shared_ptr<HTAlert>& alert)
{
    // Leaving early for the same alert keeps this object from being removed and added again as its
    // observer. In any other case the old alert is let go before the pointer changes, as it could
    // not be reached afterwards.
    if (alert == topAlert_)
        return;
    if (topAlert_)
        topAlert_->removeObserver(self());
    topAlert_ = alert;
    if (topAlert_)
        topAlert_->addObserver(self());
}

// MARK: Sources

void HTBannerController::registerSource(const std::shared_ptr<HTUIBannerSource>& source)
{
    if (source)
        sources_.add(source);
}

void HTBannerController::unregisterSource(const std::shared_ptr<HTUIBannerSource>& source)
{
    // The source goes first because the hide asks sources_ whether a sticky context may be kept
    // for later. Were the source still listed, a banner of a withdrawn source could be put aside
    // and come back.
    sources_.remove(source);
    _removePendingContextsForSourceNeedingRepop(source);
    auto shown = _bannerContext();
    if (shown && shown->source() == source)
        dismissBannerWithAnimationReason(true, HTBannerDismissReasonSourceWithdrew);
}

void HTBannerController::signalSource(const std::shared_ptr<HTUIBannerSource>&)
{
    // Which source signalled makes no difference: the next banner is chosen among the pending
    // contexts and then across all registered sources.
    _dequeueBannerIfPossible();
}

void HTBannerController::modallyPresentBannerWithContext(const std::shared_ptr<HTUIBannerContext>& context)
{
    // This skips the checks a dequeue makes, so suppression, delays, a busy window and the item's
    // lock rule are not asked here. Whether the banner opens pulled down still depends on the
    // context's own requestsModalPresentation.
    _presentBannerForContextReason(context, 0);
}

std::shared_ptr<HTUIBannerContext>
HTBannerController::currentBannerContextForSource(const std::shared_ptr<HTUIBannerSource>& source)
{
    // A pending context wins over the one on screen. For a source that has both,
    // dismissCurrentBannerContextForSource therefore acts on the first pending one and leaves the
    // shown one alone.
    for (const auto& pending : pendingContextsNeedingRepop_)
        if (pending->source() == source)
            return pending;
    auto shown = _bannerContext();
    return shown && shown->source() == source ? shown : nullptr;
}

void HTBannerController::dismissCurrentBannerContextForSource(const std::shared_ptr<HTUIBannerSource>& source)
{
    auto context = currentBannerContextForSource(source);
    if (!context)
        return;
    // Invalidated before the hide can start, since a hide keeps a sticky context for later only
    // while its isValid() holds.
    context->invalidate();
    std::erase(pendingContextsNeedingRepop_, context);
    // The next banner is tried first, with stickiness waived, so that it can replace this one in
    // place. The plain dismissal runs only when that attempt presented nothing.
    if (context == _bannerContext() &&
        !_dequeueBannerIfPossibleIgnoringStickyBannerExistingDismissReason(true, HTBannerDismissReasonSourceWithdrew))
        dismissBannerWithAnimationReason(true, HTBannerDismissReasonSourceWithdrew);
}

void HTBannerController::cacheBannerForContextWithCompletion(const std::shared_ptr<HTUIBannerContext>& context,
                                                             std::function<void()> completion)
{
    auto controller = std::make_shared<HTBannerContainerViewController>();
    // The delegate has to be set here, because a controller taken from the cache at reveal time is
    // used as it is; only a newly made one gets its delegate there.
    controller->setDelegate(self());
    std::weak_ptr<HTBannerContainerViewController> weakController = controller;
    std::weak_ptr<HTBannerController> weakSelf = self();
    controller->setBannerContextWithReplaceReasonCompletion(
        context, 0, [weakSelf, weakController, context, completion = std::move(completion)] {
            auto strong = weakSelf.lock();
            auto prepared = weakController.lock();
            if (strong && prepared)
                strong->cache_.emplace_back(context, prepared);
            // The caller's completion runs whether or not an entry was stored, so it says that the
            // preparation has ended and not that the cache holds a banner.
            if (completion)
                completion();
        });
}

void HTBannerController::removeCachedBannerForContext(const std::shared_ptr<HTUIBannerContext>& context)
{
    if (!context)
        return;
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->first == context) {
            // An entry dropped unused is invalidated here. One taken by a reveal leaves the cache
            // without that, because its controller goes on to be the shown one.
            it->second->invalidate();
            cache_.erase(it);
            return;
        }
    }
}

// MARK: Rules

void HTBannerController::_updateBannerSuppressionStateAndDequeueIfPossibleWithDelay(bool dequeue, bool delay)
{
    // The alert in front may have changed since the last call, so it is fetched again before it is
    // asked whether it suppresses banners. The setter also moves the observer over to it.
    setTopAlert(HTWorkspaceActiveAlert());
    bool suppress = false;
    if (assistantVisible_) {
        // Over the assistant only the items' own rule holds.
    } else if (HTUIPluginManager::sharedInstance()->suppressingNotifications()) {
        HTBannerLog("Banners suppressed because active plugins suggest that's a bad idea.");
        suppress = true;
    } else if (topAlert_ && topAlert_->suppressesBanners()) {
        HTBannerLog("Banners suppressed because the top display says not to: %@", topAlert_->description());
        suppress = true;
    }
    suppressing_ = suppress;
    // Suppression only holds back the next banner; nothing here takes away one that is already
    // shown. The flag is stored even when the caller wants no dequeue.
    if (!dequeue || suppressing_)
        return;
    if (delay)
        _dequeueAfterDelayIfPossible();
    else
        _dequeueBannerIfPossible();
}

void HTBannerController::_dequeueAfterDelayIfPossible()
{
    // The flag blocks dequeues from other paths too until the timer fires. Each new call starts
    // the wait again: a second call halfway through makes the whole wait one and a half times
    // kEnableDelay.
    enableDelay_ = true;
    if (enableDelayTimer_)
        enableDelayTimer_->invalidate();
    std::weak_ptr<HTBannerController> weakSelf = self();
    enableDelayTimer_ = FNTimer::timerWithTimeIntervalRepeatsBlock(kEnableDelay, false, [weakSelf](FNTimer&) {
        auto strong = weakSelf.lock();
        if (!strong)
            return;
        // Lowered before the dequeue, which would otherwise be refused by this very flag.
        strong->enableDelay_ = false;
        strong->_dequeueBannerIfPossible();
    });
    FNRunLoop::main()->addTimerForMode(enableDelayTimer_, kFNRunLoopCommonModes);
}

void HTBannerController::alertBannerSuppressionChanged(HTAlert& alert)
{
    // An alert that is no longer in front has no say, so a late report from it is ignored.
    if (&alert == topAlert_.get())
        _updateBannerSuppressionState();
}

bool HTBannerController::_presentingViewControllerIsTransitioning() const
{
    return bannerViewController_ && (bannerViewController_->isBeingPresented() || bannerViewController_->isBeingDismissed());
}

bool HTBannerController::_canDequeueIgnoringStickyBanner(bool ignoreSticky)
{
    // A sound counts only while a banner is up. A flag left over after the banner has gone must
    // not block the next one.
    const bool sound = playingSound_ && isShowingBanner();
    // Stickiness is the one condition a caller can waive; the others hold for everybody.
    const bool sticky = sticky_ && !ignoreSticky;
    const bool busy = bulletinWindow()->isBusy();
    const bool may = !suppressing_ && !enableDelay_ && !replaceDelay_ && !sound && !sticky && !busy &&
                     !_presentingViewControllerIsTransitioning();
    // The transition test is not among the logged flags. A "Not" line with all six at 0 therefore
    // means that the banner's controller is being presented or dismissed.
    HTBannerLog("%@Dequeing banner. Flags: suppressing: %d - enableDelay: %d - replaceDelay: %d - sound: %d - sticky: "
                "%d - busy: %d",
                may ? "" : "Not ", suppressing_, enableDelay_, replaceDelay_, sound, sticky, busy);
    return may;
}

bool HTBannerController::_isItemShowableFromSource(const std::shared_ptr<HTUIBannerItem>& item) const
{
    if (!item)
        return false;
    // The assistant's rule replaces the lock rule and is not added to it: with the assistant up on
    // a locked device, only canShowInAssistant() is asked.
    if (assistantVisible_)
        return item->canShowInAssistant();
    return !locked_ || item->canShowWhileLocked();
}

// MARK: The voice assistant

namespace {

// Takes the banner away for the assistant, the flag raised until it has gone; then runs the work
// the assistant left for that moment.
void dismissBannerForAssistant(const std::shared_ptr<HTBannerController>& banners, bool HTBannerController::*dismissing,
                               std::function<void()> HTBannerController::*completion)
{
    (*banners).*dismissing = true;
    std::weak_ptr<HTBannerController> weakBanners = banners;
    // Forced, because the window may be held busy for the assistant, and an unforced dismissal
    // would then be put off while the assistant's own step waits for it.
    banners->dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(
        true, HTBannerDismissReasonTransition, true, [weakBanners, dismissing, completion] {
            auto strong = weakBanners.lock();
            if (!strong)
                return;
            (*strong).*dismissing = false;
            // The member is emptied before the work runs, so the work runs once and a later
            // assistant transition starts with nothing left over.
            if (auto then = std::exchange((*strong).*completion, nullptr))
                then();
        });
}

} // namespace

void HTBannerController::assistantViewWillAppear(HTAssistantController&, int viewType)
{
    if (viewType != HTAssistantViewTypeMainScreen)
        return;
    if (isShowingBanner()) {
        auto item = _bannerItem();
        auto window = bulletinWindow()->window();
        auto application = Hearth::sharedApplicationIfExists();
        const bool upright = window && PWInterfaceOrientationIsPortrait(window->interfaceOrientation());
        const bool rotatingHome = application && application->homeScreenRotationStyle() != 0;
        // The banner may stay above the assistant only if its item allows that and either the home
        // screen rotates or the window is upright. With a rotation style of 0 and a window on its
        // side, it is dismissed even if the item allows it.
        if (item && item->canShowInAssistant() && (rotatingHome || upright)) {
            bulletinWindow()->setWindowAboveAssistant(true);
        } else {
            dismissBannerForAssistant(self(), &HTBannerController::dismissingForAssistantReveal_,
                                      &HTBannerController::assistantRevealCompletion_);
        }
    }
    // Set with or without a banner on screen, so no new one is dequeued during the reveal.
    // assistantViewDidAppear takes the reason away again, at once or when the old banner has gone.
    bulletinWindow()->setBusyForReason(true, "BusyForAssistantReveal");
}

void HTBannerController::assistantViewDidAppear(HTAssistantController&, int viewType)
{
    if (viewType != HTAssistantViewTypeMainScreen)
        return;
    assistantVisible_ = true;
    // No dequeue is asked for here, as the window is still held busy for the reveal. Dropping that
    // hold in the block below is what lets banners come again.
    _updateBannerSuppressionStateAndDequeueIfPossibleWithDelay(false, false);
    auto reveal = [] {
        bulletinWindow()->setWindowAboveAssistant(true);
        bulletinWindow()->setBusyForReason(false, "BusyForAssistantReveal");
    };
    // While the old banner is still leaving, the window must not be raised, or that banner would
    // show above the assistant. The block is left for dismissBannerForAssistant to run at its end.
    if (dismissingForAssistantReveal_)
        assistantRevealCompletion_ = reveal;
    else
        reveal();
}

void HTBannerController::assistantViewWillDisappear(HTAssistantController&, int viewType)
{
    if (viewType != HTAssistantViewTypeMainScreen)
        return;
    // Taken before the early returns, because assistantViewDidDisappear gives this reason back
    // whatever happens to the banner.
    bulletinWindow()->setBusyForReason(true, "BusyForAssistantDismiss");
    auto window = bulletinWindow()->window();
    if (!isShowingBanner() || !window)
        return;
    // The orientation of what comes in front once the assistant has gone.
    int orientation = 0;
    if (auto alert = HTWorkspaceActiveAlert(); alert && alert->viewIfLoaded() && alert->viewIfLoaded()->window())
        orientation = alert->viewIfLoaded()->window()->interfaceOrientation();
    else if (auto application = Hearth::sharedApplicationIfExists())
        orientation = application->activeInterfaceOrientation();
    // An orientation of 0 means that neither an alert nor the application gave one, and the banner
    // is then left alone. It goes only when the two are known to differ, such as an upright window
    // over an application on its side.
    if (orientation == 0 || orientation == window->interfaceOrientation())
        return;
    dismissBannerForAssistant(self(), &HTBannerController::dismissingForAssistantDismiss_,
                              &HTBannerController::assistantDismissCompletion_);
}

void HTBannerController::assistantViewDidDisappear(HTAssistantController&, int viewType)
{
    if (viewType != HTAssistantViewTypeMainScreen)
        return;
    std::weak_ptr<HTBannerController> weakSelf = self();
    auto dismiss = [weakSelf] {
        auto strong = weakSelf.lock();
        if (!strong)
            return;
        bulletinWindow()->setWindowAboveAssistant(false);
        bulletinWindow()->setBusyForReason(false, "BusyForAssistantDismiss");
        // Lowered before the suppression state is worked out, since plugins and the top alert are
        // not asked at all while this flag is up.
        strong->assistantVisible_ = false;
        strong->_updateBannerSuppressionState();
    };
    // Lowering the window waits in the same way as raising it: a banner still on its way out
    // finishes above the assistant's level first.
    if (dismissingForAssistantDismiss_)
        assistantDismissCompletion_ = dismiss;
    else
        dismiss();
}

bool HTBannerController::_dequeueBannerIfPossibleIgnoringStickyBannerExistingDismissReason(bool ignoreSticky, int reason)
{
    if (!_canDequeueIgnoringStickyBanner(ignoreSticky)) {
        // A refusal because of a running transition is retried with the same arguments when the
        // transition ends. The answer is still false, so a caller learns only that nothing has
        // been presented now.
        if (_presentingViewControllerIsTransitioning()) {
            std::weak_ptr<HTBannerController> weakSelf = self();
            bannerViewController_->runAfterTransition([weakSelf, ignoreSticky, reason] {
                if (auto strong = weakSelf.lock())
                    strong->_dequeueBannerIfPossibleIgnoringStickyBannerExistingDismissReason(ignoreSticky, reason);
            });
        }
        return false;
    }
    // Contexts put aside come before anything the sources offer. One that may not be shown at the
    // moment is skipped but keeps its place in the list.
    for (auto it = pendingContextsNeedingRepop_.begin(); it != pendingContextsNeedingRepop_.end(); ++it) {
        if (!_isItemShowableFromSource((*it)->item()))
            continue;
        // Copied out because erasing the entry ends both the iterator and the list's hold on the
        // context. The loop is left straight afterwards and does not use the iterator again.
        auto context = *it;
        pendingContextsNeedingRepop_.erase(it);
        _presentBannerForContextReason(context, reason);
        HTBannerLog("Used pending banner item ahead instead of the banner queue: %@", context->description());
        return true;
    }
    auto context = HTUIBannerTargetDequeueContextFromSourcesWithCheck(
        self(), sources_.allObjects(),
        [this](const auto&, const auto&, const std::shared_ptr<HTUIBannerItem>& item) { return _isItemShowableFromSource(item); });
    if (!context)
        return false;
    // A new context from a source takes the place of whatever was kept for that source, so an
    // older banner of the same source does not return after it.
    _removePendingContextsForSourceNeedingRepop(context->source());
    _presentBannerForContextReason(context, reason);
    return true;
}

void HTBannerController::_presentBannerForContextReason(const std::shared_ptr<HTUIBannerContext>& context, int reason)
{
    if (!context)
        return;
    const auto shown = _bannerContext();
    if (bannerViewController_ && shown != context) {
        // A modal banner does not slide into the old one's chrome: the old one is hidden first and
        // the reveal starts from the hide's completion. Reason 1 also means that a sticky banner
        // hidden this way is not kept for later.
        if (context->requestsModalPresentation()) {
            std::weak_ptr<HTBannerController> weakSelf = self();
            _performTransitionWithAnimationContextReasonCompletion(Hide, true, nullptr, 1, [weakSelf, context, reason] {
                if (auto strong = weakSelf.lock())
                    strong->_performTransitionWithAnimationContextReasonCompletion(Reveal, true, context, reason, nullptr);
            });
        } else {
            _performTransitionWithAnimationContextReasonCompletion(Replace, true, context, reason, nullptr);
        }
        return;
    }
    _performTransitionWithAnimationContextReasonCompletion(Reveal, true, context, reason, nullptr);
}

// MARK: Timers

std::shared_ptr<FNTimer> HTBannerController::_scheduleAfter(double seconds, void (HTBannerController::*perform)())
{
    std::weak_ptr<HTBannerController> weakSelf = self();
    auto timer = FNTimer::timerWithTimeIntervalRepeatsBlock(seconds, false, [weakSelf, perform](FNTimer&) {
        if (auto strong = weakSelf.lock())
            ((*strong).*perform)();
    });
    // The common modes let the timer fire while the run loop is tracking a touch or a scroll as
    // well. The caller must keep the returned timer if it wants to be able to cancel it.
    FNRunLoop::main()->addTimerForMode(timer, kFNRunLoopCommonModes);
    return timer;
}

void HTBannerController::_setBannerSticky(bool sticky)
{
    sticky_ = sticky;
    // Ending stickiness does not make the banner replaceable at once: replaceDelay_ goes up and
    // stays up until the replace timer fires. A sticky banner has no timers and is protected by
    // sticky_ instead.
    replaceDelay_ = !sticky;
    if (sticky)
        _cancelBannerDismissTimers();
    else
        _setupBannerDismissTimers();
}

void HTBannerController::_setupBannerDismissTimers()
{
    // Cancelling the earlier pair first makes a repeated call start both intervals from zero and
    // keeps a forgotten timer from dismissing the banner early.
    _cancelBannerDismissTimers();
    dismissTimer_ = _scheduleAfter(kDismissInterval, &HTBannerController::_dismissIntervalElapsed);
    // After kReplaceInterval a waiting banner may take this one's place; after kDismissInterval
    // the banner goes even if nothing is waiting.
    replaceTimer_ = _scheduleAfter(kReplaceInterval, &HTBannerController::_replaceIntervalElapsed);
    auto context = _bannerContext();
    HTBannerLog("Set up banner dismiss timers for context %@", context ? context->description() : "(null)");
}

void HTBannerController::_cancelBannerDismissTimers()
{
    // Each member is emptied before its timer is invalidated, and an empty one is passed over, so
    // this can be called at any time and more than once.
    for (auto* timer : {&dismissTimer_, &replaceTimer_})
        if (auto cancelled = std::exchange(*timer, nullptr))
            cancelled->invalidate();
}

void HTBannerController::_replaceIntervalElapsed()
{
    replaceTimer_ = nullptr;
    auto context = _bannerContext();
    HTBannerLog("Replace interval elapsed for context %@", context ? context->description() : "(null)");
    // The delay has to be over before the dequeue is tried, since _canDequeueIgnoringStickyBanner
    // refuses while it is set.
    replaceDelay_ = false;
    _dequeueBannerIfPossible();
}

void HTBannerController::_dismissIntervalElapsed()
{
    dismissTimer_ = nullptr;
    // A banner is not timed out in the middle of its sound. The timeout is written down as
    // overdue, and _soundDidFinishPlayingForBannerContext carries it out or lets a new banner
    // replace this one.
    if (playingSound_) {
        overdueReason_ = HTBannerDismissReasonTimeout;
        return;
    }
    _tryToDismissWithAnimationReasonForceEvenIfBusyCompletion(true, HTBannerDismissReasonTimeout, false, nullptr);
}

// MARK: Dismissal

void HTBannerController::dismissBannerWithAnimationReason(bool animated, int reason)
{
    dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(animated, reason, false, nullptr);
}

void HTBannerController::dismissBannerWithAnimationReasonForceEvenIfBusy(bool animated, int reason, bool force)
{
    dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(animated, reason, force, nullptr);
}

void HTBannerController::dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(bool animated, int reason, bool force,
                                                                                   std::function<void()> completion)
{
    if (!isShowingBanner()) {
        // Nothing to wait for: a caller waiting on the completion must not hang.
        if (completion)
            completion();
        return;
    }
    // The timers would otherwise ask for a second dismissal while this one runs or waits. If this
    // one is put off, the end of the busy state brings it back, not a timer.
    _cancelBannerDismissTimers();
    _tryToDismissWithAnimationReasonForceEvenIfBusyCompletion(animated, reason, force,
                                                              [completion = std::move(completion)] {
                                                                  if (completion)
                                                                      completion();
                                                                  // The event port is brought up to date after the
                                                                  // caller's completion, and only when a dismissal was
                                                                  // really asked for; the early return above leaves it
                                                                  // alone.
                                                                  HTWorkspaceUpdateFrontmostApplicationEventPort();
                                                              });
}

void HTBannerController::_tryToDismissWithAnimationReasonForceEvenIfBusyCompletion(bool animated, int reason, bool force,
                                                                                   std::function<void()> completion)
{
    if (!bannerViewController_)
        return;
    // Cleared even if the dismissal is then put off, so that a waiting banner is free to replace
    // this one as soon as the window allows it.
    sticky_ = false;
    // An unanimated dismissal does not look at the busy state and needs no force. The lock handler
    // relies on this to take a banner away at once.
    if (!animated) {
        _performTransitionWithAnimationContextReasonCompletion(Hide, false, nullptr, reason, std::move(completion));
        _dequeueBannerIfPossible();
        return;
    }
    if (bulletinWindow()->isBusy() && !force) {
        // 0 in overdueReason_ means that nothing is overdue, so a dismissal with reason 0 is
        // stored as a timeout. Stored as 0, it would be forgotten when the window becomes free.
        overdueReason_ = reason == 0 ? HTBannerDismissReasonTimeout : reason;
        _setOverdueCompletionBlock(std::move(completion));
        return;
    }
    // Reached when the caller forced its way past the busy test or the window was free. The
    // completion runs at once here, before the dismissal already under way has ended.
    if (bannerViewController_->isBeingDismissed()) {
        HTBannerLog("Ignoring forced dismissal of a banner that was already dismissing. Dismiss reason: %li", long(reason));
        if (completion)
            completion();
        return;
    }
    _performTransitionWithAnimationContextReasonCompletion(Hide, true, nullptr, reason, std::move(completion));
}

void HTBannerController::_setOverdueCompletionBlock(std::function<void()> block)
{
    // A newer request settles the older one.
    if (auto older = std::exchange(overdueCompletion_, nullptr))
        older();
    overdueCompletion_ = std::move(block);
}

void HTBannerController::bulletinWindowStoppedBeingBusy()
{
    _dismissOverdueOrDequeueIfPossible();
}

void HTBannerController::_dismissOverdueOrDequeueIfPossible()
{
    // The reason goes along with a replacement, to tell the old view why it leaves. With nothing
    // overdue, the old banner counts as timed out.
    const int reason = overdueReason_ != 0 ? overdueReason_ : HTBannerDismissReasonTimeout;
    // Replacing the banner settles an overdue dismissal too: the replace clears overdueReason_,
    // and no separate hide is needed.
    if (_dequeueBannerIfPossibleIgnoringStickyBannerExistingDismissReason(false, reason))
        return;
    if (overdueReason_ == 0)
        return;
    // Both members are emptied before the new attempt, because it may find the window busy again
    // and store a reason and a completion afresh.
    const int overdue = std::exchange(overdueReason_, 0);
    auto completion = std::exchange(overdueCompletion_, nullptr);
    _tryToDismissWithAnimationReasonForceEvenIfBusyCompletion(true, overdue, false, std::move(completion));
}

bool HTBannerController::_shouldPendStickyBannerContextWithReason(const std::shared_ptr<HTUIBannerContext>& context,
                                                                  int reason) const
{
    // Banners hidden for reason 1 or 4 do not come back. For other reasons the context is kept
    // only while its source is still registered.
    if (!context || reason == 1 || reason == 4)
        return false;
    return sources_.contains(context->source());
}

void HTBannerController::_removePendingContextsForSourceNeedingRepop(const std::shared_ptr<HTUIBannerSource>& source)
{
    std::erase_if(pendingContextsNeedingRepop_, [&](const auto& context) { return context->source() == source; });
}

// MARK: Sound

void HTBannerController::_playSoundIfNecessaryForContext(const std::shared_ptr<HTUIBannerContext>& context)
{
    auto item = context ? context->item() : nullptr;
    if (!item || !item->shouldPlayLightsAndSirens())
        return;
    // While locked the lock screen's list decides, as for its own rows (quiet mode, a closed
    // cover, a pocket), and wakes the screen before the sound; without a list nothing objects.
    auto manager = locked_ ? HTLockScreenManager::sharedInstanceIfExists() : nullptr;
    auto lockScreen = manager ? HTSafeCast<HTLockScreenViewController>(manager->lockScreenViewController()) : nullptr;
    auto list = lockScreen ? lockScreen->notificationListController() : nullptr;
    if (!list) {
        _playSoundForContext(context);
        return;
    }
    if (!list->shouldPlaySoundForItem(*item))
        return;
    std::weak_ptr<HTBannerController> weakSelf = self();
    // Waking the screen may take a while, so the context is compared again at the end. A banner
    // that was replaced in the meantime must not sound over its successor.
    list->turnOnScreenIfNecessaryForItemWithCompletion(*item, [weakSelf, context] {
        // A banner gone while the screen woke stays silent.
        if (auto strong = weakSelf.lock(); strong && strong->_bannerContext() == context)
            strong->_playSoundForContext(context);
    });
}

void HTBannerController::_playSoundForContext(const std::shared_ptr<HTUIBannerContext>& context)
{
    auto item = context ? context->item() : nullptr;
    if (!item)
        return;
    std::weak_ptr<HTBannerController> weakSelf = self();
    // The flag takes the play call's own answer, so an item that starts no sound holds back
    // neither the next banner nor the timeout.
    playingSound_ = item->playSoundInEvironments(1, [weakSelf, context] {
        if (auto strong = weakSelf.lock())
            strong->_soundDidFinishPlayingForBannerContext(context);
    });
}

void HTBannerController::_soundDidFinishPlayingForBannerContext(const std::shared_ptr<HTUIBannerContext>& context)
{
    HTBannerLog("Sound did finish playing");
    // If banner A was replaced by B and A's sound reports late, the flag is left as it is, because
    // it may stand for B's sound by then. It is cleared when the report is for the shown context
    // or when no banner is up.
    if (context == _bannerContext()) {
        playingSound_ = false;
        _dismissOverdueOrDequeueIfPossible();
    } else if (!isShowingBanner()) {
        playingSound_ = false;
    }
}

void HTBannerController::_stopCurrentSound()
{
    if (!playingSound_)
        return;
    // The sound is found through the item on screen, so this must run before the context changes
    // or the controller is dropped. The replace calls it first, and the hide calls it before
    // letting its controller go.
    playingSound_ = false;
    if (auto item = _bannerItem())
        item->stopSound();
}

// MARK: Lock

void HTBannerController::_lockStateChanged()
{
    locked_ = HTLockStateAggregator::sharedInstance()->hasAnyLockState();
    auto item = _bannerItem();
    // An item that may not show while locked goes without animation, which also keeps a busy
    // window from putting the dismissal off. Unlocking only updates the flag here.
    if (locked_ && item && !item->canShowWhileLocked())
        dismissBannerWithAnimationReason(false, HTBannerDismissReasonLock);
}

void HTBannerController::_screenUndimmmed()
{
    bulletinWindow()->setBusyForReason(false, kRaiseGestureReason);
}

// MARK: Transitions

std::shared_ptr<HTUIBannerContext> HTBannerController::_bannerContext() const
{
    return bannerViewController_ ? bannerViewController_->bannerContext() : nullptr;
}

std::shared_ptr<HTUIBannerItem> HTBannerController::_bannerItem() const
{
    auto context = _bannerContext();
    return context ? context->item() : nullptr;
}

void HTBannerController::_performTransitionWithAnimationContextReasonCompletion(
    TransitionKind kind, bool animated, const std::shared_ptr<HTUIBannerContext>& context, int reason,
    std::function<void()> completion)
{
    FN_ASSERT(kind != Reveal || context, "reveal must have a context");
    FN_ASSERT(kind != Replace || context, "replace must have a context");
    FN_ASSERT(kind != Hide || !context, "hide must not have a context");
    FN_ASSERT(kind == Reveal || bannerViewController_, "if not revealing we must already have a _bannerViewController");
    // This reveal comes back with the same arguments once the running transition ends. It leaves
    // before the count and the holds are taken, so they are taken once for it.
    if (kind == Reveal && _presentingViewControllerIsTransitioning()) {
        std::weak_ptr<HTBannerController> weakSelf = self();
        bannerViewController_->runAfterTransition([weakSelf, context, animated, reason, completion] {
            if (auto strong = weakSelf.lock())
                strong->_performTransitionWithAnimationContextReasonCompletion(Reveal, animated, context, reason, completion);
        });
        return;
    }
    ++transitionCount_;
    auto window = bulletinWindow();
    window->setBusyForReason(false, kRaiseGestureReason);
    // The busy and orientation holds taken here are given back by _releaseTransitionHolds after a
    // reveal or replace, and by the hide's own finish. The window client stays until a hide ends.
    window->setBusyForReason(true, kBannerTransitionReason);
    window->addWindowClient(self());
    setOrientationOverride(true, kBannerTransitionReason);

    std::weak_ptr<HTBannerController> weakSelf = self();
    std::function<void()> wrapped;
    if (kind == Hide) {
        wrapped = [weakSelf, completion = std::move(completion)] {
            if (auto strong = weakSelf.lock()) {
                // A raise that came while the banner went held the window for a banner no longer there.
                bulletinWindow()->setBusyForReason(false, kRaiseGestureReason);
                // The hide's finish usually has set the count to zero before this runs, hence the
                // test before subtracting.
                if (strong->transitionCount_ > 0)
                    --strong->transitionCount_;
            }
            if (completion)
                completion();
        };
    } else {
        // A new banner cancels an overdue dismissal that was meant for the one before it. Without
        // this the new banner could be taken away as soon as the window was free.
        overdueReason_ = 0;
        wrapped = [weakSelf, context, completion = std::move(completion)] {
            if (auto strong = weakSelf.lock()) {
                const auto& item = context->item();
                // For a banner that is not sticky this starts the dismiss and replace timers, so
                // its time on screen counts from the end of the transition and not from its start.
                strong->_setBannerSticky((item && item->isSticky()) || context->requestsModalPresentation());
                if (auto backlight = HTBacklightController::sharedInstanceIfExists())
                    backlight->resetIdleTimerAndUndimForBulletin();
                if (strong->transitionCount_ > 0)
                    --strong->transitionCount_;
            }
            if (completion)
                completion();
        };
    }
    switch (kind) {
    case Reveal:
        _performRevealTransitionWithContextAnimatedCompletion(context, animated, std::move(wrapped));
        break;
    case Replace:
        _performReplaceTransitionWithContextReasonCompletion(context, reason, std::move(wrapped));
        break;
    case Hide:
        _performHideTransitionWithContextAnimatedReasonCompletion(animated, reason, std::move(wrapped));
        break;
    }
}

void HTBannerController::_releaseTransitionHolds()
{
    // The orientation goes before the busy state, because the window becoming free can lead to a
    // new transition. An orientation release after that would take away the new transition's hold.
    setOrientationOverride(false, kBannerTransitionReason);
    bulletinWindow()->setBusyForReason(false, kBannerTransitionReason);
}

void HTBannerController::_setBannerViewControllerForContext(const std::shared_ptr<HTUIBannerContext>& context)
{
    // The controller being replaced is invalidated before the member is cleared, since nothing
    // here could reach it afterwards.
    if (bannerViewController_)
        bannerViewController_->invalidate();
    bannerViewController_ = nullptr;
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->first == context) {
            // The match is by the same context object, not by equal content. The entry leaves the
            // cache, so a prepared controller serves one reveal only.
            bannerViewController_ = it->second;
            cache_.erase(it);
            break;
        }
    }
    if (!bannerViewController_) {
        bannerViewController_ = std::make_shared<HTBannerContainerViewController>();
        bannerViewController_->setDelegate(self());
    }
}

void HTBannerController::_performRevealTransitionWithContextAnimatedCompletion(const std::shared_ptr<HTUIBannerContext>& context,
                                                                             bool animated,
                                                                             std::function<void()> completion)
{
    HTBannerLog("Revealing context: %@", context->description());
    _setBannerViewControllerForContext(context);
    // The lock screen is stilled before the content is ready. The finish of every hide reports the
    // banner gone again, also for a banner that never reached the screen.
    if (context->requestsModalPresentation())
        _updateLockScreenForBannerVisible(true);
    std::weak_ptr<HTBannerController> weakSelf = self();
    std::weak_ptr<HTBannerContainerViewController> weakController = bannerViewController_;
    bannerViewController_->setBannerContextWithReplaceReasonCompletion(
        context, 0, [weakSelf, weakController, context, animated, completion = std::move(completion)]() mutable {
            auto strong = weakSelf.lock();
            auto controller = weakController.lock();
            // Hidden before it was ready: the hide has ended the transition already.
            if (!strong || !controller || controller != strong->bannerViewController_)
                return;
            controller->willPresentFromActionIdentifier(context->presentingActionIdentifier());
            auto source = context->source();
            if (source)
                source->bannerViewWillAppear(controller->bannerContentView());
            strong->_addBannerGestureRecognizersToView(controller->view());
            if (context->requestsModalPresentation()) {
                // A modal banner opens at its action and fully pulled down before it is presented,
                // so it does not first appear short. It plays no sound on this path.
                controller->transitionToActionWithIdentifier(context->presentingActionIdentifier());
                controller->setBannerPullPercentage(1.0);
            } else {
                strong->_playSoundIfNecessaryForContext(context);
            }
            // Held under the keyboard's own reason, so it outlasts the transition; the hide's
            // finish lets it go.
            if (controller->showsKeyboard())
                setOrientationOverride(true, kKeyboardOrientationReason);
            controller->view()->setAlpha(strong->bannerAlpha_);
            auto presenter = bulletinWindow()->rootViewController();
            controller->presentInViewController(presenter, animated, [weakSelf, weakController, context, completion] {
                auto strong = weakSelf.lock();
                auto controller = weakController.lock();
                // Hidden while it slid in: the hide has ended the transition already.
                if (!strong || !controller || controller != strong->bannerViewController_)
                    return;
                {
                    // Set before the holds are released below, because a window that becomes free
                    // may try the next banner at once, and stickiness is what keeps that one from
                    // replacing the modal banner.
                    if (context->requestsModalPresentation())
                        strong->_setBannerSticky(true);
                    if (auto source = context->source())
                        source->bannerViewDidAppear(controller->bannerContentView());
                    strong->_releaseTransitionHolds();
                }
                if (completion)
                    completion();
            });
        });
}

void HTBannerController::_performReplaceTransitionWithContextReasonCompletion(const std::shared_ptr<HTUIBannerContext>& context,
                                                                            int reason, std::function<void()> completion)
{
    auto old = _bannerContext();
    HTBannerLog("Replacing old context: %@ with new context: %@", old ? old->description() : "(null)",
                context->description());
    // Stopped while the old context is still in place, since the sound is found through the
    // current item.
    _stopCurrentSound();
    std::weak_ptr<HTBannerController> weakSelf = self();
    // The controller, its view and its pan recognizer stay; only the context inside them changes.
    // That is why no recognizer is added here, unlike in a reveal.
    bannerViewController_->setBannerContextWithReplaceReasonCompletion(
        context, viewReasonForDismissReason(reason), [weakSelf, context, completion = std::move(completion)] {
            if (auto strong = weakSelf.lock()) {
                // When the sound starts at once, playingSound_ is already set as the holds go, so
                // a dequeue set off by the free window waits for the sound to end.
                strong->_playSoundIfNecessaryForContext(context);
                strong->_releaseTransitionHolds();
            }
            if (completion)
                completion();
        });
}

void HTBannerController::_performHideTransitionWithContextAnimatedReasonCompletion(bool animated, int reason,
                                                                                 std::function<void()> completion)
{
    // A hide that began while this one was being set up (an overdue one, let go as the window
    // stopped being busy) is the banner's one dismissal: this one ends with it, so whoever waits
    // on it (the notification centre's dismissal) is not left waiting for ever.
    if (bannerViewController_ && bannerViewController_->isBeingDismissed()) {
        bannerViewController_->runAfterTransition(std::move(completion));
        return;
    }
    auto context = _bannerContext();
    HTBannerLog("Hiding context: %@ for reason: %d", context ? context->description() : "(null)", reason);
    auto item = _bannerItem();
    // A valid sticky context hidden for reason 3 is kept if its source is registered, and the next
    // dequeue that may show it brings it back. With reason 4 or after invalidate() it is gone for
    // good.
    if (item && item->isSticky() && _shouldPendStickyBannerContextWithReason(context, reason) && context->isValid()) {
        pendingContextsNeedingRepop_.push_back(context);
        HTBannerLog("Pending sticky banner item for repop later: %@, reason: %d", context->description(), reason);
    }
    // Ends a drag under way: with the type at 0, later moves of the same touch no longer match in
    // _feedGestureHandler and cannot pull a banner that is leaving.
    activeGestureType_ = 0;
    _dropGestureHandler();
    const int viewReason = viewReasonForDismissReason(reason);
    auto controller = bannerViewController_;
    std::weak_ptr<HTBannerController> weakSelf = self();
    // The block holds the controller strongly, so the source still gets its content view at the
    // end, and the controller can be compared with the one that is current by then.
    auto finish = [weakSelf, controller, context, viewReason, completion = std::move(completion)] {
        auto strong = weakSelf.lock();
        if (strong) {
            strong->_stopCurrentSound();
            if (auto source = context ? context->source() : nullptr)
                source->bannerViewDidDismissForReason(controller->bannerContentView(), viewReason);
            setOrientationOverride(false, kKeyboardOrientationReason);
            setOrientationOverride(false, kBannerTransitionReason);
            bulletinWindow()->removeWindowClient(strong);
            // Set to zero, not counted down, because a reveal dropped by this hide never reaches
            // its own completion and would leave its count behind.
            strong->transitionCount_ = 0;
            // This also raises replaceDelay_ and starts the timers, so the next dequeue waits out
            // kReplaceInterval after a banner has gone. A dismiss timer that fires with no banner
            // finds no controller and does nothing.
            strong->_setBannerSticky(false);
            PWView::animateWithDurationAnimations(0.5, [] { _updateLockScreenForBannerVisible(false); });
            // Another banner may have been set up while this one slid out, and only the controller
            // this hide began with may be torn down.
            if (strong->bannerViewController_ == controller) {
                controller->invalidate();
                strong->bannerViewController_ = nullptr;
            }
            // Released after the old controller has been dropped, because the window becoming free
            // can lead to a dequeue, which must not find the dismissed banner still in place.
            bulletinWindow()->setBusyForReason(false, kBannerTransitionReason);
        }
        if (completion)
            completion();
    };
    if (!controller->isPresented()) {
        // Not on screen yet: its reveal is dropped, and the hide still ends, so nothing waits
        // on a banner that never came.
        if (auto source = context ? context->source() : nullptr)
            source->bannerViewWillDismissForReason(controller->bannerContentView(), viewReason);
        // In this branch finish runs before the method returns, so the caller's completion can run
        // inside the caller's own call.
        controller->abandonPresentation();
        finish();
        return;
    }
    if (auto source = context ? context->source() : nullptr)
        source->bannerViewWillDismissForReason(controller->bannerContentView(), viewReason);
    controller->dismissAnimated(animated, std::move(finish));
}

void HTBannerController::_updateLockScreenForBannerVisible(bool visible)
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    auto lockScreen = manager ? HTSafeCast<HTLockScreenViewController>(manager->lockScreenViewController()) : nullptr;
    if (!lockScreen)
        return;
    // Every hide reports, but only the lock screen stilled for a modal banner moves again, and not
    // on a dark screen.
    const bool stilled = lockScreen->modalBannerOverlayContext() != nullptr;
    // The overlay context is read above, before this call, because reporting the banner may change
    // it and the test below needs the state from before.
    lockScreen->noteModalBannerIsVisible(visible);
    auto view = lockScreen->lockScreenView();
    if (view && visible)
        view->stopAnimating();
    else if (view && stilled && !lockScreen->isInScreenOffMode())
        view->startAnimating();
}

// MARK: Gestures

void HTBannerController::_addBannerGestureRecognizersToView(const std::shared_ptr<PWView>& view)
{
    auto pan = std::make_shared<PWPanGestureRecognizer>();
    std::weak_ptr<HTBannerController> weakSelf = self();
    pan->addTargetAction(self(), [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto strong = weakSelf.lock())
            strong->_handleBannerPanGesture(recognizer);
    });
    // With this object as delegate, the pan is subject to gestureRecognizerShouldBegin, which
    // refuses sideways drags and drags during a transition.
    pan->setDelegate(self());
    view->addGestureRecognizer(pan);
}

bool HTBannerController::_bannerPanMayBeginWithVelocity(FNPoint velocity) const
{
    // The pan needs no gesture running, a free window and a drag that is more vertical than
    // sideways. A velocity of (30, -200) may begin; (200, 200) may not, as equal parts do not
    // count.
    return activeGestureType_ == 0 && !bulletinWindow()->isBusy() && std::fabs(velocity.y) > std::fabs(velocity.x);
}

bool HTBannerController::_dismissGestureTakesTouchAtLocation(FNPoint location) const
{
    const double height = bannerHeight();
    // The dismiss swipe starts in a band just below the banner that is as tall as the banner. For
    // a height of 80 it takes y above 80 up to and including 160; touches on the banner itself are
    // left to the pan.
    return height > 0 && location.y > height && location.y <= 2 * height;
}

bool HTBannerController::gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (recognizer == dismissGesture_) {
        auto gestures = HTSystemGestureManager::mainDisplayManager();
        const bool generally = gestures && gestures->isGestureWithTypeAllowed(kDismissBannerGestureType);
        const bool allowed = bulletinWindow()->allowsDismissBannerGesture();
        HTSystemGestureLog(kDismissGestureCategory, "shouldBegin: %@ generallyAllowed: %@ allowed: %@",
                           (generally && allowed) ? "YES" : "NO", generally ? "YES" : "NO", allowed ? "YES" : "NO");
        return generally && allowed;
    }
    auto pan = std::dynamic_pointer_cast<PWPanGestureRecognizer>(recognizer);
    if (!pan)
        return true;
    // The velocity is asked for in the banner's view only if that is already loaded; deciding on a
    // gesture must not load a view.
    auto view = bannerViewController_ && bannerViewController_->isViewLoaded() ? bannerViewController_->viewIfLoaded() : nullptr;
    return _bannerPanMayBeginWithVelocity(pan->velocityInView(view.get()));
}

bool HTBannerController::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                             const std::shared_ptr<PWTouch>& touch)
{
    if (recognizer != dismissGesture_)
        return true;
    const std::string touchName = touch ? touch->description() : "(null)";
    if (isShowingModalBannerWithKeyboard()) {
        HTSystemGestureLog(kDismissGestureCategory,
                           "touch: %@ not considered because we are showing a modal banner with a keyboard", touchName);
        return false;
    }
    const double height = bannerHeight();
    auto view = bannerViewController_ && bannerViewController_->isViewLoaded() ? bannerViewController_->viewIfLoaded() : nullptr;
    if (height == 0 || !view) {
        HTSystemGestureLog(kDismissGestureCategory, "touch: %@ not considered because bannerHeight: %f view: %@",
                           touchName, height, view ? view->description() : "(null)");
        return false;
    }
    // The touch is converted to the banner view's coordinates first, since the band is measured
    // from that view's top.
    if (_dismissGestureTakesTouchAtLocation(HTSystemGestureLocationForTouchInView(recognizer, touch, view.get()))) {
        HTSystemGestureLog(kDismissGestureCategory, "touch: %@ is considered because is in the right place", touchName);
        return true;
    }
    HTSystemGestureLog(kDismissGestureCategory,
                       "touch: %@ not considered because it outside the allowed bounds for a banner dismiss", touchName);
    return false;
}

void HTBannerController::_handleBannerPanGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    _feedGestureHandler(kBannerPanGestureType, recognizer);
}

void HTBannerController::_handleDismissBannerSystemGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    // Changed is left out of the log because it arrives with every movement of the finger.
    if (recognizer->state() != PWGestureRecognizerState::Changed)
        HTSystemGestureLog(kDismissGestureCategory, "changedState: %@", recognizer->description());
    _feedGestureHandler(kDismissBannerGestureType, recognizer);
}

void HTBannerController::_feedGestureHandler(int type, const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    const auto state = recognizer->state();
    if (state == PWGestureRecognizerState::Began) {
        // The first gesture to begin owns the banner until it ends. A second one, such as the
        // dismiss swipe during a pan, is ignored from its Began onwards.
        if (activeGestureType_ != 0 || !bannerViewController_)
            return;
        _dropGestureHandler();
        gestureHandler_ =
            HTBannerGestureHandler::pullDownHandlerWithBannerControllerBannerViewController(self(), bannerViewController_);
        gestureHandler_->setDelegate(self());
        activeGestureType_ = type;
    } else if (activeGestureType_ != type || !gestureHandler_) {
        return;
    }
    // The cast is not checked at run time, so both recognizers that feed this method must be kinds
    // of PWPanGestureRecognizer.
    auto pan = std::static_pointer_cast<PWPanGestureRecognizer>(recognizer);
    auto view = gestureHandler_->bannerViewController()->viewIfLoaded();
    // Displacement and velocity are taken in the superview's space, so that movement of the
    // banner's own view does not enter the figures.
    auto superview = view ? view->superview() : nullptr;
    const double displacement = pan->translationInView(superview.get()).y;
    const double velocity = pan->velocityInView(superview.get()).y;
    // This copy keeps the handler alive during the call, which may lead to a hide that drops
    // gestureHandler_.
    auto handler = gestureHandler_;
    // The gesture is over when the handler says it is done or when the state is neither Began nor
    // Changed. If a cancelled gesture did not reset the type, no later pan could begin.
    if (handler->handleGestureTypeStateLocationDisplacementVelocity(type, static_cast<int>(state),
                                                                    recognizer->locationInView(nullptr), displacement,
                                                                    velocity))
        activeGestureType_ = 0;
    else if (state != PWGestureRecognizerState::Began && state != PWGestureRecognizerState::Changed)
        activeGestureType_ = 0;
}

void HTBannerController::_dropGestureHandler()
{
    // Taken out of the member before it is invalidated, so a call back into this object finds no
    // handler and cannot drop the same one twice.
    auto handler = std::move(gestureHandler_);
    gestureHandler_ = nullptr;
    if (handler)
        handler->invalidate();
}

void HTBannerController::handlerPulledBannerByDisplacement(HTBannerGestureHandler& handler, double displacement)
{
    // Touching the banner to pull it counts as having noticed it: the sound stops with the first
    // displacement reported.
    _stopCurrentSound();
    if (const auto& controller = handler.bannerViewController())
        controller->setBannerPullDisplacement(displacement);
}

std::shared_ptr<PWView> HTBannerController::viewForSystemGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&)
{
    return bannerViewController_ ? bannerViewController_->viewIfLoaded() : nullptr;
}

void HTBannerController::bannerViewControllerDidRequestDismissal(const std::shared_ptr<PWViewController>&)
{
    // Forced, so a request from the banner itself is not put off by a busy window. It acts on
    // whichever banner is up, since the controller passed in is not compared.
    dismissBannerWithAnimationReasonForceEvenIfBusy(true, HTBannerDismissReasonLaunchedFromBanner, true);
}

void HTBannerController::bannerViewControllerDidRequestSticky(const std::shared_ptr<PWViewController>& controller, bool sticky)
{
    // A controller that is only cached, or has already been replaced, must not change the timers
    // of the banner on screen.
    if (controller == bannerViewController_)
        _setBannerSticky(sticky);
}

void HTBannerController::bannerViewControllerWillSelectActionWithContext(const std::shared_ptr<PWViewController>& controller,
                                                                         const std::shared_ptr<HTUIBannerAction>& action,
                                                                         const std::shared_ptr<FNObject>& actionContext)
{
    auto banner = std::dynamic_pointer_cast<HTBannerContainerViewController>(controller);
    auto context = banner ? banner->bannerContext() : nullptr;
    auto item = context ? std::dynamic_pointer_cast<HTBulletinBannerItem>(context->item()) : nullptr;
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    // The context is kept only for a foreground action chosen while the UI is locked. Any other
    // choice clears it, so one left from an earlier action is not used for this one.
    if (item && action && action->activationMode() == POActionActivationModeForeground && manager && manager->isUILocked())
        lockScreenActionContext_ = item->lockScreenActionContextWithContext(actionContext);
    else
        lockScreenActionContext_ = nullptr;
}

void HTBannerController::bannerViewControllerDidSelectAction(const std::shared_ptr<PWViewController>&)
{
    // Stopped here so that the sound ends with the tap; the hide by itself would stop it only
    // after the banner has slid out.
    _stopCurrentSound();
    dismissBannerWithAnimationReasonForceEvenIfBusy(true, HTBannerDismissReasonLaunchedFromBanner, true);
}

void HTBannerController::bannerViewControllerDidReceiveRaiseGesture(const std::shared_ptr<PWViewController>&)
{
    // Held until the next banner transition or the lock screen lighting up.
    bulletinWindow()->setBusyForReason(true, kRaiseGestureReason);
}

void HTBannerController::bannerViewControllerDidPullDown(const std::shared_ptr<PWViewController>&)
{
    // A pulled-down banner may take the hardware keys, and it stays until the user is done with it.
    HTWorkspaceUpdateFrontmostApplicationEventPort();
    // Being sticky cancels both timers, so a banner opened by hand is neither timed out nor
    // replaced until something asks for its dismissal or ends the stickiness.
    _setBannerSticky(true);
}
