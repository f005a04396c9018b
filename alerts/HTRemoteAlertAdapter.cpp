/*
 * Wraps a view controller served by another process as a shell alert. A request fetches the
 * controller, builds an adapter around it, applies the options and hands it to the requester; the
 * controller then calls back through the host interface and the termination handler. An end from
 * the shell's side goes through _terminate, one from the service's side through
 * _didTerminateWithError, which tells the delegate at once and leaves the dismissal to a workspace
 * event. Handlers and lock actions are moved out before they are called, so each one set runs at
 * most once.
 */
#include "alerts/HTRemoteAlertAdapter.h"

#include "applications/HTApplication.h"
#include "applications/HTDeactivationSettings.h"
#include "device/HTBacklightController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "foundation/FNDigest.h"
#include "foundation/FNLog.h"
#include "hearthservices/HTSRemoteAlertService.h"
#include "hearthservices/HTSUIRemoteAlertOptions.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "telephony/HTInCallAlertManager.h"
#include "alerts/HTAlertItemsController.h"
#include "alerts/HTAlertView.h"
#include "workspace/HTWorkspaceHome.h"

HTRemoteAlertAdapter::HTRemoteAlertAdapter(std::shared_ptr<HTSUIRemoteViewController> controller) : controller_(std::move(controller))
{
    if (!controller_)
        return;
    controller_->setTerminationHandler([this](const std::optional<FNError>& error) {
        // The controller is this adapter's own, so the adapter is alive while it calls.
        _didTerminateWithError(error);
    });
    controller_->setHost(this);
}

HTRemoteAlertAdapter::~HTRemoteAlertAdapter()
{
    // The controller is shared and may outlive the adapter, while its handler and host hold plain
    // pointers to it. Both are cleared first so that no later callback reaches a destroyed object.
    if (controller_) {
        controller_->setTerminationHandler(nullptr);
        controller_->setHost(nullptr);
    }
    _cleanupIdleTimerDisabledReasons();
}

double HTRemoteAlertAdapter::autoLockTime() const
{
    // Zero, the initial value, and negative durations fall back to the alert's ordinary time.
    return requestedAutoLockTime_ > 0 ? requestedAutoLockTime_ : HTAlert::autoLockTime();
}

void HTRemoteAlertAdapter::remoteAlertWantsToSetIdleTimerDisabledForReason(bool disabled, const std::string& reason)
{
    // Only the alert in front may keep the screen awake; any alert may let it sleep again.
    if (disabled && HTWorkspaceActiveAlert().get() != this)
        return;
    if (disabled)
        idleTimerDisabledReasons_.insert(reason);
    else
        idleTimerDisabledReasons_.erase(reason);
    HTBacklightController::sharedInstance()->setIdleTimerDisabledForReason(disabled, reason);
}

void HTRemoteAlertAdapter::_cleanupIdleTimerDisabledReasons()
{
    // The set is emptied before the reasons are released, so a second call, such as the
    // destructor's after a termination event, finds nothing to do. The backlight controller is
    // looked up without being created, as this can run during teardown.
    auto reasons = std::exchange(idleTimerDisabledReasons_, {});
    if (reasons.empty())
        return;
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    if (!backlight)
        return;
    for (const auto& reason : reasons)
        backlight->setIdleTimerDisabledForReason(false, reason);
}

void HTRemoteAlertAdapter::remoteAlertWantsToLockUIAndDismiss()
{
    // Set before anything else, so that code run by the actions or by the lock already sees that
    // this alert goes with the lock. Actions set by the requester replace the forced lock: when
    // there are some, nothing is locked here.
    dismissOnUILock_ = true;
    noteInCallAlertGone();
    if (lockUIAndDismissActions_) {
        performLockUIAndDismissActions();
        return;
    }
    // Not a named lock source, so the lock is forced.
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(
        7, FNValue::dictionary({{HTUILockOptionsForceLockKey, true}}));
}

void HTRemoteAlertAdapter::remoteAlertWantsToSetStatusBarHiddenWithDuration(bool hidden, double)
{
    // The parameter and the field have opposite senses: hidden true while the bar is wanted
    // compares true with false and goes on, and a repeated hide compares false with false and
    // stops.
    if (wantsToShowStatusBar_ == !hidden)
        return;
    // The wish is recorded even when the delegate is not told, so showsHearthStatusBar() answers
    // with the latest one.
    wantsToShowStatusBar_ = !hidden;
    // While the activation animation owns the status bar, it takes the wish from here itself.
    if (wantsToManageStatusBarAtActivation_ || !canManageStatusBarVisibility_)
        return;
    if (auto delegate = alertDelegate())
        delegate->alertDidChangeStatusBarVisibility(*this, wantsToShowStatusBar_);
}

void HTRemoteAlertAdapter::setLockUIAndDismissActions(std::function<void()> actions)
{
    // Pending actions are run rather than dropped, so whoever set them still gets the call when
    // another requester replaces them.
    performLockUIAndDismissActions();
    lockUIAndDismissActions_ = std::move(actions);
}

std::shared_ptr<HTAlertView> HTRemoteAlertAdapter::alertDisplayViewWithSize(FNSize size)
{
    auto content = controller_ ? controller_->contentView() : nullptr;
    if (!content)
        return nullptr;
    auto display = std::make_shared<HTAlertView>(FNRect::make(0, 0, size.width, size.height));
    content->setFrame(display->bounds());
    display->addSubview(content);
    // A view asked for before the display existed is replaced by it.
    if (isViewLoaded())
        setView(display);
    return display;
}

void HTRemoteAlertAdapter::viewDidLayoutSubviews()
{
    HTAlert::viewDidLayoutSubviews();
    // The content is resized here just while it sits directly in this alert's view; once moved
    // into some other superview, its frame is left alone.
    if (auto content = controller_ ? controller_->contentView() : nullptr; content && content->superview() == view())
        content->setFrame(view()->bounds());
}

void HTRemoteAlertAdapter::noteInCallAlertGone()
{
    auto inCall = HTInCallAlertManager::sharedInstance();
    if (inCall->currentActiveInCallAlert().get() == this)
        inCall->setCurrentActiveInCallAlert(nullptr);
}

const std::string& HTRemoteAlertAdapter::serviceBundleIdentifier() const
{
    static const std::string none;
    return controller_ ? controller_->serviceName() : none;
}

bool HTRemoteAlertAdapter::disablesFadeInAnimation() const
{
    return controller_ && controller_->disablesFadeInAnimation();
}

bool HTRemoteAlertAdapter::wantsWallpaperTunnel() const
{
    return controller_ && controller_->wantsWallpaperTunnel();
}

int HTRemoteAlertAdapter::requestedBackgroundStyle() const
{
    return controller_ ? controller_->requestedBackgroundStyle() : 0;
}

void HTRemoteAlertAdapter::noteShouldStopDisablingStatusBarOverrides()
{
    // Holds until the next deactivate(), which clears it; until then
    // statusBarStyleOverridesToCancel() answers 0.
    dontCancelStatusBarStyleOverrides_ = true;
    if (controller_)
        controller_->noteShouldStopDisablingStatusBarOverrides();
}

// An option of the request, counted as absent when it is of another type.
static std::optional<bool> remoteAlertAdapterFlagOption(const FNValue& options, const char* key)
{
    return options[key].asBoolean();
}

static std::optional<std::int64_t> remoteAlertAdapterIntegerOption(const FNValue& options, const char* key)
{
    const FNValue& value = options[key];
    if (!value.isInteger())
        return std::nullopt;
    return value.integerValue();
}

// The request's options that shape the alert, in the order they are applied.
static void remoteAlertAdapterApplyOptions(HTRemoteAlertAdapter& adapter, const FNValue& options)
{
    if (const FNValue& impersonated = options[HTSUIRemoteAlertOptionImpersonatedAutocastApp];
        impersonated.isString() && !impersonated.stringValue().empty())
        adapter._setImpersonatedApplicationBundleID(impersonated.stringValue());
    // Missing flags are applied as false, whereas a missing integer option leaves the adapter's
    // present value untouched. On a new adapter both give the defaults.
    adapter.setDismissWithHomeButton(
        remoteAlertAdapterFlagOption(options, HTSUIRemoteAlertOptionDismissWithHomeButton).value_or(false));
    if (auto style = remoteAlertAdapterIntegerOption(options, HTSUIRemoteAlertOptionDismissalAnimationStyle))
        adapter._setDismissalAnimationStyle(int(*style));
    if (auto orientation = remoteAlertAdapterIntegerOption(options, HTSUIRemoteAlertOptionLaunchingInterfaceOrientation))
        adapter._setLaunchingInterfaceOrientation(int(*orientation));
    adapter._setHasTranslucentBackground(
        remoteAlertAdapterFlagOption(options, HTSUIRemoteAlertOptionHasTranslucentBackground).value_or(false));
    adapter._setSuppressesVesper(remoteAlertAdapterFlagOption(options, HTSUIRemoteAlertOptionSuppressVesper).value_or(false));
    if (auto style = remoteAlertAdapterIntegerOption(options, HTSUIRemoteAlertOptionStatusBarStyle))
        adapter._setCustomStatusBarStyle(*style);
    if (const FNValue& activity = options[HTSUIRemoteAlertOptionActivityContinuationIdentifier]; activity.isString())
        adapter.noteActivatedForActivityContinuationWithIdentifier(activity.stringValue());
    if (const FNValue& info = options[HTSUIRemoteAlertOptionUserInfo]; info.isDictionary() && adapter.remoteViewController())
        adapter.remoteViewController()->setUserInfo(info);
}

void HTRemoteAlertAdapter::_setDismissalAnimationStyle(int style)
{
    // Alert items are touched just on a change between 1 and 2. A new adapter starts at 0, so
    // applying style 2 from a request merely stores it, while a later change from 2 to 1
    // deactivates the items. The old style is compared before it is overwritten.
    if (style == dismissalAnimationStyle_)
        return;
    auto items = HTAlertItemsController::sharedInstance();
    // Leaving style 2 the alert covers the system again, and alert items give way to it.
    if (dismissalAnimationStyle_ == 2 && style == 1)
        items->deactivateAlertItemsForFullscreenAlertActivationAndPendMiniAlerts(shouldPendAlertItemsWhileActive());
    else if (dismissalAnimationStyle_ == 1 && style == 2)
        items->stopPendingAlertItemsForFullscreenAlert();
    dismissalAnimationStyle_ = style;
}

void HTRemoteAlertAdapter::_setCustomStatusBarStyle(std::int64_t style)
{
    hasCustomStatusBarStyle_ = true;
    customStatusBarStyle_ = style;
}

std::int64_t HTRemoteAlertAdapter::statusBarStyle() const
{
    return hasCustomStatusBarStyle_ ? customStatusBarStyle_ : HTAlert::statusBarStyle();
}

int HTRemoteAlertAdapter::preferredInterfaceOrientationForPresentation() const
{
    // Values outside 1 to 4, including the initial 0, count as no wish: 3 is returned as it is, 0
    // or 7 leaves the choice to the base class.
    if (desiredLaunchingInterfaceOrientation_ >= 1 && desiredLaunchingInterfaceOrientation_ <= 4)
        return desiredLaunchingInterfaceOrientation_;
    return HTAlert::preferredInterfaceOrientationForPresentation();
}

bool HTRemoteAlertAdapter::_shouldDismissSwitcherOnActivation() const
{
    // The base class is asked just for style 2; under the other styles the switcher is dismissed
    // regardless.
    return dismissalAnimationStyle_ != 2 || HTAlert::_shouldDismissSwitcherOnActivation();
}

void HTRemoteAlertAdapter::requestRemoteViewServiceOptionsCompletion(
    const std::string& serviceName, const FNValue& options, std::function<void(std::shared_ptr<HTRemoteAlertAdapter>)> completion)
{
    const FNValue className = options[HTSUIRemoteAlertOptionViewControllerClass];
    // The options are captured by value because the reply may come after the caller's dictionary
    // is gone. A class option that is absent or no string is passed as an empty name.
    HTSUIRemoteViewService::sharedInstance()->requestViewControllerWithServiceClass(
        serviceName, className.isString() ? className.stringValue() : std::string(),
        [completion = std::move(completion), options](std::shared_ptr<HTSUIRemoteViewController> controller) {
            if (!controller) {
                completion(nullptr);
                return;
            }
            auto adapter = std::make_shared<HTRemoteAlertAdapter>(std::move(controller));
            // Applied before the completion, so the requester receives an adapter that is already
            // configured and may present it right away.
            remoteAlertAdapterApplyOptions(*adapter, options);
            completion(adapter);
        });
}

void HTRemoteAlertAdapter::requestWithConfigurationCompletion(
    const std::shared_ptr<HTSRemoteAlertConfiguration>& configuration,
    std::function<void(std::shared_ptr<HTRemoteAlertAdapter>, std::optional<FNError>)> completion)
{
    // Only the class, user info and impersonated application are carried over; the remaining
    // options stay absent and get their defaults, so a home tap, for one, does not dismiss such an
    // alert unless the flag is set later.
    FNValue options = FNValue::dictionary({{HTSUIRemoteAlertOptionViewControllerClass, configuration->viewControllerClassName()}});
    if (configuration->userInfo().isDictionary())
        options.set(HTSUIRemoteAlertOptionUserInfo, configuration->userInfo());
    if (configuration->impersonatedAutocastAppIdentifier())
        options.set(HTSUIRemoteAlertOptionImpersonatedAutocastApp, *configuration->impersonatedAutocastAppIdentifier());
    requestRemoteViewServiceOptionsCompletion(
        configuration->serviceName(), options,
        [completion = std::move(completion), service = configuration->serviceName()](std::shared_ptr<HTRemoteAlertAdapter> adapter) {
            // The request below reports failure as a bare nullptr, so the error is made up here
            // and names the service. Its domain is the one used for a view service's own failures.
            if (adapter)
                completion(std::move(adapter), std::nullopt);
            else
                completion(nullptr, FNError{PWViewServiceInterfaceErrorDomain, 1, "no view controller from " + service});
        });
}

std::shared_ptr<HTRemoteAlertAdapter> HTRemoteAlertAdapter::self()
{
    return std::static_pointer_cast<HTRemoteAlertAdapter>(shared_from_this());
}

void HTRemoteAlertAdapter::synchronizeAnimationsInActions(const std::function<void()>& actions)
{
    controller_->synchronizeAnimationsInActions(actions);
}

void HTRemoteAlertAdapter::_terminate()
{
    FNLogDebug("%s %@ -> %@", __func__, description(), controller_ ? controller_->serviceName() + ":" + controller_->className() : std::string());
    if (terminated_)
        return;
    // Set before disconnecting, so a call that comes back in here meanwhile returns at once.
    // Without an alert manager there is no presentation to dismiss, and that step is left out.
    terminated_ = true;
    if (controller_)
        controller_->disconnect();
    noteInCallAlertGone();
    if (alertManager())
        dismissAlert();
}

bool HTRemoteAlertAdapter::matchesRemoteAlertServiceOptions(const std::string& serviceName, const FNValue& options) const
{
    const FNValue className = options[HTSUIRemoteAlertOptionViewControllerClass];
    // A request that names no class matches no adapter, even when the service is the same.
    return controller_ && controller_->serviceName() == serviceName && className.isString() &&
           controller_->className() == className.stringValue();
}

bool HTRemoteAlertAdapter::matchesAnyInCallService() const
{
    return controller_ && controller_->serviceName() == HTInCallServiceName;
}

bool HTRemoteAlertAdapter::matchesInCallUIService() const
{
    return matchesAnyInCallService() && controller_->className() == TWInCallRemoteAlertViewControllerClassName;
}

void HTRemoteAlertAdapter::setActivationHandlerDeactivationHandler(Handler activation, Handler deactivation)
{
    activationHandler_ = std::move(activation);
    deactivationHandler_ = std::move(deactivation);
}

void HTRemoteAlertAdapter::performLockUIAndDismissActions()
{
    // The actions are taken out before they run. They may therefore set new ones, or lead back
    // here, without being run twice or wiping what they set.
    if (auto actions = std::exchange(lockUIAndDismissActions_, nullptr))
        actions();
}

void HTRemoteAlertAdapter::noteActivatedForCustomReason(const std::string& reason)
{
    if (controller_)
        controller_->noteActivatedForCustomReason(reason);
}

void HTRemoteAlertAdapter::noteActivatedForActivityContinuationWithIdentifier(const std::string& identifier)
{
    auto uuid = FNUUIDStringFromString(identifier);
    if (!uuid) {
        FNLog("Not continuing activity %@ in %@: the identifier is no UUID", FNLogQuoted(identifier, 64), description());
        return;
    }
    // The service gets the result of the UUID conversion, not the text as it was received.
    if (controller_)
        controller_->noteActivatedForActivityContinuationWithIdentifier(*uuid);
}

void HTRemoteAlertAdapter::handleDoubleHeightStatusBarTap()
{
    if (controller_)
        controller_->handleDoubleHeightStatusBarTap();
}

void HTRemoteAlertAdapter::activate()
{
    // The base class activates first, so the handler and the delegate hear of an alert that has
    // already been through it. A later activation finds the handler gone and reaches just the
    // delegate.
    HTAlert::activate();
    // However it was asked for, the in-call interface in front is the one to bring back later,
    // while its service still serves it.
    if (matchesInCallUIService() && !hasEnded()) {
        auto inCall = HTInCallAlertManager::sharedInstance();
        if (inCall->currentActiveInCallAlert().get() != this)
            inCall->setCurrentActiveInCallAlert(self());
    }
    if (auto handler = std::exchange(activationHandler_, nullptr))
        handler(true);
    if (auto delegate = delegate_.lock())
        delegate->remoteAlertAdapterDidActivate(self());
}

bool HTRemoteAlertAdapter::handleMenuButtonTap()
{
    // The service's claim on the button comes before dismissWithHomeButton_. The events are a bit
    // mask: 24 contains 16 and goes to the service, 8 does not and falls through. The tap counts
    // as handled even when neither branch applies.
    if (controller_ && (controller_->desiredHardwareButtonEvents() & HTRemoteAlertHomeButtonEvent)) {
        controller_->handleHomeButtonPressed();
        return true;
    }
    if (dismissWithHomeButton_) {
        // Recorded before the dismissal, so code that runs during it can tell a user's home press
        // from other causes; deactivate() clears it.
        userRequestedHomeButtonDismissal_ = true;
        dismissAlert();
    }
    return true;
}

std::uint32_t HTRemoteAlertAdapter::statusBarStyleOverridesToCancel() const
{
    if (dontCancelStatusBarStyleOverrides_)
        return 0;
    // The complement turns the overrides to keep into those to cancel: a wish of 0x5 gives
    // 0xFFFFFFFA, and no wish or no controller gives all 32 bits.
    return ~(controller_ ? controller_->desiredStatusBarStyleOverrides() : 0u);
}

void HTRemoteAlertAdapter::_didTerminateWithError(const std::optional<FNError>& error)
{
    FNLogDebug("%s %@ -> %@", __func__, description(), error ? error->description : std::string("(null)"));
    // The in-call manager may hold the last reference, let go of just below: the adapter lives
    // to the end of its own report.
    const std::shared_ptr<HTRemoteAlertAdapter> keepAlive = std::static_pointer_cast<HTRemoteAlertAdapter>(shared_from_this());
    // Set before the in-call manager and the delegate are told, so that hasEnded() is true in
    // their code and an activation from there does not register this alert as the current in-call
    // interface again.
    serviceEnded_ = true;
    _setRequestedDismissal(true);
    noteInCallAlertGone();
    if (auto delegate = delegate_.lock()) {
        if (error)
            delegate->remoteAlertAdapterDidTerminateWithError(self(), *error);
        else
            delegate->remoteAlertAdapterDidRequestDismissal(self());
    }
    // The event holds the adapter weakly, so a queued event does not prolong its life. If the
    // adapter is gone by then, its destructor has already released the idle timer reasons.
    std::weak_ptr<HTRemoteAlertAdapter> weakAdapter = keepAlive;
    // A plain dismissal carries no error and gives false, as does an error of another domain; both
    // end in dismissAlert() below.
    const bool serviceFailed = error && error->domain == PWViewServiceInterfaceErrorDomain;
    SHWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
        SHWorkspaceEvent::eventWithNameHandler("remoteAlertDidTerminateWithError", [weakAdapter, serviceFailed] {
            auto adapter = weakAdapter.lock();
            if (!adapter)
                return;
            // Run before the alert is dismissed or home is activated, so the requester's pending
            // lock actions are carried out on either path.
            adapter->performLockUIAndDismissActions();
            adapter->_cleanupIdleTimerDisabledReasons();
            // The service's own application in front has lost its view service: home is what is left.
            auto current = HTWorkspaceCurrentApplication();
            if (serviceFailed && current && current->bundleIdentifier() == adapter->serviceBundleIdentifier()) {
                HTWorkspaceActivateHearth();
                return;
            }
            adapter->dismissAlert();
        }));
}

void HTRemoteAlertAdapter::deactivate()
{
    userRequestedHomeButtonDismissal_ = false;
    dontCancelStatusBarStyleOverrides_ = false;
    // Read before the base class deactivates, so the decision rests on the settings as they were
    // on entry.
    const bool suspendedOnly = boolForDeactivationSetting(HTDeactivationSettingAlertEventOnly);
    HTAlert::deactivate();
    // A suspension for an alert event keeps the deactivation handler in place for the real
    // deactivation, which then takes it out and calls it once.
    if (suspendedOnly)
        return;
    if (auto handler = std::exchange(deactivationHandler_, nullptr))
        handler(true);
    if (auto delegate = delegate_.lock())
        delegate->remoteAlertAdapterDidDeactivate(self());
}
