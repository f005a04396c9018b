#include "softwareupdate/HTSoftwareUpdateAlertItems.h"

#include "softwareupdate/HTAutoInstallOperation+Hearth.h"
#include "softwareupdate/HTSoftwareUpdateAuthenticationAlertViewController.h"
#include "softwareupdate/HTSoftwareUpdateController.h"
#include "softwareupdate/HTSoftwareUpdateLogger.h"
#include "softwareupdate/HTSoftwareUpdateSizeStrings.h"
#include "softwareupdate/HTSoftwareUpdateTypes.h"
#include "softwareupdate/HTSoftwareUpdateVerifyingUpdateAlertViewController.h"

#include "core/HTDeviceClass.h"
#include "core/HTPlatformController.h"
#include "core/HTSetupManager.h"
#include "foundation/FNNumberFormatter.h"
#include "foundation/FNTimer.h"
#include "lockscreen/HTDeviceLockController.h"
#include "osupdate/OUManagerClient.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWDevice.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"

namespace {

constexpr const char* kHTSoftwareUpdateInternalFeedbackAddress = "https://feedback.varnel.internal/software-update";

std::string htDeactivateReasonName(HTAlertItemDeactivationReason reason)
{
    switch (reason) {
    case HTAlertItemDeactivationReasonLock:
        return "Lock";
    case HTAlertItemDeactivationReasonPend:
        return "Pend";
    case HTAlertItemDeactivationReasonMenuButtonOrSystemGesture:
        return "MenuButtonOrSystemGesture";
    case HTAlertItemDeactivationReasonButton:
        return "Button";
    case HTAlertItemDeactivationReasonAutoDismiss:
        return "AutoDismiss";
    case HTAlertItemDeactivationReasonProgrammatic:
        return "Programmatic";
    case HTAlertItemDeactivationReasonLockScreenDismissal:
        return "LockScreenDismissal";
    default:
        return "Unknown";
    }
}

std::string htInstallAlertStyleEnumeratorName(std::uint64_t style)
{
    switch (style) {
    case HTSoftwareUpdateInstallAlertStyleAutoDownload:
        return "HTSoftwareUpdateInstallAlertStyleAutoDownload";
    case HTSoftwareUpdateInstallAlertStyleInstallWithCountdown:
        return "HTSoftwareUpdateInstallAlertStyleInstallWithCountdown";
    case HTSoftwareUpdateInstallAlertStyleInstallWithoutCountdown:
        return "HTSoftwareUpdateInstallAlertStyleInstallWithoutCountdown";
    default:
        return "(null)";
    }
}

// A phone or music player taller than 480 points, or a tablet: room for the passcode page that names the window.
bool htSoftwareUpdateDeviceFitsTonightPasscodePage()
{
    if (HTDeviceIsTablet())
        return true;
    auto screen = PWScreen::mainScreen();
    return (HTDeviceIsPhone() || HTDeviceIsMediaPlayer()) && screen && screen->_referenceBounds().size.height > 480;
}

bool htSoftwareUpdateDeviceHasPasscode()
{
    auto lock = HTDeviceLockController::sharedController();
    return lock && lock->hasPasscodeSet();
}

} // namespace

std::optional<std::string> HTStringFromSoftwareUpdateInstallAlertStyle(std::uint64_t style)
{
    switch (style) {
    case HTSoftwareUpdateInstallAlertStyleAutoDownload:
        return "Auto-download";
    case HTSoftwareUpdateInstallAlertStyleInstallWithCountdown:
        return "Install with countdown";
    case HTSoftwareUpdateInstallAlertStyleInstallWithoutCountdown:
        return "Install without countdown";
    default:
        return std::nullopt;
    }
}

// Base.

HTBaseSoftwareUpdateAlertItem::HTBaseSoftwareUpdateAlertItem(std::shared_ptr<OUDescriptor> descriptor,
                                                             std::shared_ptr<HTSoftwareUpdateController> controller)
    : descriptor_(std::move(descriptor)), controller_(std::move(controller))
{
    if (!descriptor_)
        HTSoftwareUpdateLog("Must have a valid descriptor");
}

std::string HTBaseSoftwareUpdateAlertItem::updateName() const
{
    return descriptor_ ? descriptor_->humanReadableUpdateName() : std::string();
}

std::string HTBaseSoftwareUpdateAlertItem::modelSpecificLocalizedString(const std::string& key)
{
    return HTSoftwareUpdateModelSpecificLocalizedString(key);
}

void HTBaseSoftwareUpdateAlertItem::activateSoftwareUpdateSettingsDisplay()
{
    activateDisplayWithURL(kHTSoftwareUpdateSettingsURL);
}

void HTBaseSoftwareUpdateAlertItem::activateDisplayWithURL(const std::string& url)
{
    if (auto application = HTWorkspaceApplicationForURLWithActivationURL(url))
        HTWorkspaceActivateApplication(application);
}

void HTBaseSoftwareUpdateAlertItem::willDeactivateForReason(HTAlertItemDeactivationReason reason)
{
    HTSoftwareUpdateLog("[%@] Dismissing for reason: %@", className(), htDeactivateReasonName(reason));
    HTAlertItem::willDeactivateForReason(reason);
}

void HTBaseSoftwareUpdateAlertItem::addButton(const std::string& title, std::function<void()> action)
{
    const long index = alertSheet()->addButtonWithTitle(title);
    if (index < 0)
        return;
    if (buttonActions_.size() <= static_cast<std::size_t>(index))
        buttonActions_.resize(static_cast<std::size_t>(index) + 1);
    buttonActions_[static_cast<std::size_t>(index)] = std::move(action);
}

void HTBaseSoftwareUpdateAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= buttonActions_.size() || !buttonActions_[static_cast<std::size_t>(index)])
        return;
    // The action may end the item; keep it while it runs.
    auto self = selfItem();
    auto action = buttonActions_[static_cast<std::size_t>(index)];
    action();
}

std::shared_ptr<HTBaseSoftwareUpdateAlertItem> HTBaseSoftwareUpdateAlertItem::selfItem()
{
    return std::static_pointer_cast<HTBaseSoftwareUpdateAlertItem>(shared_from_this());
}

// Install alert.

HTSoftwareUpdateInstallAlertItem::HTSoftwareUpdateInstallAlertItem(std::shared_ptr<OUDescriptor> descriptor, std::uint64_t style,
                                                                   std::shared_ptr<HTSoftwareUpdateController> controller,
                                                                   std::shared_ptr<OUAutoInstallOperation> operation,
                                                                   std::shared_ptr<HTSoftwareUpdateInstallOptions> options)
    : HTBaseSoftwareUpdateAlertItem(std::move(descriptor), std::move(controller)), style_(style), options_(std::move(options))
{
    _setTryTonightOperation(std::move(operation));
    // An update's prompt shows over a full-screen alert rather than waiting behind it.
    setOrderOverHTAlert(true);
}

HTSoftwareUpdateInstallAlertItem::~HTSoftwareUpdateInstallAlertItem()
{
    if (countdownTimer_)
        countdownTimer_->invalidate();
}

std::shared_ptr<OUAutoInstallOperation> HTSoftwareUpdateInstallAlertItem::tryTonightOperation() const
{
    return handler_ ? handler_->tryTonightOperation() : nullptr;
}

void HTSoftwareUpdateInstallAlertItem::_setTryTonightOperation(std::shared_ptr<OUAutoInstallOperation> operation)
{
    if (!operation) {
        handler_.reset();
        return;
    }
    if (!handler_ || handler_->tryTonightOperation() != operation)
        handler_ = std::make_shared<HTSoftwareUpdateInstallOperationLifeCycleHandler>(std::move(operation));
}

std::string HTSoftwareUpdateInstallAlertItem::description() const
{
    return FNFormat("<%@:%p - %@>", className(), static_cast<const void*>(this),
                    HTStringFromSoftwareUpdateInstallAlertStyle(style_).value_or("(null)"));
}

bool HTSoftwareUpdateInstallAlertItem::undimsScreen() const
{
    return !(options_ && options_->automaticInstallAttempt());
}

std::optional<std::string> HTSoftwareUpdateInstallAlertItem::lockLabel() const
{
    return localizedString("SOFTWARE_UPDATE_INSTALL_ALERT_LOCK_LABEL");
}

std::optional<std::string> HTSoftwareUpdateInstallAlertItem::shortLockLabel() const
{
    return localizedString("SOFTWARE_UPDATE_INSTALL_ALERT_LOCK_LABEL_SHORT");
}

void HTSoftwareUpdateInstallAlertItem::performUnlockAction()
{
    if (style_ == HTSoftwareUpdateInstallAlertStyleInstallWithCountdown)
        dismiss();
}

void HTSoftwareUpdateInstallAlertItem::configureRequirePasscodeForActions(bool locked, bool)
{
    forgetButtonActions();
    auto sheet = alertSheet();
    sheet->setTitle(localizedString("SOFTWARE_UPDATE_INSTALL_ALERT_TITLE"));
    if (style_ == HTSoftwareUpdateInstallAlertStyleInstallWithCountdown) {
        _updateBodyTextForCountdown();
    } else if (style_ == HTSoftwareUpdateInstallAlertStyleInstallWithoutCountdown) {
        sheet->setBodyText(FNFormat(localizedString("SOFTWARE_UPDATE_INSTALL_ALERT_NON_COUNTDOWN_BODY"), updateName()));
    } else {
        std::string body = FNFormat(modelSpecificLocalizedString("SOFTWARE_UPDATE_INSTALL_ALERT_AUTO_DOWNLOAD_BODY"), updateName());
        if (HTPlatformController::sharedInstance()->isInternalInstall())
            body = FNFormat("%@\n\n%@", body,
                            FNFormat(localizedString("SOFTWARE_UPDATE_INSTALL_ALERT_AUTO_DOWNLOAD_INTERNAL_LIVABILITY"),
                                     descriptor() ? descriptor()->productBuildVersion() : std::string(),
                                     kHTSoftwareUpdateInternalFeedbackAddress));
        sheet->setBodyText(body);
    }
    std::weak_ptr<HTSoftwareUpdateInstallAlertItem> weakSelf = std::static_pointer_cast<HTSoftwareUpdateInstallAlertItem>(selfItem());
    addButton(localizedString("SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_NOW"), [weakSelf] {
        if (auto self = weakSelf.lock())
            self->_installUpdateNowFromTimer(false);
    });
    auto operation = tryTonightOperation();
    if (operation && HTAutoInstallOperationScheduleType(*operation) != HTAutoInstallForecastScheduleTypeUnknown && !locked) {
        addButton(localizedString("SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_LATER"), [weakSelf] {
            if (auto self = weakSelf.lock())
                self->laterAction();
        });
    } else {
        addButton(localizedString("SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_REMIND_ME_LATER"), [weakSelf] {
            auto self = weakSelf.lock();
            if (!self)
                return;
            HTSoftwareUpdateLog("[%@] Remind me later action taken", self->className());
            self->_scheduleInstallAlertRepopOnDismissWithReason(
                FNFormat("\"Later\" from %@ of style: %@", self->className(), htInstallAlertStyleEnumeratorName(self->style_)));
            self->buttonDismissed();
        });
    }
    if (style_ == HTSoftwareUpdateInstallAlertStyleAutoDownload) {
        addButton(localizedString("SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_DETAILS"), [weakSelf] {
            auto self = weakSelf.lock();
            if (!self)
                return;
            HTSoftwareUpdateLog("[%@] Route to settings action taken", self->className());
            self->_scheduleInstallAlertRepopOnDismissWithReason(
                FNFormat("\"Details\" from %@ of style: %@", self->className(), htInstallAlertStyleEnumeratorName(self->style_)));
            self->activateSoftwareUpdateSettingsDisplay();
            self->buttonDismissed();
        });
    }
    if (style_ == HTSoftwareUpdateInstallAlertStyleInstallWithCountdown && !countdownTimer_)
        willPresentAlertView(sheet);
}

void HTSoftwareUpdateInstallAlertItem::laterAction()
{
    HTSoftwareUpdateLog("[%@] Attempting to showing install tonight alert.", className());
    auto operation = tryTonightOperation();
    if (operation && HTAutoInstallOperationIsValid(*operation)) {
        showInstallTonightPrompt();
        return;
    }
    HTSoftwareUpdateLog("[%@] Try tonight operation (%p) is no longer valid.  Refreshing it.", className(), operation.get());
    std::shared_ptr<OUAutoInstallOperation> fresh;
    softwareUpdateController()->_createInstallTonightOperationWithResult(
        [&fresh](std::shared_ptr<OUAutoInstallOperation> made) { fresh = std::move(made); });
    if (fresh && HTAutoInstallOperationIsValid(*fresh)) {
        _setTryTonightOperation(fresh);
        showInstallTonightPrompt();
        return;
    }
    _scheduleInstallAlertRepopOnDismissWithReason(std::string("Try tonight operation refreshed but still expired."));
    buttonDismissed();
}

void HTSoftwareUpdateInstallAlertItem::showInstallTonightPrompt()
{
    HTSoftwareUpdateLog("[%@] Showing install tonight alert.", className());
    choseInstallTonight_ = true;
    auto handler = handler_;
    auto controller = softwareUpdateController();
    if (htSoftwareUpdateDeviceFitsTonightPasscodePage() && htSoftwareUpdateDeviceHasPasscode()) {
        auto alert = std::make_shared<HTSoftwareUpdateAuthenticationAlertViewController>(
            descriptor() ? descriptor()->termsText() : std::string(), HTSoftwareUpdateInstallTypeTonight,
            handler ? handler->tryTonightOperation() : nullptr);
        alert->setAnimateOthersSuspension(true);
        std::weak_ptr<HTSoftwareUpdateAuthenticationAlertViewController> weakAlert = alert;
        alert->setCompletion([handler, controller, weakAlert](bool success, std::optional<std::string> passcode) {
            if (!success) {
                controller->repopInstallAlertWithDefaultDurationFromNowForReason(
                    "Authentication failed from install tonight passcode authentication alert with incorrect passcode");
            } else if (controller->_createKeybagForPasscode(passcode.value_or(""), true)) {
                if (handler) {
                    handler->setUsed(true);
                    controller->installTonightWithOperation(handler->tryTonightOperation());
                }
            } else {
                controller->repopInstallAlertWithDefaultDurationFromNowForReason(
                    "Creating keybag failed from install tonight passcode authentication alert with correct passcode");
            }
            if (auto shown = weakAlert.lock())
                shown->dismissAlert();
        });
        handler_.reset();
        HTWorkspaceActivateAlert(alert);
        buttonDismissed();
        return;
    }
    auto later = std::make_shared<HTSoftwareUpdateInstallLaterAlertItem>(descriptor(), controller, handler);
    handler_.reset();
    HTAlertItem::activateAlertItem(later);
    buttonDismissed();
}

void HTSoftwareUpdateInstallAlertItem::willPresentAlertView(const std::shared_ptr<PWAlertView>&)
{
    _clearCountdownTimer();
    if (style_ != HTSoftwareUpdateInstallAlertStyleInstallWithCountdown)
        return;
    timeLeft_ = 10;
    std::weak_ptr<HTSoftwareUpdateInstallAlertItem> weakSelf = std::static_pointer_cast<HTSoftwareUpdateInstallAlertItem>(selfItem());
    countdownTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(1.0, true, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->_countdownTimerFired();
    });
    _updateBodyTextForCountdown();
}

void HTSoftwareUpdateInstallAlertItem::_countdownTimerFired()
{
    if (style_ != HTSoftwareUpdateInstallAlertStyleInstallWithCountdown) {
        HTSoftwareUpdateLog("Cannot have the timer fire if we're not in the countdown install alert flow.");
        return;
    }
    HTSoftwareUpdateLog("Countdown timer hit.  Firing");
    if (timeLeft_ > 0)
        --timeLeft_;
    if (timeLeft_ == 0) {
        _clearCountdownTimer();
        _installUpdateNowFromTimer(true);
        return;
    }
    _updateBodyTextForCountdown();
}

void HTSoftwareUpdateInstallAlertItem::_updateBodyTextForCountdown()
{
    if (style_ != HTSoftwareUpdateInstallAlertStyleInstallWithCountdown) {
        HTSoftwareUpdateLog("Should not countdown if we're not in the countdown install alert flow.");
        return;
    }
    auto sheet = alertSheet();
    if (!sheet)
        return;
    const char* key = timeLeft_ == 1 ? "SOFTWARE_UPDATE_INSTALL_ALERT_COUNTDOWN_BODY_SINGULAR"
                                     : "SOFTWARE_UPDATE_INSTALL_ALERT_COUNTDOWN_BODY_PLURAL";
    FNNumberFormatter number;
    sheet->setBodyText(FNFormat(localizedString(key), updateName(), number.stringFromNumber(timeLeft_)));
}

void HTSoftwareUpdateInstallAlertItem::_installUpdateNowFromTimer(bool fromTimer)
{
    HTSoftwareUpdateLog("[%@] %@ action taken%@", className(), "Install Now", fromTimer ? " from timer" : "");
    _clearCountdownTimer();
    auto keep = selfItem();
    softwareUpdateController()->installNowFromSource(
        fromTimer ? HTSoftwareUpdateInstallSourceAutomatic : HTSoftwareUpdateInstallSourceUserAction, options_);
}

void HTSoftwareUpdateInstallAlertItem::_clearCountdownTimer()
{
    if (countdownTimer_) {
        countdownTimer_->invalidate();
        countdownTimer_.reset();
    }
}

void HTSoftwareUpdateInstallAlertItem::_scheduleInstallAlertRepopOnDismissWithReason(std::optional<std::string> reason)
{
    scheduleRepopOnDismiss_ = true;
    repopReason_ = reason.value_or(className());
}

void HTSoftwareUpdateInstallAlertItem::willDeactivateForReason(HTAlertItemDeactivationReason reason)
{
    if (scheduleRepopOnDismiss_)
        softwareUpdateController()->repopInstallAlertWithDefaultDurationFromNowForReason(repopReason_);
    if (style_ == HTSoftwareUpdateInstallAlertStyleInstallWithCountdown)
        _clearCountdownTimer();
    HTBaseSoftwareUpdateAlertItem::willDeactivateForReason(reason);
}

void HTSoftwareUpdateInstallAlertItem::didDeactivateForReason(HTAlertItemDeactivationReason reason)
{
    forgetButtonActions();
    HTBaseSoftwareUpdateAlertItem::didDeactivateForReason(reason);
}

// Install-later alert.

HTSoftwareUpdateInstallLaterAlertItem::HTSoftwareUpdateInstallLaterAlertItem(
    std::shared_ptr<OUDescriptor> descriptor, std::shared_ptr<HTSoftwareUpdateController> controller,
    std::shared_ptr<HTSoftwareUpdateInstallOperationLifeCycleHandler> handler)
    : HTBaseSoftwareUpdateAlertItem(std::move(descriptor), std::move(controller)), handler_(std::move(handler))
{
    setOrderOverHTAlert(true);
}

void HTSoftwareUpdateInstallLaterAlertItem::configureRequirePasscodeForActions(bool locked, bool)
{
    forgetButtonActions();
    if (!handler_)
        HTSoftwareUpdateLog("Must have a HTSoftwareUpdateInstallOperationLifeCycleHandler for the tryTonight operation");
    auto sheet = alertSheet();
    sheet->setTitle(localizedString("SOFTWARE_UPDATE_INSTALL_ALERT_TITLE"));
    auto operation = handler_ ? handler_->tryTonightOperation() : nullptr;
    auto cache = operation ? HTAutoInstallOperationForecastDateCache(*operation) : nullptr;
    const auto start = cache ? cache->roundedStartTimeString() : std::nullopt;
    const auto end = cache ? cache->roundedEndTimeString() : std::nullopt;
    if (start && end) {
        const std::string key = FNFormat("SOFTWARE_UPDATE_INSTALL_ALERT_AUTO_INSTALL_BODY_%@_TO_%@", cache->formatCardinalityForStartTime(),
                                         cache->formatCardinalityForEndTime());
        sheet->setBodyText(FNFormat(localizedString(key), updateName(), *start, *end));
    } else {
        sheet->setBodyText(FNFormat(localizedString("SOFTWARE_UPDATE_INSTALL_ALERT_AUTO_INSTALL_BODY_FALLBACK"), updateName()));
    }
    std::weak_ptr<HTSoftwareUpdateInstallLaterAlertItem> weakSelf =
        std::static_pointer_cast<HTSoftwareUpdateInstallLaterAlertItem>(selfItem());
    const std::uint64_t type = operation ? HTAutoInstallOperationScheduleType(*operation) : HTAutoInstallForecastScheduleTypeUnknown;
    if (operation && !locked && type != HTAutoInstallForecastScheduleTypeUnknown) {
        const char* title = type == HTAutoInstallForecastScheduleTypeTonight         ? "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_TONIGHT"
                            : type == HTAutoInstallForecastScheduleTypeTomorrowNight ? "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_TOMORROW_NIGHT"
                                                                                     : "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_LATER";
        addButton(localizedString(title), [weakSelf] {
            auto self = weakSelf.lock();
            if (!self || !self->handler_)
                return;
            HTSoftwareUpdateLog("[%@] Install tonight action taken", self->className());
            self->choseInstallTonight_ = true;
            self->handler_->setUsed(true);
            self->softwareUpdateController()->installTonightWithOperation(self->handler_->tryTonightOperation());
        });
    }
    addButton(localizedString("SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_REMIND_ME_LATER"), [weakSelf] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        HTSoftwareUpdateLog("[%@] Remind me later action taken", self->className());
        self->_scheduleInstallAlertRepopOnDismissWithReason(std::string("\"Later\" from install tonight alert"));
        self->buttonDismissed();
    });
}

void HTSoftwareUpdateInstallLaterAlertItem::_scheduleInstallAlertRepopOnDismissWithReason(std::optional<std::string> reason)
{
    scheduleRepopOnDismiss_ = true;
    repopReason_ = reason.value_or(className());
}

void HTSoftwareUpdateInstallLaterAlertItem::willDeactivateForReason(HTAlertItemDeactivationReason reason)
{
    if (reason == HTAlertItemDeactivationReasonLock && !choseInstallTonight_)
        _scheduleInstallAlertRepopOnDismissWithReason(std::string("Locked over install tonight alert."));
    if (scheduleRepopOnDismiss_)
        softwareUpdateController()->repopInstallAlertWithDefaultDurationFromNowForReason(repopReason_);
    if (handler_) {
        bool cancel = true;
        if (reason == HTAlertItemDeactivationReasonPend)
            cancel = false;
        else if (reason == HTAlertItemDeactivationReasonLock)
            cancel = dismissOnLock() && !reappearsAfterLock();
        else if (reason >= HTAlertItemDeactivationReasonMenuButtonOrSystemGesture && reason <= HTAlertItemDeactivationReasonLockScreenDismissal)
            cancel = !choseInstallTonight_;
        if (cancel) {
            handler_->cancel();
            handler_.reset();
        }
    }
    HTBaseSoftwareUpdateAlertItem::willDeactivateForReason(reason);
}

void HTSoftwareUpdateInstallLaterAlertItem::didDeactivateForReason(HTAlertItemDeactivationReason reason)
{
    forgetButtonActions();
    HTBaseSoftwareUpdateAlertItem::didDeactivateForReason(reason);
}

// Failure alerts.

void HTBaseSoftwareUpdateInstallFailureAlertItem::willDeactivateForReason(HTAlertItemDeactivationReason reason)
{
    if (reason != HTAlertItemDeactivationReasonPend && !actionTaken_)
        softwareUpdateController()->repopInstallAlertWithDefaultDurationFromNowForReason("Unable to install alert - no action taken");
    HTBaseSoftwareUpdateAlertItem::willDeactivateForReason(reason);
}

void HTBaseSoftwareUpdateInstallFailureAlertItem::addRetryButtons(bool locked)
{
    if (locked)
        return;
    std::weak_ptr<HTBaseSoftwareUpdateInstallFailureAlertItem> weakSelf =
        std::static_pointer_cast<HTBaseSoftwareUpdateInstallFailureAlertItem>(selfItem());
    addButton(localizedString("SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_REMIND_ME_LATER"), [weakSelf] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->actionTaken_ = true;
        HTSoftwareUpdateLog("[%@] Remind me later action taken", self->className());
        const std::string reason = FNFormat("Remind me later from `%@`", self->className());
        if (self->repopsAfterAWeek())
            self->softwareUpdateController()->repopInstallAlertWithWeekDurationFromNowForReason(reason);
        else
            self->softwareUpdateController()->repopInstallAlertWithDefaultDurationFromNowForReason(reason);
        self->buttonDismissed();
    });
    alertSheet()->setCancelButtonIndex(0);
    addButton(localizedString("SOFTWARE_UPDATE_INSTALL_FAILURE_ACTION_RETRY"), [weakSelf] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->actionTaken_ = true;
        HTSoftwareUpdateLog("[%@] Install now action taken", self->className());
        self->softwareUpdateController()->installNowFromSource(HTSoftwareUpdateInstallSourceUserAction);
    });
}

void HTSoftwareUpdateUnableToInstallAlertItem::configureRequirePasscodeForActions(bool locked, bool)
{
    forgetButtonActions();
    if (error_ && error_->isManagerError(20)) {
        const std::int64_t mask = error_->userInfo[kOUInstallationConstraintsUnmetKey].integerValue();
        if (mask == 4) {
            insufficientDiskSpace_ = true;
            const std::uint64_t size = descriptor() ? descriptor()->installationSize() : 0;
            if (size == 0)
                buildDefaultSheet(std::nullopt, locked);
            else
                buildDefaultSheet(FNFormat(localizedString("SOFTWARE_UPDATE_INSTALL_FAILURE_STORAGE_ALERT_BODY"),
                                           HTSoftwareUpdateSizeString(size)),
                                  locked);
        } else if (mask == 2) {
            buildDefaultSheet(localizedString("SOFTWARE_UPDATE_INSTALL_FAILURE_NETWORK_ALERT_BODY"), locked);
        } else if (mask == 1) {
            FNNumberFormatter percent;
            percent.setNumberStyle(FNNumberFormatterStyle::Percent);
            buildDefaultSheet(FNFormat(localizedString("SOFTWARE_UPDATE_INSTALL_FAILURE_BATTERY_ALERT_BODY"),
                                       percent.stringFromNumber(OURequiredBatteryLevelForInstall())),
                              locked);
        } else {
            buildDefaultSheet(std::nullopt, locked);
        }
        return;
    }
    if (error_ && error_->isManagerError(25)) {
        auto sheet = alertSheet();
        sheet->setTitle(localizedString("SOFTWARE_UPDATE_INSTALL_FAILURE_UNAVAILABLE_TITLE"));
        sheet->setBodyText(localizedString("SOFTWARE_UPDATE_INSTALL_FAILURE_UNAVAILABLE_BODY"));
        std::weak_ptr<HTSoftwareUpdateUnableToInstallAlertItem> weakSelf =
            std::static_pointer_cast<HTSoftwareUpdateUnableToInstallAlertItem>(selfItem());
        addButton(localizedString("OK"), [weakSelf] {
            auto self = weakSelf.lock();
            if (!self)
                return;
            self->setActionTaken(true);
            HTSoftwareUpdateLog("[%@] Remind me later action taken", self->className());
            self->softwareUpdateController()->repopInstallAlertWithDefaultDurationFromNowForReason(
                FNFormat("Remind me later from `%@`", self->className()));
            self->buttonDismissed();
        });
        sheet->setCancelButtonIndex(0);
        return;
    }
    buildDefaultSheet(std::nullopt, locked);
}

void HTSoftwareUpdateUnableToInstallAlertItem::buildDefaultSheet(std::optional<std::string> body, bool locked)
{
    auto sheet = alertSheet();
    sheet->setBodyText(body.value_or(FNFormat(localizedString("SOFTWARE_UPDATE_INSTALL_FAILURE_GENERIC_ALERT_BODY"), updateName())));
    sheet->setTitle(localizedString("SOFTWARE_UPDATE_INSTALL_FAILURE_ALERT_TITLE"));
    addRetryButtons(locked);
}

void HTSoftwareUpdateVerificationFailedAlertItem::configureRequirePasscodeForActions(bool locked, bool)
{
    forgetButtonActions();
    auto sheet = alertSheet();
    sheet->setBodyText(FNFormat(localizedString("SOFTWARE_UPDATE_VERIFICATION_FAILED_ALERT_BODY"), updateName()));
    sheet->setTitle(localizedString("SOFTWARE_UPDATE_VERIFICATION_FAILED_ALERT_TITLE"));
    addRetryButtons(locked);
}

// Notices.

void HTSoftwareUpdateDownloadFailedAlertItem::configureRequirePasscodeForActions(bool, bool)
{
    forgetButtonActions();
    auto sheet = alertSheet();
    const bool setup = HTSetupManager::sharedInstance()->isInSetupMode();
    const bool storage = error_ && error_->code == 6;
    std::weak_ptr<HTSoftwareUpdateDownloadFailedAlertItem> weakSelf =
        std::static_pointer_cast<HTSoftwareUpdateDownloadFailedAlertItem>(selfItem());
    auto dismissOnly = [weakSelf] {
        if (auto self = weakSelf.lock())
            self->buttonDismissed();
    };
    if (storage) {
        sheet->setTitle(localizedString("SOFTWARE_UPDATE_DOWNLOAD_FAILURE_STORAGE_ALERT_TITLE"));
        addButton(localizedString("SOFTWARE_UPDATE_DOWNLOAD_FAILURE_STORAGE_ALERT_CANCEL"), dismissOnly);
        sheet->setCancelButtonIndex(0);
        sheet->setBodyText(FNFormat(localizedString(setup ? "SOFTWARE_UPDATE_DOWNLOAD_FAILURE_STORAGE_ALERT_BODY_STEWARD"
                                                          : "SOFTWARE_UPDATE_DOWNLOAD_FAILURE_STORAGE_ALERT_BODY"),
                                    updateName()));
        if (!setup)
            addButton(localizedString("SOFTWARE_UPDATE_DOWNLOAD_FAILURE_STORAGE_ALERT_ACTION"), [weakSelf] {
                auto self = weakSelf.lock();
                if (!self)
                    return;
                self->activateDisplayWithURL("prefs:root=General&path=STORAGE_SKYVAULT_USAGE/DEVICE_STORAGE");
                self->buttonDismissed();
            });
        return;
    }
    sheet->setBodyText(FNFormat(localizedString("SOFTWARE_UPDATE_DOWNLOAD_FAILURE_ALERT_BODY_GENERIC"), updateName()));
    sheet->setTitle(localizedString("SOFTWARE_UPDATE_DOWNLOAD_FAILURE_ALERT_TITLE"));
    addButton(localizedString("SOFTWARE_UPDATE_DOWNLOAD_FAILURE_ALERT_CANCEL"), dismissOnly);
    sheet->setCancelButtonIndex(0);
    if (!setup)
        addButton(localizedString("SOFTWARE_UPDATE_DOWNLOAD_FAILURE_ALERT_ACTION"), [weakSelf] {
            auto self = weakSelf.lock();
            if (!self)
                return;
            self->activateSoftwareUpdateSettingsDisplay();
            self->buttonDismissed();
        });
}

void HTSoftwareUpdateAvailableAlertItem::configureRequirePasscodeForActions(bool, bool)
{
    forgetButtonActions();
    auto sheet = alertSheet();
    sheet->setBodyText(FNFormat(modelSpecificLocalizedString("SOFTWARE_UPDATE_AVAILABLE_ALERT_BODY"), updateName()));
    sheet->setTitle(localizedString("SOFTWARE_UPDATE_AVAILABLE_ALERT_TITLE"));
    std::weak_ptr<HTSoftwareUpdateAvailableAlertItem> weakSelf = std::static_pointer_cast<HTSoftwareUpdateAvailableAlertItem>(selfItem());
    addButton(localizedString("SOFTWARE_UPDATE_AVAILABLE_ALERT_CANCEL"), [weakSelf] {
        if (auto self = weakSelf.lock())
            self->buttonDismissed();
    });
    sheet->setCancelButtonIndex(0);
    addButton(localizedString("SOFTWARE_UPDATE_AVAILABLE_ALERT_ACTION"), [weakSelf] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->activateSoftwareUpdateSettingsDisplay();
        self->buttonDismissed();
    });
}

void HTSoftwareUpdateVerifyingUpdateAlertItem::configureRequirePasscodeForActions(bool, bool)
{
    if (!activityViewController_)
        activityViewController_ = std::make_shared<HTSoftwareUpdateVerifyingUpdateAlertViewController>();
    alertSheet()->setContentViewController(activityViewController_);
}
