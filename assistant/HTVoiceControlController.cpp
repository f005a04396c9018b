#include "assistant/HTVoiceControlController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "assistant/HTAssistantController.h"
#include "core/HTPolicyAggregator.h"
#include "telephony/HTConferenceManager.h"
#include "telephony/HTTelephonyManager.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceAlerts.h"

#include "audio/AQSystemController.h"
#include "bluetooth/BTLinkManager.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNTimer.h"
#include "hearthui/HTUIPluginController.h"
#include "speech/VRRecognitionSession.h"

#include <algorithm>

#include <vector>

namespace {

constexpr int kHTVoiceControlHeadsetEvent = 2;
constexpr int kHTVoiceControlHeadsetSource = 2;
constexpr double kHTVoiceControlHeadsetDelay = 1.3;
constexpr int kHTVoiceControlBluetoothEvent = 3;
constexpr int kHTVoiceControlBluetoothSource = 3;

// The process's set of identifiers; empty means none.
FNProcessWide<std::set<std::string>>& HTVoiceDisabledBundleSet()
{
    static FNProcessWide<std::set<std::string>> bundles;
    return bundles;
}

FNProcessWide<HTVoiceControlController>& HTVoiceControlControllerShared()
{
    static FNProcessWide<HTVoiceControlController> shared;
    return shared;
}

bool HTVoiceControlCallInProgress()
{
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    if (telephony && (telephony->inCall() || telephony->incomingCallExists()))
        return true;
    auto conference = HTConferenceManager::sharedInstance();
    return conference && (conference->inVistel() || conference->vistelInvitationExists());
}

} // namespace

void HTVoiceDisabledBundles::setAppDisabledVoiceControl(bool disabled, const std::string& bundleIdentifier)
{
    if (bundleIdentifier.empty())
        return;
    auto bundles = HTVoiceDisabledBundleSet().get();
    if (disabled)
        bundles->insert(bundleIdentifier);
    else
        bundles->erase(bundleIdentifier);
}

bool HTVoiceDisabledBundles::voiceControlDisabledByCurrentlyRunningApp()
{
    auto bundles = HTVoiceDisabledBundleSet().getIfMade();
    if (!bundles)
        return false;
    auto applications = HTApplicationController::sharedInstanceIfExists();
    bool disabled = false;
    // A copy: the walk drops the applications that stopped.
    for (const auto& identifier : std::vector<std::string>(bundles->begin(), bundles->end())) {
        auto application = applications ? applications->applicationWithBundleIdentifier(identifier) : nullptr;
        if (application && application->isRunning())
            disabled = true;
        else
            setAppDisabledVoiceControl(false, identifier);
    }
    return disabled;
}

std::shared_ptr<HTVoiceControlController> HTVoiceControlController::sharedInstance()
{
    return HTVoiceControlControllerShared().get();
}

void HTVoiceControlController::configureVoiceControl()
{
    auto assistant = HTAssistantController::sharedInstance();
    std::weak_ptr<HTVoiceControlController> weak = std::static_pointer_cast<HTVoiceControlController>(shared_from_this());
    auto plugin = assistant->pluginController();
    settingsObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTUIPluginActivationSettingsDidChangeNotification, plugin, nullptr, [weak](const std::shared_ptr<FNNotification>&) {
            if (auto self = weak.lock())
                self->_assistantActivationSettingsDidChange();
        });
    languageObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        kVRPreferencesSpokenLanguageChangedNotification, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>&) {
            if (auto self = weak.lock())
                self->_assistantActivationSettingsDidChange();
        });
    // The test tools hand over recorded audio for the next recognitions (the paths in the user info).
    testPathsObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTTestingConfigureNextVoiceRecognitionAudioInputPathsNotification, nullptr, nullptr,
        [](const std::shared_ptr<FNNotification>& notification) {
            std::vector<std::string> paths;
            if (const auto* list = notification->userInfo().asArray())
                for (const auto& path : *list)
                    if (path.isString())
                        paths.push_back(path.stringValue());
            HTVoiceControlAlert::setNextRecognitionAudioInputPaths(paths);
        });
    _assistantActivationSettingsDidChange();
}

void HTVoiceControlController::_assistantActivationSettingsDidChange()
{
    if (HTAssistantController::supportedAndEnabled())
        HTVoiceControlAlert::unregisterForAlerts();
    else
        HTVoiceControlAlert::registerForAlerts();
}

bool HTVoiceControlController::handleHomeButtonHeld()
{
    if (!HTVoiceControlAlert::shouldEnterVoiceControl())
        return HTVoiceControlAlert::resetVoiceControlIfNecessary(false);
    if (HTVoiceControlAlert::isVoiceControlAlertActive())
        return false;
    auto alert = HTVoiceControlAlert::pendingOrActiveAlert();
    if (!alert)
        alert = HTVoiceControlAlert::alertFromMenuButton();
    HTWorkspaceActivateAlert(alert);
    return true;
}

void HTVoiceControlController::handleHeadsetButtonDownWithClickCount(unsigned clickCount)
{
    headsetDownDelayedActionPerformed_ = false;
    if (clickCount == 0)
        _prepareDelayedHeadsetAction();
    else
        _cancelDelayedHeadsetAction();
}

void HTVoiceControlController::_prepareDelayedHeadsetAction()
{
    headsetDownDelayedActionPerformed_ = false;
    double interval = kHTVoiceControlHeadsetDelay;
    auto assistant = HTAssistantController::sharedInstance();
    std::weak_ptr<HTVoiceControlController> weak = std::static_pointer_cast<HTVoiceControlController>(shared_from_this());
    if (assistant->pluginWantsActivationEventEventSourceInterval(kHTVoiceControlHeadsetEvent, kHTVoiceControlHeadsetSource, &interval)) {
        delayedAssistantActivationPending_ = true;
        if (assistantTimer_)
            assistantTimer_->invalidate();
        assistantTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(interval, false, [weak](FNTimer&) {
            if (auto self = weak.lock())
                self->_performDelayedHeadsetActionForAssistant();
        });
        if (interval > 0)
            assistant->preparePluginForActivationEventEventSourceAfterInterval(kHTVoiceControlHeadsetEvent,
                                                                              kHTVoiceControlHeadsetSource, interval);
        return;
    }
    if (HTVoiceControlAlert::shouldEnterVoiceControl() || HTVoiceControlAlert::hasPendingOrActiveAlert()) {
        if (voiceControlTimer_)
            voiceControlTimer_->invalidate();
        voiceControlTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(interval, false, [weak](FNTimer&) {
            if (auto self = weak.lock())
                self->_performDelayedHeadsetActionForVoiceControl();
        });
    }
}

void HTVoiceControlController::_cancelDelayedHeadsetAction()
{
    if (auto timer = std::exchange(voiceControlTimer_, nullptr))
        timer->invalidate();
    if (!delayedAssistantActivationPending_)
        return;
    delayedAssistantActivationPending_ = false;
    if (auto timer = std::exchange(assistantTimer_, nullptr))
        timer->invalidate();
    HTAssistantController::sharedInstance()->cancelPendingPluginActivationEvent(kHTVoiceControlHeadsetEvent);
}

void HTVoiceControlController::_performDelayedHeadsetActionForAssistant()
{
    delayedAssistantActivationPending_ = false;
    assistantTimer_ = nullptr;
    if (HTVoiceControlCallInProgress())
        return;
    headsetDownDelayedActionPerformed_ = HTAssistantController::sharedInstance()->activatePluginForEventEventSourceContext(
        kHTVoiceControlHeadsetEvent, kHTVoiceControlHeadsetSource, FNValue());
}

void HTVoiceControlController::_performDelayedHeadsetActionForVoiceControl()
{
    voiceControlTimer_ = nullptr;
    if (HTAssistantController::supportedAndEnabled())
        return;
    auto alert = HTVoiceControlAlert::pendingOrActiveAlert();
    if (HTVoiceControlAlert::shouldEnterVoiceControl()) {
        if (!alert)
            alert = HTVoiceControlAlert::alertFromWiredHeadsetButton();
        if (!alert)
            return;
        headsetDownDelayedActionPerformed_ = true;
        HTWorkspaceActivateAlert(alert);
    } else if (HTVoiceControlAlert::resetVoiceControlIfNecessary(true)) {
        headsetDownDelayedActionPerformed_ = true;
    } else if (alert) {
        alert->cancel();
    }
}

bool HTVoiceControlController::handleHeadsetButtonUp()
{
    _cancelDelayedHeadsetAction();
    if (HTAssistantController::supportedAndEnabled())
        return false;
    if (auto alert = HTVoiceControlAlert::pendingOrActiveAlert()) {
        alert->handleHeadsetButtonUpFromActivation(std::exchange(headsetDownDelayedActionPerformed_, false));
        return true;
    }
    return std::exchange(headsetDownDelayedActionPerformed_, false);
}

bool HTVoiceControlController::handleHeadsetButtonUpNotInCall()
{
    if (headsetDownDelayedActionPerformed_)
        return true;
    if (HTAssistantController::sharedInstance()->pluginHandledButtonTapEventFromSource(kHTVoiceControlHeadsetSource)) {
        FNLog("Assistant handled wired mic button tap");
        return true;
    }
    return false;
}

void HTVoiceControlController::bluetoothDeviceInitiatedVoiceControl(const std::shared_ptr<BTDevice>& device)
{
    if (!device)
        return;
    auto assistant = HTAssistantController::sharedInstance();
    if (assistant->pluginWantsActivationEventEventSourceInterval(kHTVoiceControlBluetoothEvent, kHTVoiceControlBluetoothSource,
                                                                 nullptr)) {
        FNLog("%s - Telling vesper to activate for BTHeadset", "bluetoothDeviceInitiatedVoiceControl");
        assistant->activatePluginForEventEventSourceContext(kHTVoiceControlBluetoothEvent, kHTVoiceControlBluetoothSource,
                                                            FNValue(std::static_pointer_cast<FNObject>(device)));
        return;
    }
    FNLog("%s - Telling VC to activate for BTHeadset", "bluetoothDeviceInitiatedVoiceControl");
    HTVoiceControlAlert::bluetoothDeviceRequestedVoiceControl(device);
}

void HTVoiceControlController::bluetoothDeviceEndedVoiceControl(const std::shared_ptr<BTDevice>& device)
{
    if (HTAssistantController::supportedAndEnabled())
        HTAssistantController::sharedInstance()->dismissPluginForEvent(kHTVoiceControlBluetoothEvent);
    else
        HTVoiceControlAlert::bluetoothDeviceTerminatedVoiceControl(device);
}
