#include "alerts/HTAlertManager.h"

#include "alerts/HTAlertView.h"
#include "alerts/HTAlertWallpaperTunnelManager.h"
#include "applications/HTApplication.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "hearthfoundation/HTFLog.h"
#include "keelson/KLSHIDServices.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// The alert window's content in the alert scene.
constexpr std::uint32_t kAlertWindowContextID = 1;

// Two managers never share a scene identifier in one process.
std::atomic<int> sceneCounter{0};

const FNProcessStateReset kResetSceneCounter([] { sceneCounter = 0; });

} // namespace

HTAlertManager::HTAlertManager(std::shared_ptr<PWScreen> screen, const std::shared_ptr<HTAlertManagerDelegate>& delegate)
    : screen_(std::move(screen)), delegate_(delegate)
{
    if (!screen_)
        FNRaiseInternalInconsistency("screen cannot be nil");
    if (!delegate)
        FNRaiseInternalInconsistency("delegate cannot be nil");
}

HTAlertManager::~HTAlertManager()
{
    if (alertServerScene_)
        if (auto manager = SHSceneManager::sharedInstance(); manager && manager->sceneWithIdentifier(alertServerScene_->identifier()))
            manager->destroyScene(alertServerScene_);
    for (const auto& alert : alerts_)
        alert->setAlertDelegate(nullptr);
    if (alertWindow_)
        alertWindow_->setAlertWindowDelegate({});
    if (deferredAlertWindow_)
        deferredAlertWindow_->setAlertWindowDelegate({});
}

std::vector<std::shared_ptr<HTAlert>> HTAlertManager::releaseAlertsForEndedOwner()
{
    auto released = std::exchange(alerts_, {});
    auto pending = std::exchange(removalPendingAlerts_, {});
    released.insert(released.end(), pending.begin(), pending.end());
    for (const auto& alert : released) {
        if (alert->alertDelegate().get() == static_cast<HTAlertDelegate*>(this))
            alert->setAlertDelegate(nullptr);
        if (alert->alertManager().get() == this)
            alert->setAlertManager(nullptr);
    }
    return released;
}

void HTAlertManager::_finishCreation()
{
    auto self = std::static_pointer_cast<HTAlertManager>(shared_from_this());
    HTAlertWallpaperTunnelManager::registerAlertManagerForScreen(self, screen_);
    const std::string identifier = FNFormat("com.varnel.hearth.alerts-%u%@-%d", screen_->_integerDisplayID(),
                                            FNStringFromSize(screen_->bounds().size), sceneCounter++);
    auto settings = std::make_shared<SHSceneSettings>();
    if (auto delegate = delegate_.lock()) {
        settings->setFrame(delegate->sceneFrameForAlerts(screen_));
        settings->setLevel(delegate->sceneLevelForAlerts());
    }
    settings->setBackgrounded(true);
    settings->setInterfaceOrientation(1);
    alertServerScene_ = SHSceneManager::sharedInstance()->createSceneWithIdentifier(identifier, settings);
    if (alertServerScene_)
        alertServerScene_->layerManager()->addObserver(self);
}

void HTAlertManager::_setAlertSceneBackgrounded(bool backgrounded)
{
    auto manager = SHSceneManager::sharedInstance();
    if (!alertServerScene_ || !alertServerScene_->settings() || alertServerScene_->settings()->isBackgrounded() == backgrounded)
        return;
    auto settings = alertServerScene_->settings()->copy();
    settings->setBackgrounded(backgrounded);
    manager->updateSceneWithSettingsTransitionContextCompletion(alertServerScene_, settings, nullptr);
}

std::shared_ptr<SHSceneContextHostManager> HTAlertManager::contextHostManager() const
{
    return alertServerScene_ ? alertServerScene_->contextHostManager() : nullptr;
}

bool HTAlertManager::containsAlert(const std::shared_ptr<HTAlert>& alert) const
{
    return indexOfAlert(alert).has_value();
}

std::optional<std::size_t> HTAlertManager::indexOfAlert(const std::shared_ptr<HTAlert>& alert) const
{
    auto found = std::find(alerts_.begin(), alerts_.end(), alert);
    if (!alert || found == alerts_.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - alerts_.begin());
}

std::shared_ptr<HTAlert> HTAlertManager::sharedAlert(HTAlert& alert) const
{
    return std::static_pointer_cast<HTAlert>(alert.shared_from_this());
}

std::vector<std::shared_ptr<HTAlert>> HTAlertManager::alertsWithout(const std::shared_ptr<HTAlert>& alert) const
{
    auto others = alerts_;
    std::erase(others, alert);
    return others;
}

std::vector<std::shared_ptr<HTAlert>> HTAlertManager::stackedAlertsIncludingActiveAlert(bool includeActive) const
{
    return alertWindow_ ? alertWindow_->stackedAlertsIncludingActiveAlert(includeActive) : std::vector<std::shared_ptr<HTAlert>>{};
}

template <typename Call> void HTAlertManager::forEachObserver(const Call& call)
{
    for (const auto& observer : observers_.allObjects())
        call(*observer);
}

void HTAlertManager::addObserver(const std::shared_ptr<HTAlertManagerObserver>& observer)
{
    observers_.add(observer);
}

void HTAlertManager::removeObserver(const std::shared_ptr<HTAlertManagerObserver>& observer)
{
    observers_.remove(observer);
}

void HTAlertManager::activate(const std::shared_ptr<HTAlert>& alert)
{
    if (!alert)
        FNRaiseInternalInconsistency("No alert to activate");
    if (alert == activeAlert()) {
        FNLog("ignoring attempt to reactivate the topAlert -> %@", alert);
        return;
    }
    KLSHIDServicesCancelTouchesOnDisplay(screen_->_integerDisplayID());
    HTFLog("activating: %@", alert);
    auto self = std::static_pointer_cast<HTAlertManager>(shared_from_this());
    alert->setAlertManager(self);
    // An alert that shows no display is never framed by the window; it is still on this screen.
    alert->_setTargetScreen(screen_);
    const auto covered = alertsWithout(alert);
    forEachObserver([&](HTAlertManagerObserver& observer) { observer.alertManagerWillActivateAlertOverAlerts(*this, alert, covered); });
    if (auto top = activeAlert()) {
        if (top->flagForDeactivationSetting(HTDeactivationSettingAlertEventOnly) == GWSettingFlagNotSet)
            top->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertEventOnly);
        forEachObserver([&](HTAlertManagerObserver& observer) { observer.alertManagerWillDeactivateAlertTop(*this, top, true); });
        _deactivate(top);
        forEachObserver([&](HTAlertManagerObserver& observer) { observer.alertManagerDidDeactivateAlertTop(*this, top, true); });
        top->clearDeactivationSettings();
    }
    if (alert->alertDelegate() && alert->alertDelegate().get() != static_cast<HTAlertDelegate*>(this))
        FNRaiseInternalInconsistency("you can't switch the alertManager that an alert is tied to");
    alert->setAlertDelegate(self);
    _activate(alert);
    forEachObserver([&](HTAlertManagerObserver& observer) { observer.alertManagerDidActivateAlertOverAlerts(*this, alert, covered); });
    alert->clearActivationSettings();
}

void HTAlertManager::_activate(const std::shared_ptr<HTAlert>& alert)
{
    std::erase(alerts_, alert);
    alerts_.insert(alerts_.begin(), alert);
    alertDidChangeOccluding(*alert);
    _noteWillDisplayAlert(alert);
    if (alertWindow_)
        alertWindow_->displayAlert(alert);
    alert->activate();
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTDisplayDidLaunchNotification, shared_from_this(),
        FNValue(FNValue::Dictionary{{kHTNotificationKeyDisplayIdentifier, FNValue("")}, {kHTNotificationKeyDisplaySuspended, FNValue(false)}}));
    auto below = _alertAtIndex(1);
    forEachObserver([&](HTAlertManagerObserver& observer) { observer.alertManagerDidChangeTopAlertFromAlertToAlert(*this, below, alert); });
    alert->setFlagForStateSetting(GWSettingFlagYes, HTStateSettingFinishedLaunchingFrontmost);
}

void HTAlertManager::_noteWillDisplayAlert(const std::shared_ptr<HTAlert>& alert)
{
    int orientation = alert->preferredInterfaceOrientationForPresentation();
    if (orientation == 0) {
        orientation = defaultPresentationOrientation(alert.get());
        if (orientation < 1 || orientation > 4)
            orientation = 1;
    }
    PWInterfaceOrientationMask mask = alert->supportedInterfaceOrientations() & PWInterfaceOrientationMaskAll;
    if (mask == 0)
        mask = defaultSupportedOrientations(alert.get());
    if (!(mask & (1u << orientation))) {
        if (mask & PWInterfaceOrientationMaskPortrait)
            orientation = 1;
        else if (mask & PWInterfaceOrientationMaskLandscapeLeft)
            orientation = 4;
        else if (mask & PWInterfaceOrientationMaskLandscapeRight)
            orientation = 3;
        else
            orientation = 2;
    }
    _createAlertWindowIfNecessaryForAlert(alert);
    if (alertWindow_)
        alertWindow_->noteInterfaceOrientationChangingToAnimatedWithActivatingAlert(orientation, false, alert);
    if (alert->hasTranslucentBackground())
        _makeAlertWindowOpaque(false);
}

bool HTAlertManager::deactivate(const std::shared_ptr<HTAlert>& alert)
{
    if (!alert)
        FNRaiseInternalInconsistency("No alert to deactivate");
    if (!containsAlert(alert)) {
        FNLog("deactivate called on unknown alert: %@", alert);
        return false;
    }
    HTFLog("deactivating: %@", alert);
    alert->setFlagForDeactivationSetting(GWSettingFlagNo, HTDeactivationSettingAlertEventOnly);
    const bool top = alert == activeAlert();
    forEachObserver([&](HTAlertManagerObserver& observer) { observer.alertManagerWillDeactivateAlertTop(*this, alert, top); });
    _deactivate(alert);
    forEachObserver([&](HTAlertManagerObserver& observer) { observer.alertManagerDidDeactivateAlertTop(*this, alert, top); });
    alert->clearDeactivationSettings();
    alert->setAlertManager(nullptr);
    return true;
}

void HTAlertManager::_deactivate(const std::shared_ptr<HTAlert>& alert)
{
    const bool eventOnly = alert->boolForDeactivationSetting(HTDeactivationSettingAlertEventOnly);
    auto top = activeAlert();
    const auto oldIndex = indexOfAlert(alert);
    if (!eventOnly) {
        std::erase(alerts_, alert);
        if (alert != top && alert->_isLockAlert() && !alerts_.empty() && !deactivatingAllAlerts_) {
            for (const auto& remaining : alertsWithout(nullptr))
                if (remaining->wantsCustomBackgroundStyle())
                    remaining->setBackgroundStyleWithAnimationFactory(remaining->customBackgroundStyle(), nullptr, true);
            alert->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertDeactivatingLockScreenInBackground);
        }
    }
    if (alert == top && !deactivatingAllAlerts_) {
        auto next = eventOnly ? _alertAtIndex(1) : activeAlert();
        forEachObserver([&](HTAlertManagerObserver& observer) { observer.alertManagerDidChangeTopAlertFromAlertToAlert(*this, alert, next); });
    }
    FNNotificationCenter::defaultCenter()->postNotificationName(HTDisplayDidDeactivateNotification, alert,
                                                                FNValue(FNValue::Dictionary{{kHTNotificationKeyDisplayIdentifier, FNValue("")}}));
    alert->deactivate();
    if (!eventOnly)
        alert->setFlagForStateSetting(GWSettingFlagNotSet, HTStateSettingFinishedLaunchingFrontmost);
    if (alert->_isLockAlert() || !alert->display() || alert->display()->isReadyToBeRemovedFromView()) {
        _removeFromViewOldAlertIndex(alert, oldIndex);
    } else {
        removalPendingAlerts_.push_back(alert);
        if (alertWindow_ && alertWindow_->stackedDisplayCount() == 1) {
            if (deferredAlertWindow_)
                deferredAlertWindow_->setAlertWindowDelegate({});
            deferredAlertWindow_ = std::exchange(alertWindow_, nullptr);
        }
    }
    if (alert == top && !eventOnly && !alerts_.empty() && !deactivatingAllAlerts_) {
        auto next = activeAlert();
        const auto covered = alertsWithout(next);
        next->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromDeactivatingAlert);
        forEachObserver([&](HTAlertManagerObserver& observer) { observer.alertManagerWillActivateAlertOverAlerts(*this, next, covered); });
        _activate(next);
        forEachObserver([&](HTAlertManagerObserver& observer) { observer.alertManagerDidActivateAlertOverAlerts(*this, next, covered); });
        next->clearActivationSettings();
    }
    alert->_removeFromImpersonatedAppIfNecessary();
}

void HTAlertManager::_removeFromViewOldAlertIndex(const std::shared_ptr<HTAlert>& alert, std::optional<std::size_t> index)
{
    std::shared_ptr<HTAlertWindow> window;
    bool tearDown = false;
    bool clear = false;
    bool deferred = false;
    if (deferredAlertWindow_) {
        window = deferredAlertWindow_;
        deferred = true;
        tearDown = true;
        _noteFinishedWithAlertAtIndex(alert, index);
        clear = true;
    } else if (alertWindow_) {
        window = alertWindow_;
        const bool letGo = window->deactivateAlert(alert);
        tearDown = !window->hasActiveAlertsOrDisplays();
        if (letGo) {
            _noteFinishedWithAlertAtIndex(alert, index);
            clear = true;
        }
    }
    if (!containsAlert(alert))
        alert->setAlertDelegate(nullptr);
    if (clear)
        alert->clearDisplay();
    if (window && tearDown) {
        forEachObserver([&](HTAlertManagerObserver& observer) { observer.alertManagerWillTearDownAlertWindow(*this, window); });
        window->setHidden(true);
        (deferred ? deferredAlertWindow_ : alertWindow_) = nullptr;
        if (!alertWindow_ && !deferredAlertWindow_ && alertServerScene_)
            alertServerScene_->layerManager()->removeLayerWithContextID(kAlertWindowContextID);
        std::weak_ptr<HTAlertManager> weakSelf = std::static_pointer_cast<HTAlertManager>(shared_from_this());
        FNQueue::main()->async([weakSelf, window] {
            if (auto self = weakSelf.lock())
                self->forEachObserver([&](HTAlertManagerObserver& observer) { observer.alertManagerDidTearDownAlertWindow(*self, window); });
            window->setAlertWindowDelegate({});
        });
    } else if (window) {
        _resetAlertWindowOpacity();
        forEachObserver([&](HTAlertManagerObserver& observer) { observer.alertManagerDidRemoveAlertFromWindow(*this, alert, window); });
    }
    std::erase(removalPendingAlerts_, alert);
}

void HTAlertManager::deactivateAll()
{
    const auto alerts = alerts_;
    auto former = activeAlert();
    deactivatingAllAlerts_ = true;
    for (const auto& alert : alerts)
        deactivate(alert);
    deactivatingAllAlerts_ = false;
    forEachObserver([&](HTAlertManagerObserver& observer) { observer.alertManagerDidChangeTopAlertFromAlertToAlert(*this, former, nullptr); });
}

void HTAlertManager::setAlertsShouldDeactivateAfterLaunch()
{
    for (const auto& alert : stackedAlertsIncludingActiveAlert(true))
        alert->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertAfterNextLaunch);
}

void HTAlertManager::deactivateAlertsAfterLaunch()
{
    const auto alerts = alerts_;
    for (auto it = alerts.rbegin(); it != alerts.rend(); ++it) {
        if (!(*it)->boolForDeactivationSetting(HTDeactivationSettingAlertAfterNextLaunch))
            continue;
        (*it)->setFlagForDeactivationSetting(GWSettingFlagNo, HTDeactivationSettingAlertAfterNextLaunch);
        deactivate(*it);
    }
}

void HTAlertManager::_createAlertWindowIfNecessaryForAlert(const std::shared_ptr<HTAlert>& alert)
{
    if (alertWindow_)
        return;
    if (!alertServerScene_)
        FNRaiseInternalInconsistency(FNFormat("cannot activate alert without a scene -> %@", alert));
    std::optional<std::shared_ptr<HTAlertWindow>> offered;
    if (auto delegate = delegate_.lock())
        offered = delegate->alertManagerNewAlertWindowForScene(*this, alertServerScene_);
    alertWindow_ = offered ? *offered
                           : HTAlertWindow::withScreenRootViewControllerDebugNameScene(
                                 screen_, std::make_shared<HTAlertWindowViewController>(screen_), "FullscreenAlerts",
                                 alertServerScene_);
    if (!alertWindow_)
        return;
    alertWindow_->setAlertWindowDelegate(std::static_pointer_cast<HTAlertManager>(shared_from_this()));
    alertServerScene_->layerManager()->simulateContentsForContextID(kAlertWindowContextID, alertWindow_->frame(), nullptr);
    forEachObserver([&](HTAlertManagerObserver& observer) { observer.alertManagerDidCreateAlertWindow(*this, alertWindow_); });
}

void HTAlertManager::_makeAlertWindowOpaque(bool opaque)
{
    if (!alertWindow_)
        return;
    alertWindow_->setOpaque(opaque);
    alertWindow_->setBackgroundColor(opaque ? PWColor::blackColor() : nullptr);
}

void HTAlertManager::_resetAlertWindowOpacity()
{
    if (auto top = activeAlert())
        _makeAlertWindowOpaque(!top->hasTranslucentBackground());
}

void HTAlertManager::alertIsReadyToBeDeactivated(HTAlert& alert)
{
    auto shared = sharedAlert(alert);
    if (!containsAlert(shared))
        return;
    if (auto delegate = delegate_.lock())
        if (auto answer = delegate->alertManagerShouldDeactivateDismissedAlert(*this, shared); answer && !*answer)
            return;
    deactivate(shared);
}

void HTAlertManager::alertIsReadyToBeRemovedFromView(HTAlert& alert)
{
    auto shared = sharedAlert(alert);
    // Only an alert gone from the stack and left waiting for its display leaves the window; one
    // still stacked (covered, or back on top) keeps its display.
    const bool waiting = std::find(removalPendingAlerts_.begin(), removalPendingAlerts_.end(), shared) != removalPendingAlerts_.end();
    if (!waiting || containsAlert(shared))
        return;
    _removeFromViewOldAlertIndex(shared, indexOfAlert(shared));
}

void HTAlertManager::alertRequestsBackgroundStyleChangeWithAnimationFactory(HTAlert& alert, const std::shared_ptr<FNObject>& factory)
{
    auto shared = sharedAlert(alert);
    if (shared != activeAlert() && !alert.wantsCustomBackgroundStyleForAllWallpaperVariants())
        return;
    forEachObserver([&](HTAlertManagerObserver& observer) {
        observer.alertManagerTopAlertRequestsWallpaperStyleChangeWithAnimationFactory(*this, shared, factory);
    });
}

void HTAlertManager::alertDidChangeStatusBarVisibility(HTAlert& alert, bool visible)
{
    auto shared = sharedAlert(alert);
    if (shared == activeAlert())
        forEachObserver([&](HTAlertManagerObserver& observer) { observer.alertManagerTopAlertDidChangeStatusBarVisibility(*this, shared, visible); });
}

void HTAlertManager::alertDidChangeStatusBarStyle(HTAlert& alert)
{
    auto shared = sharedAlert(alert);
    if (shared == activeAlert())
        forEachObserver([&](HTAlertManagerObserver& observer) { observer.alertManagerTopAlertDidChangeStatusBarStyle(*this, shared); });
}

void HTAlertManager::alertDidChangeOrientationEventsEnabled(HTAlert& alert)
{
    auto shared = sharedAlert(alert);
    if (shared == activeAlert())
        forEachObserver([&](HTAlertManagerObserver& observer) { observer.alertManagerTopAlertDidChangeOrientationEventsEnabled(*this, shared); });
}

void HTAlertManager::alertDidChangeOccluding(HTAlert& alert)
{
    if (sharedAlert(alert) != activeAlert() || !alertServerScene_ || alertSceneCarriesOcclusions() == alert._isOccluding())
        return;
    // The scene server occludes what lies under a scene by what its client settings say.
    auto clientSettings = alertServerScene_->clientSettings() ? alertServerScene_->clientSettings()->copy()
                                                              : std::make_shared<SHSceneClientSettings>();
    clientSettings->setOcclusions(alert._isOccluding() ? std::vector<FNRect>{FNRect::make(0, 0, 1, 1)} : std::vector<FNRect>{});
    SHSceneManager::sharedInstance()->simulateClientSettingsUpdateForSceneTransitionContext(alertServerScene_, clientSettings, nullptr);
}

bool HTAlertManager::alertSceneCarriesOcclusions() const
{
    auto clientSettings = alertServerScene_ ? alertServerScene_->clientSettings() : nullptr;
    return clientSettings && !clientSettings->occlusions().empty();
}

void HTAlertManager::alertWantsToForceWallpaperTunnelUpdate(HTAlert&)
{
    for (const auto& alert : stackedAlertsIncludingActiveAlert(true))
        if (alert->isWallpaperTunnelActive())
            HTAlertWallpaperTunnelManager::sharedInstance()->pushTunnelToWallpaperForAlert(alert);
}

bool HTAlertManager::defaultShouldAutorotate(const HTAlert* alert) const
{
    if (!_canAutorotate())
        return false;
    auto delegate = delegate_.lock();
    auto answer = delegate ? delegate->alertManagerDefaultShouldAutorotateForAlert(*this, alert) : std::nullopt;
    return answer.value_or(false);
}

int HTAlertManager::defaultPresentationOrientation(const HTAlert* alert) const
{
    auto delegate = delegate_.lock();
    auto answer = delegate ? delegate->alertManagerDefaultInterfaceOrientationForPresentationOfAlert(*this, alert) : std::nullopt;
    return answer && *answer >= 1 && *answer <= 4 ? *answer : 0;
}

PWInterfaceOrientationMask HTAlertManager::defaultSupportedOrientations(const HTAlert* alert) const
{
    auto delegate = delegate_.lock();
    auto answer = delegate ? delegate->alertManagerDefaultSupportedInterfaceOrientationsForAlert(*this, alert) : std::nullopt;
    const PWInterfaceOrientationMask mask = answer.value_or(0) & PWInterfaceOrientationMaskAll;
    return mask ? mask : PWInterfaceOrientationMaskPortrait;
}

std::string HTAlertManager::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendUnsignedInteger(alerts_.size(), "alertCount");
    return builder->build();
}

std::string HTAlertManager::descriptionWithMultilinePrefix(const std::string& prefix) const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendUnsignedInteger(alerts_.size(), "alertCount");
    builder->appendBodySectionWithName("", prefix, [&] { builder->appendArraySection(alerts_, "alerts", true); });
    return builder->build();
}
