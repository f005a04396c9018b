#include "telephony/HTSIMLockManager.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTAlertView.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTDefaults.h"
#include "core/HTExternalCarrierDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTSetupManager.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimer.h"
#include "telephony/HTSIMLockAlertItem.h"
#include "telephony/HTSIMLockEntryAlert.h"
#include "telephony/HTSIMLockEntryAlertView.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/HTTelephonyManagerLogging.h"
#include "telephony/TYSIMSupport.h"
#include "telephony/TYTelephonyCenter.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <map>
#include <mutex>

namespace {

void assertMainThread()
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
}

FNProcessWide<HTSIMLockManager>& shared()
{
    static FNProcessWide<HTSIMLockManager> instance;
    return instance;
}

const std::map<std::string, HTSIMStatus>& statusTable()
{
    static std::once_flag once;
    static std::map<std::string, HTSIMStatus> table;
    std::call_once(once, [] {
        table = {{kTYSIMSupportSIMStatusNotReady, HTSIMStatusNotReady},
                 {kTYSIMSupportSIMStatusReady, HTSIMStatusReady},
                 {kTYSIMSupportSIMStatusNotInserted, HTSIMStatusNotInserted},
                 {kTYSIMSupportSIMStatusMemoryFailure, HTSIMStatusMemoryFailure},
                 {kTYSIMSupportSIMStatusPINLocked, HTSIMStatusPINLocked},
                 {kTYSIMSupportSIMStatusPUKLocked, HTSIMStatusPUKLocked},
                 {kTYSIMSupportSIMStatusPermanentlyLocked, HTSIMStatusPermanentlyLocked},
                 {kTYSIMSupportSIMStatusFixedDialingLocked, HTSIMStatusFixedDialingLocked},
                 {kTYSIMSupportSIMStatusNetworkLocked, HTSIMStatusNetworkLocked},
                 {kTYSIMSupportSIMStatusCorporateLocked, HTSIMStatusCorporateLocked},
                 {kTYSIMSupportSIMStatusOperatorSubsetLocked, HTSIMStatusOperatorSubsetLocked},
                 {kTYSIMSupportSIMStatusServiceProviderLocked, HTSIMStatusServiceProviderLocked}};
    });
    return table;
}

std::shared_ptr<HTTelephonyManager> telephony()
{
    return HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
}

bool inAirplaneMode()
{
    auto manager = telephony();
    return manager && manager->isInAirplaneMode();
}

void deactivateItem(const std::shared_ptr<HTSIMLockAlertItem>& item)
{
    if (auto alerts = HTAlertItemsController::sharedInstanceIfExists())
        alerts->deactivateAlertItem(item);
}

} // namespace

HTSIMLockManager::HTSIMLockManager() = default;

HTSIMLockManager::~HTSIMLockManager()
{
    if (auto item = currentAlert_.lock())
        deactivateItem(item);
    setCurrentAlert(nullptr);
    if (promptToken_)
        FCNotifyCenter::sharedInstance()->cancel(*promptToken_);
    if (registered_)
        TYTelephonyCenterGetDefault()->removeObserver(this);
    _dismissEntryAlertDisplay();
}

std::shared_ptr<HTSIMLockManager> HTSIMLockManager::sharedInstance()
{
    assertMainThread();
    if (auto existing = shared().getIfMade())
        return existing;
    auto manager = shared().get();
    std::weak_ptr<HTSIMLockManager> weak = manager;
    manager->promptToken_ = FCNotifyCenter::sharedInstance()->registerDispatch(
        "PhoneSettingsPromptForSIMUnlockNotification", FNQueue::main(), [weak](int) {
            if (auto self = weak.lock())
                self->_tryToUpdateStatus();
        });
    return manager;
}

std::shared_ptr<HTSIMLockManager> HTSIMLockManager::sharedInstanceIfExists()
{
    return shared().getIfMade();
}

HTSIMStatus HTSIMLockManager::statusForTelephonyStatus(const std::optional<std::string>& status)
{
    if (!status)
        return HTSIMStatusNone;
    const auto& table = statusTable();
    const auto found = table.find(*status);
    return found == table.end() ? HTSIMStatusNone : found->second;
}

void HTSIMLockManager::registerForAlerts()
{
    if (registered_)
        return;
    registered_ = true;
    auto center = FNNotificationCenter::defaultCenter();
    std::weak_ptr<HTSIMLockManager> weak = std::static_pointer_cast<HTSIMLockManager>(shared_from_this());
    restartObservation_ = center->addObserverForName(HTTelephonyDaemonRestartNotification, nullptr, nullptr, [weak](const auto&) {
        if (auto self = weak.lock())
            self->_telephonyDidRestart();
    });
    airplaneObservation_ = center->addObserverForName(HTTelephonyManagerAirplaneModeDidChangeNotification, nullptr, nullptr,
                                                      [weak](const auto&) {
                                                          if (auto self = weak.lock())
                                                              self->airplaneModeChanged();
                                                      });
    statusObservation_ = center->addObserverForName(HTSIMStatusChangedNotification, nullptr, nullptr,
                                                    [weak](const std::shared_ptr<FNNotification>& note) {
                                                        if (auto self = weak.lock())
                                                            self->_externalSIMStatusChanged(note->object());
                                                    });
    auto callback = [](TYTelephonyCenter&, const std::shared_ptr<FNObject>& observer, const std::string& name,
                       const FNValue& info) {
        static_cast<HTSIMLockManager&>(*observer)._simStatusChangedNotification(name, info);
    };
    for (const char* name : {kTYSIMSupportSIMNewInsertionNotification, kTYSIMSupportSIMPINEntryErrorNotification,
                             kTYSIMSupportSIMPUKEntryErrorNotification, kTYSIMSupportSIMNetworkPersonalizationErrorNotification})
        TYTelephonyCenterAddObserver(HTTelephonyManager::defaultTelephonyCenter(), shared_from_this(), callback, name,
                                     TYSuspensionBehavior::deliverImmediately);
    updateTimer_ = _after(0.2, &HTSIMLockManager::_tryToUpdateStatus);
}

std::shared_ptr<FNTimer> HTSIMLockManager::_after(double seconds, void (HTSIMLockManager::*step)())
{
    std::weak_ptr<HTSIMLockManager> weak = std::static_pointer_cast<HTSIMLockManager>(shared_from_this());
    return FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(seconds, false, [weak, step](FNTimer&) {
        if (auto self = weak.lock())
            ((*self).*step)();
    });
}

HTSIMStatus HTSIMLockManager::_statusFromCT() const
{
    auto manager = telephony();
    return manager ? statusForTelephonyStatus(manager->SIMStatus()) : HTSIMStatusNone;
}

void HTSIMLockManager::_updateToStatus(HTSIMStatus status)
{
    assertMainThread();
    if (updateTimer_) {
        updateTimer_->invalidate();
        updateTimer_ = nullptr;
    }
    if (status == HTSIMStatusNotReady && !inAirplaneMode())
        return;
    if (status != status_)
        HTTelephonyLog(FNFormat("SLM: status changing from %d to %d", status_, status));
    if (auto item = currentAlert_.lock(); item && item->status() != status) {
        HTTelephonyLog(FNFormat("SLM: dismissing alert : (status=%i) %@", item->status(), item->description()));
        setCurrentAlert(nullptr);
        deactivateItem(item);
    }
    status_ = status;
    if (status == HTSIMStatusReady || status > HTSIMStatusMemoryFailure)
        SIMSeen_ = true;
    if (lockEntryAlert_ && lockEntryAlert_->status() != status) {
        if (tearDownTimer_) {
            tearDownTimer_->invalidate();
            tearDownTimer_ = nullptr;
        }
        if (status == HTSIMStatusReady) {
            if (auto view = lockEntryAlert_->lockEntryView())
                view->setupSuccess();
            tearDownTimer_ = _after(2.0, &HTSIMLockManager::_tearDownAlertAndUpdateStatus);
            return;
        }
        _dismissEntryAlertDisplay();
        lockEntryAlert_ = nullptr;
    }
    auto manager = telephony();
    identificationModuleNeeded_ = manager && manager->needsUserIdentificationModule();
    const bool suppressed = _shouldSuppressAlert();
    bool waiting = false;
    if (HTSetupManager::sharedInstance()->isInSetupMode()) {
        auto controller = HTApplicationController::sharedInstanceIfExists();
        auto setup = controller ? controller->setupApplication() : nullptr;
        if (setup && setup->activationState() != HTActivationStateActivated) {
            waiting = true;
            std::weak_ptr<HTSIMLockManager> weak = std::static_pointer_cast<HTSIMLockManager>(shared_from_this());
            setupObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
                HTApplicationActivationStateDidChange, setup, nullptr, [weak](const std::shared_ptr<FNNotification>& note) {
                    if (auto self = weak.lock())
                        self->_setupAppActivationStateDidChange(note->object());
                });
        }
    }
    if (suppressed || waiting || currentAlert_.lock() || lockEntryAlert_ || status == HTSIMStatusNone ||
        status == HTSIMStatusReady || !HTSIMLockAlertItem::alertTitleForStatus(status))
        return;
    auto item = std::make_shared<HTSIMLockAlertItem>(status);
    HTAlertItemsController::sharedInstance()->activateAlertItem(item);
    setCurrentAlert(item);
    HTTelephonyLog(FNFormat("SLM: popping alert : %@", item->description()));
}

bool HTSIMLockManager::_shouldSuppressAlert() const
{
    return status_ == HTSIMStatusNotInserted && !SIMSeen_ && !identificationModuleNeeded_;
}

void HTSIMLockManager::_setupAppActivationStateDidChange(const std::shared_ptr<FNObject>& object)
{
    auto application = std::dynamic_pointer_cast<HTApplication>(object);
    if (!application || application->activationState() != HTActivationStateActivated)
        return;
    setupObservation_ = nullptr;
    _tryToUpdateStatus();
}

void HTSIMLockManager::_simStatusChangedNotification(const std::string& name, const FNValue& info)
{
    assertMainThread();
    if (name == kTYSIMSupportSIMNewInsertionNotification) {
        if (auto carrier = HTDefaults::externalDefaults()->carrierDefaults())
            carrier->synchronizeTelephonyPreferences();
    }
    _updateSIMStatusWithOptions(name, info);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTSIMStatusChangedNotification, shared_from_this());
}

void HTSIMLockManager::_updateSIMStatusWithOptions(const std::string& name, const FNValue& info)
{
    if (name.empty())
        return;
    if (name == kTYSIMSupportSIMNewInsertionNotification) {
        _tryToUpdateStatus();
        FNNotificationCenter::defaultCenter()->postNotificationName(HTNewSIMNotification);
        return;
    }
    if (name != kTYSIMSupportSIMPINEntryErrorNotification && name != kTYSIMSupportSIMPUKEntryErrorNotification &&
        name != kTYSIMSupportSIMNetworkPersonalizationErrorNotification)
        return;
    HTTelephonyLog(FNFormat("SLM: %s updating from %@ with %@", "_updateSIMStatus:withOptions:", name, info.description()));
    std::optional<std::string> reported;
    if (auto text = info[kTYSIMSupportSIMStatus].asString())
        reported = std::string(*text);
    if (lockEntryAlert_) {
        if (auto view = lockEntryAlert_->lockEntryView())
            view->setupFailureState();
    }
    _updateToStatus(statusForTelephonyStatus(reported));
}

void HTSIMLockManager::_externalSIMStatusChanged(const FNObjectRef& object)
{
    if (object.get() == this)
        return;
    _tryToUpdateStatus();
}

void HTSIMLockManager::_tearDownAlertAndUpdateStatus()
{
    tearDownTimer_ = nullptr;
    _dismissEntryAlertDisplay();
    lockEntryAlert_ = nullptr;
    _tryToUpdateStatus();
}

void HTSIMLockManager::_dismissEntryAlertDisplay()
{
    if (!lockEntryAlert_)
        return;
    if (auto display = lockEntryAlert_->display())
        display->dismiss();
}

void HTSIMLockManager::attemptUnlock()
{
    if (!lockEntryAlert_)
        lockEntryAlert_ = std::make_shared<HTSIMLockEntryAlert>();
    HTWorkspaceActivateAlert(lockEntryAlert_);
}

void HTSIMLockManager::repopAlert()
{
    if (auto item = currentAlert_.lock()) {
        HTTelephonyLog(FNFormat("SLM: dismissing alert for repop : %p", static_cast<const void*>(item.get())));
        setCurrentAlert(nullptr);
        deactivateItem(item);
    }
    _tryToUpdateStatus();
}

void HTSIMLockManager::alertItemDismissed(const HTSIMLockAlertItem* item)
{
    // A dying item no longer answers through the weak pointer, so the address decides.
    if (!item || item != currentAlertAddress_)
        return;
    HTTelephonyLog(FNFormat("SLM: alertItemDismissed : %p", static_cast<const void*>(item)));
    setCurrentAlert(nullptr);
}

void HTSIMLockManager::lockEntryAlertDismissed(const HTSIMLockEntryAlert* alert)
{
    if (lockEntryAlert_.get() == alert)
        lockEntryAlert_ = nullptr;
}

int HTSIMLockManager::pinLockAttemptsRemaining() const
{
    return TYSIMSupportGetRemainingPINAttempts();
}

int HTSIMLockManager::pukLockAttemptsRemaining() const
{
    return TYSIMSupportGetRemainingPUKAttempts();
}

void HTSIMLockManager::airplaneModeChanged()
{
    SIMSeen_ = false;
    if (!inAirplaneMode())
        _tryToUpdateStatus();
}
