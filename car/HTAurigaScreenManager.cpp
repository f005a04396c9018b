#include "car/HTAurigaScreenManager.h"

#include "car/HTAurigaRelockUIAlert.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "core/HTNotifications.h"
#include "core/HTPlatformController.h"
#include "device/HTBacklightController.h"
#include "device/HTSpuriousScreenUndimmingAssertion.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenDisableAssertion.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTPasscodeLockDisableAssertion.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"
#include "alerts/HTAlertManager.h"
#include "applications/HTApplication.h"

#include "caraccessory/AQExternalDevice.h"
#include "caraccessory/VHVehicleInformation.h"
#include "countryconfig/GCCountryConfiguration.h"
#include "foundation/FNAssert.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNDistributedNotificationCenter.h"
#include "support/SPDistributedNotificationCenter.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "hearthservices/HTSScreenAdditions.h"
#include "hearthservices/HTSStatusBarStyleOverridesAssertion.h"
#include "stagehand/SHDisplayManager.h"
#include "toolkit/PWScreen.h"

#include <mutex>
#include <unistd.h>

namespace {

// The singleton, made once (nil on a device without car support), and the attached flag other
// threads read.
struct HTAurigaScreenManagerProcessState {
    bool made = false;
    std::shared_ptr<HTAurigaScreenManager> manager;
    std::mutex attachedLock;
    bool attached = false;
};

FNProcessWide<HTAurigaScreenManagerProcessState>& HTAurigaScreenManagerState()
{
    static FNProcessWide<HTAurigaScreenManagerProcessState> state;
    return state;
}

constexpr const char* kHTAurigaAssertionIdentifier = "Auriga";
constexpr const char* kHTAurigaEarlyConnectAssertionIdentifier = "Auriga-early-connect";
constexpr double kHTAurigaEarlyConnectWindow = 10.0;
constexpr double kHTAurigaUnlockIdleInterval = 20.0;
constexpr int kHTAurigaUnlockSource = 11;

// A car plugged in must never open a locked phone: the passcode is held off only while the owner
// has the phone unlocked, never carried across a lock.
bool HTAurigaMayHoldPasscodeLockDisableAssertions()
{
    auto deviceLock = HTDeviceLockController::sharedController();
    if (!deviceLock->hasPasscodeSet())
        return true;
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    return lockScreen && !lockScreen->isUILocked() && !deviceLock->isPasscodeLocked();
}

} // namespace

std::shared_ptr<HTAurigaScreenManager> HTAurigaScreenManager::sharedInstance()
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
    auto state = HTAurigaScreenManagerState().get();
    if (!state->made) {
        state->made = true;
        if (HTPlatformController::sharedInstance()->isAurigaDevice()) {
            state->manager = std::make_shared<HTAurigaScreenManager>();
            state->manager->_start();
            HTScreenManager::sharedInstance()->addConnectionHandler(state->manager);
        }
    }
    return state->manager;
}

std::shared_ptr<HTAurigaScreenManager> HTAurigaScreenManager::sharedInstanceIfExists()
{
    auto state = HTAurigaScreenManagerState().getIfMade();
    return state ? state->manager : nullptr;
}

bool HTAurigaScreenManager::aurigaScreenIsAttached()
{
    if (!HTPlatformController::sharedInstance()->isAurigaDevice())
        return false;
    auto state = HTAurigaScreenManagerState().get();
    std::lock_guard lock(state->attachedLock);
    return state->attached;
}

HTAurigaScreenManager::HTAurigaScreenManager() = default;

std::weak_ptr<HTAurigaScreenManager> HTAurigaScreenManager::weakSelf()
{
    return std::static_pointer_cast<HTAurigaScreenManager>(shared_from_this());
}

void HTAurigaScreenManager::_start()
{
    auto center = FNNotificationCenter::defaultCenter();
    auto wiredAccessory = SPDistributedNotificationCenter::centerNamed(HTAurigaWiredAccessoryNotificationCenterName);
    wiredAccessory->startDeliveringNotificationsToMainThread();
    auto weak = weakSelf();
    center->addObserverForName(weak, ACCOLINKNotificationAurigaUSBSwitch, wiredAccessory, nullptr,
                               [weak](const std::shared_ptr<FNNotification>&) {
                                   if (auto self = weak.lock())
                                       self->_earlyAurigaConnection();
                               });
    center->addObserverForName(weak, VHPairedVehiclesDidChangeNotification, FNDistributedNotificationCenter::defaultCenter(),
                               nullptr, [weak](const std::shared_ptr<FNNotification>&) {
                                   if (auto self = weak.lock())
                                       self->_pairedVehiclesChanged();
                               });
    center->addObserverForName(weak, HTDeviceLockStateChangedNotification, nullptr, nullptr,
                               [weak](const std::shared_ptr<FNNotification>&) {
                                   auto self = weak.lock();
                                   if (!self)
                                       return;
                                   if (!HTAurigaMayHoldPasscodeLockDisableAssertions()) {
                                       for (auto* held : {&self->deviceLockDisableAssertion_,
                                                          &self->earlyConnectDeviceLockDisableAssertion_})
                                           if (auto assertion = std::exchange(*held, nullptr))
                                               assertion->invalidate();
                                       if (auto assertion = std::exchange(self->lockScreenDisableAssertion_, nullptr))
                                           assertion->invalidate();
                                       return;
                                   }
                                   // Unlocked again, by the passcode, with an unpaired vehicle connected.
                                   const auto& controller = self->currentScreenController_;
                                   if (controller && !controller->sessionConfiguration()->isPairedVehicle())
                                       self->_takeUnpairedVehicleAssertions();
                               });
    _updateGeoSupport();
}

HTAurigaScreenManager::~HTAurigaScreenManager()
{
    FNNotificationCenter::defaultCenter()->removeObserver(this);
    SPDistributedNotificationCenter::centerNamed(HTAurigaWiredAccessoryNotificationCenterName)->stopDeliveringNotifications();
    if (spuriousScreenUndimmingAssertion_)
        spuriousScreenUndimmingAssertion_->invalidate();
    if (earlyConnectExpiry_)
        earlyConnectExpiry_->cancel();
}

void HTAurigaScreenManager::_updateGeoSupport()
{
    auto weak = weakSelf();
    auto update = [weak] {
        if (auto self = weak.lock())
            self->geoSupported_ = GCCountryConfiguration::sharedConfiguration()->currentCountrySupportsCarIntegration();
    };
    update();
    GCCountryConfiguration::sharedConfiguration()->updateCountryConfiguration(update);
}

std::shared_ptr<HTAurigaScreenController> HTAurigaScreenManager::activeScreenController() const
{
    return currentScreenController_ && currentScreenController_->state() == HTAurigaScreenControllerStateActive
               ? currentScreenController_
               : nullptr;
}

std::shared_ptr<HTAurigaScreenController> HTAurigaScreenManager::screenControllerForDisplay(const std::shared_ptr<SHSDisplay>& display) const
{
    for (const auto& [known, controller] : displayToControllerMap_)
        if (known == display)
            return controller;
    return nullptr;
}

bool HTAurigaScreenManager::shouldShowAutocastStatusBarItem() const
{
    return autocastStatusBarStyleOverrideAssertion_ || earlyAutocastStatusBarStyleOverrideAssertion_;
}

bool HTAurigaScreenManager::screenManagerShouldBindConnectionHandlerToScreen(const std::shared_ptr<HTScreenManager>&,
                                                                           const std::shared_ptr<PWScreen>& screen)
{
    return hts_isCarScreen(screen);
}

void HTAurigaScreenManager::screenManagerDidTriggerConnectionHandlerEventForScreen(const std::shared_ptr<HTScreenManager>& manager,
                                                                                 HTScreenConnectionHandlerEvent event,
                                                                                 const std::shared_ptr<PWScreen>& screen)
{
    switch (event) {
    case HTScreenConnectionHandlerEventConnect:
        _screenConnected(screen);
        return;
    case HTScreenConnectionHandlerEventDisconnect:
        _screenDisconnected(manager, screen);
        return;
    }
    FNLog("unhandled screen connection event (%i) on %@", int(event), screen);
}

std::shared_ptr<HTSStatusBarStyleOverridesAssertion> HTAurigaScreenManager::_acquireAutocastStatusBarAssertion()
{
    auto assertion = std::make_shared<HTSStatusBarStyleOverridesAssertion>(HTAurigaStatusBarStyleOverrideMask, getpid(), true, true);
    std::weak_ptr<HTSStatusBarStyleOverridesAssertion> weakAssertion = assertion;
    FNQueue::global()->async([weakAssertion] {
        if (auto held = weakAssertion.lock())
            held->acquireWithHandlerInvalidationHandler(
                [](bool acquired) {
                    if (!acquired)
                        FNLog("Unable to acquire assertion for PWStatusBarStyleOverrideAutocast");
                },
                nullptr);
    });
    return assertion;
}

void HTAurigaScreenManager::_postConnectedStatusChanged()
{
    FNNotificationCenter::defaultCenter()->postNotificationName(HTAutocastConnectedStatusChangedNotificationName);
}

void HTAurigaScreenManager::_takeUnpairedVehicleAssertions()
{
    if (!deviceLockDisableAssertion_)
        deviceLockDisableAssertion_ = std::make_shared<HTPasscodeLockDisableAssertion>(kHTAurigaAssertionIdentifier, 0);
    if (!lockScreenDisableAssertion_)
        lockScreenDisableAssertion_ = std::make_shared<HTLockScreenDisableAssertion>(kHTAurigaAssertionIdentifier);
}

void HTAurigaScreenManager::_screenConnected(const std::shared_ptr<PWScreen>& screen)
{
    auto display = SHDisplayManager::displayForScreen(screen);
    auto device = AQExternalDevice::connectedCarDevice();
    if (!display || !device || screenControllerForDisplay(display))
        return;
    _updateGeoSupport();
    auto configuration = std::make_shared<HTAurigaSessionConfiguration>(std::make_shared<VHVehicleInformation>(), device, screen);
    configuration->setGeoSupported(geoSupported_);
    auto controller = std::make_shared<HTAurigaScreenController>(configuration);
    controller->setDelegate(weakSelf());
    displayToControllerMap_.emplace_back(display, controller);
    controller->_noteInitializationCompleted();
    _setCurrentController(controller);

    if (!spuriousScreenUndimmingAssertion_)
        spuriousScreenUndimmingAssertion_ = std::make_shared<HTSpuriousScreenUndimmingAssertion>(kHTAurigaAssertionIdentifier);
    if (!configuration->isPairedVehicle() && HTAurigaMayHoldPasscodeLockDisableAssertions())
        _takeUnpairedVehicleAssertions();
    if (autocastStatusBarStyleOverrideAssertion_)
        autocastStatusBarStyleOverrideAssertion_->invalidate();
    autocastStatusBarStyleOverrideAssertion_ = _acquireAutocastStatusBarAssertion();
    _postConnectedStatusChanged();
    if (earlyAurigaConnection_)
        _clearEarlyConnectState();
    else
        _clearPromptState();
    _promptConnectionSteps();
}

void HTAurigaScreenManager::_screenDisconnected(const std::shared_ptr<HTScreenManager>& manager, const std::shared_ptr<PWScreen>& screen)
{
    auto display = SHDisplayManager::displayForScreen(screen);
    if (!display)
        display = manager->lastDisplayForScreen(screen);
    auto controller = screenControllerForDisplay(display);
    if (!controller)
        return;
    controller->invalidate();
    std::shared_ptr<HTAurigaScreenController> next;
    for (const auto& entry : displayToControllerMap_)
        if (entry.second != controller) {
            next = entry.second;
            break;
        }
    _setCurrentController(next);
    controller->setDelegate({});
    std::erase_if(displayToControllerMap_, [&](const auto& entry) { return entry.second == controller; });
    if (!displayToControllerMap_.empty())
        return;
    _clearEarlyConnectState();
    _clearPromptState();
    if (auto assertion = std::exchange(spuriousScreenUndimmingAssertion_, nullptr))
        assertion->invalidate();
    if (auto assertion = std::exchange(deviceLockDisableAssertion_, nullptr))
        assertion->invalidate();
    if (auto assertion = std::exchange(lockScreenDisableAssertion_, nullptr))
        assertion->invalidate();
    if (auto assertion = std::exchange(autocastStatusBarStyleOverrideAssertion_, nullptr))
        assertion->invalidate();
    _postConnectedStatusChanged();
}

void HTAurigaScreenManager::_setCurrentController(const std::shared_ptr<HTAurigaScreenController>& controller)
{
    if (controller == currentScreenController_)
        return;
    auto keep = shared_from_this();
    observers_.forEach([&](const std::shared_ptr<HTAurigaScreenManagerObserver>& observer) {
        observer->aurigaScreenManagerWillChangeCurrentController(*this);
    });
    currentScreenController_ = controller;
    {
        auto state = HTAurigaScreenManagerState().get();
        std::lock_guard lock(state->attachedLock);
        state->attached = controller != nullptr;
    }
    observers_.forEach([&](const std::shared_ptr<HTAurigaScreenManagerObserver>& observer) {
        observer->aurigaScreenManagerDidChangeCurrentController(*this);
    });
}

void HTAurigaScreenManager::_pairedVehiclesChanged()
{
    if (!currentScreenController_)
        return;
    currentScreenController_->_updatePairingStatus();
    if (currentScreenController_->sessionConfiguration()->isPairedVehicle()) {
        // Released, not invalidated: the assertions end as they go.
        deviceLockDisableAssertion_.reset();
        lockScreenDisableAssertion_.reset();
    } else if (HTAurigaMayHoldPasscodeLockDisableAssertions()) {
        _takeUnpairedVehicleAssertions();
    }
}

void HTAurigaScreenManager::_earlyAurigaConnection()
{
    _clearEarlyConnectState();
    earlyAurigaConnection_ = true;
    _promptConnectionSteps();
    if (earlyAutocastStatusBarStyleOverrideAssertion_)
        earlyAutocastStatusBarStyleOverrideAssertion_->invalidate();
    earlyAutocastStatusBarStyleOverrideAssertion_ = _acquireAutocastStatusBarAssertion();
    _postConnectedStatusChanged();
    if (!earlyConnectDeviceLockDisableAssertion_ && HTAurigaMayHoldPasscodeLockDisableAssertions())
        earlyConnectDeviceLockDisableAssertion_ =
            std::make_shared<HTPasscodeLockDisableAssertion>(kHTAurigaEarlyConnectAssertionIdentifier, 0);
    _scheduleClearEarlyConnectStateExpirationTimer();
}

void HTAurigaScreenManager::_scheduleClearEarlyConnectStateExpirationTimer()
{
    _unscheduleClearEarlyConnectStateExpirationTimer();
    auto weak = weakSelf();
    earlyConnectExpiry_ = FNQueue::main()->asyncAfter(kHTAurigaEarlyConnectWindow, [weak] {
        if (auto self = weak.lock())
            self->_clearEarlyConnectStateTimerExpired();
    });
}

void HTAurigaScreenManager::_unscheduleClearEarlyConnectStateExpirationTimer()
{
    if (auto expiry = std::exchange(earlyConnectExpiry_, nullptr))
        expiry->cancel();
}

void HTAurigaScreenManager::_clearEarlyConnectStateTimerExpired()
{
    earlyConnectExpiry_.reset();
    _clearEarlyConnectState();
    _clearPromptState();
}

void HTAurigaScreenManager::_clearEarlyConnectState()
{
    _unscheduleClearEarlyConnectStateExpirationTimer();
    earlyAurigaConnection_ = false;
    earlyConnectDeviceLockDisableAssertion_.reset();
    if (auto assertion = std::exchange(earlyAutocastStatusBarStyleOverrideAssertion_, nullptr))
        assertion->invalidate();
    _postConnectedStatusChanged();
}

void HTAurigaScreenManager::_clearPromptState()
{
    delayShowingConnectedAlert_ = false;
    hasShownConnectedAlert_ = false;
}

void HTAurigaScreenManager::_promptConnectionSteps()
{
    auto deviceLock = HTDeviceLockController::sharedController();
    if (!deviceLock->isPasscodeLocked()) {
        promptRelockUIIfAppropriate();
        return;
    }
    if (!currentScreenController_)
        return;
    if (currentScreenController_->sessionConfiguration()->isPairedVehicle()) {
        promptRelockUIIfAppropriate();
        return;
    }
    auto lockScreen = HTLockScreenManager::sharedInstance();
    auto backlight = HTBacklightController::sharedInstance();
    if (backlight->screenIsOn()) {
        lockScreen->lockScreenViewController()->setPasscodeLockVisibleAnimatedCompletion(true, true, nullptr);
    } else {
        lockScreen->lockScreenViewController()->setPasscodeLockVisibleAnimatedCompletion(true, false, nullptr);
        lockScreen->unlockUIFromSourceWithOptions(kHTAurigaUnlockSource,
                                                  FNValue::dictionary({{HTUIUnlockOptionsTurnOnScreenFirstKey, true}}));
    }
    backlight->resetLockScreenIdleTimerWithDuration(kHTAurigaUnlockIdleInterval);
}

void HTAurigaScreenManager::_activateRelockAlert()
{
    HTWorkspaceActivateAlert(std::make_shared<HTAurigaRelockUIAlert>());
}

bool HTAurigaScreenManager::promptRelockUIIfAppropriate()
{
    if (!earlyAurigaConnection_ && !currentScreenController_)
        return false;
    if (hasShownConnectedAlert_ || delayShowingConnectedAlert_)
        return false;
    auto controller = currentScreenController_;
    auto configuration = controller ? controller->sessionConfiguration() : nullptr;
    if (configuration && configuration->isConnectedWirelessly()) {
        hasShownConnectedAlert_ = true;
        controller->_updateLockOutMode();
        return true;
    }
    if (!HTDeviceLockController::sharedController()->hasPasscodeSet()) {
        hasShownConnectedAlert_ = true;
        if (controller)
            controller->_updateLockOutMode();
        _activateRelockAlert();
        return true;
    }
    if (!configuration || !(configuration->isPairedVehicle() || configuration->isKnownVehicle()))
        return false;
    hasShownConnectedAlert_ = true;
    auto lockScreen = HTLockScreenManager::sharedInstance();
    auto lockScreenViewController = lockScreen->lockScreenViewControllerIfExists();
    if (lockScreen->isUILocked() && lockScreenViewController && lockScreenViewController->isPasscodeLockVisible()) {
        delayUpdatingLockOutMode_ = true;
        auto weak = weakSelf();
        std::weak_ptr<HTAurigaScreenController> weakController = controller;
        lockScreenViewController->setPasscodeLockVisibleAnimatedCompletion(false, true, [weak, weakController] {
            auto self = weak.lock();
            if (!self)
                return;
            self->delayUpdatingLockOutMode_ = false;
            if (auto hidden = weakController.lock())
                hidden->_updateLockOutMode();
            self->_activateRelockAlert();
        });
        return true;
    }
    controller->_updateLockOutMode();
    _activateRelockAlert();
    return true;
}

void HTAurigaScreenManager::aurigaScreenControllerWantsRelockUI(HTAurigaScreenController& controller)
{
    if (&controller == currentScreenController_.get())
        promptRelockUIIfAppropriate();
}

void HTAurigaScreenManager::prepareToHandleUnlockAttempt()
{
    if (earlyAurigaConnection_ || currentScreenController_)
        delayShowingConnectedAlert_ = true;
}

bool HTAurigaScreenManager::handleUnlockAttempt()
{
    if (!earlyAurigaConnection_ && !currentScreenController_)
        return false;
    // The passcode was just typed: from now on this connection may hold the passcode lock off,
    // also while the relock step keeps the interface locked.
    if (!HTDeviceLockController::sharedController()->isPasscodeLocked()) {
        if (currentScreenController_ && !currentScreenController_->sessionConfiguration()->isPairedVehicle())
            _takeUnpairedVehicleAssertions();
        if (earlyAurigaConnection_ && !earlyConnectDeviceLockDisableAssertion_)
            earlyConnectDeviceLockDisableAssertion_ =
                std::make_shared<HTPasscodeLockDisableAssertion>(kHTAurigaEarlyConnectAssertionIdentifier, 0);
    }
    delayShowingConnectedAlert_ = false;
    if (hasShownConnectedAlert_)
        return false;
    if (!promptRelockUIIfAppropriate())
        if (auto active = activeScreenController())
            active->_updateLockOutMode();
    return hasShownConnectedAlert_;
}

std::string HTAurigaScreenManager::description() const
{
    GWDescriptionBuilder builder(this);
    FNValue::Array controllers;
    for (const auto& entry : displayToControllerMap_)
        controllers.emplace_back(std::static_pointer_cast<FNObject>(entry.second));
    builder.appendArraySection(controllers, "controllers", true);
    builder.appendPointer(currentScreenController_.get(), "currentController");
    FNValue::Array observers;
    observers_.forEach([&](const std::shared_ptr<HTAurigaScreenManagerObserver>& observer) {
        if (auto object = std::dynamic_pointer_cast<FNObject>(observer))
            observers.emplace_back(object);
    });
    builder.appendArraySection(observers, "observers", true);
    builder.appendObject(spuriousScreenUndimmingAssertion_, "screenDimmingAssertion", true);
    builder.appendObject(deviceLockDisableAssertion_, "unlockAssertion", true);
    builder.appendObject(lockScreenDisableAssertion_, "lockscreenDisableAssertion", true);
    builder.appendObject(earlyConnectDeviceLockDisableAssertion_, "earlyUnlockAssertion", true);
    return builder.build();
}

bool HTAurigaScreenManager::currentScreenHasActiveAlert() const
{
    auto alerts = currentScreenController_ ? currentScreenController_->alertManager() : nullptr;
    return alerts && alerts->activeAlert();
}

bool HTAurigaScreenManager::isShowingHomeScreen() const
{
    auto controller = activeScreenController();
    if (!controller)
        return false;
    // An application full screen on the car covers its home screen only while it is in front here.
    if (HTWorkspaceHasForegroundApplicationScenes())
        for (const auto& application : HTWorkspaceForegroundApplications())
            if (application->supportsAurigaFullScreenForConfiguration(controller->sessionConfiguration().get()))
                return false;
    auto alerts = controller->alertManager();
    return !(alerts && alerts->activeAlert());
}

bool HTAurigaScreenManager::runsFullScreenOnActiveScreen(const std::shared_ptr<HTApplication>& application) const
{
    auto controller = activeScreenController();
    auto configuration = controller ? controller->sessionConfiguration() : nullptr;
    return application && configuration && application->supportsAurigaFullScreenForConfiguration(configuration.get());
}

bool HTAurigaScreenManager::applicationRunsFullScreenOnActiveScreen(const std::shared_ptr<HTApplication>& application)
{
    auto manager = sharedInstanceIfExists();
    return manager && manager->runsFullScreenOnActiveScreen(application);
}
