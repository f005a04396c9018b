#include "core/Hearth.h"
#include "aggregation/AGClient.h"
#include "assistant/HTAssistantController.h"
#include "assistant/HTVoiceControlAlert.h"
#include "assistant/HTVoiceControlController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"

#include "controlcenter/HTControlCenterController.h"
#include "core/HTPolicyAggregator.h"
#include "core/HTUIController.h"
#include "device/HTBacklightController.h"
#include "device/HTBrightnessHUDView.h"
#include "device/HTMediaController.h"
#include "device/HTEventRoutingHelpers.h"
#include "device/VolumeControl.h"
#include "foundation/FNBundle.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "graphicsevents/GRKeyEvent.h"
#include "graphicsevents/GRServices.h"
#include "homescreen/HTIconController.h"
#include "homescreen/root/HTSearchGesture.h"
#include "homescreen/root/HTSearchViewController.h"
#include "hidevents/HSEvent.h"
#include "keelson/KLSHIDServices.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "switcher/HTCommandTabController.h"
#include "toolkit/PWKeyCommand.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"
#include "toolkit/PWAccessibility.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr int kConsumerPage = 0x0C;
constexpr int kTelephonyPage = 0x0B;

struct Key {
    int usagePage;
    int usage;
    bool down;
    int source;
    std::optional<std::string> display;
};

Key readKey(const std::shared_ptr<HSEvent>& event)
{
    return {static_cast<int>(HSEventGetIntegerValue(event, kHSEventFieldKeyboardUsagePage)),
            static_cast<int>(HSEventGetIntegerValue(event, kHSEventFieldKeyboardUsage)),
            HSEventGetIntegerValue(event, kHSEventFieldKeyboardDown) != 0, KLSHIDEventGetSourceFromKeyboardEvent(event),
            KLSHIDEventCopyDisplayIDFromEvent(event)};
}

bool isKeyboardSource(int source)
{
    return source == 1 || source == 3;
}

// What a key of the table does; the answer is whether the key was consumed.
using KeyAction = bool (*)(Hearth& hearth, const std::shared_ptr<HSEvent>& event, const Key& key);

struct KeyRow {
    int usagePage;
    int firstUsage;
    int lastUsage;
    bool downOnly;
    KeyAction action;
};

GRKeyEvent keyEventFrom(const std::shared_ptr<HSEvent>& event, const Key& key)
{
    GRKeyEvent keyEvent;
    keyEvent.usagePage = key.usagePage;
    keyEvent.usage = key.usage;
    keyEvent.keyboardDown = key.down ? 1 : 0;
    keyEvent.timestamp = HSMachTimeToSeconds(HSEventGetTimeStamp(event));
    return keyEvent;
}

bool brightnessKey(Hearth&, const std::shared_ptr<HSEvent>& event, const Key& key)
{
    HTBrightnessController::sharedBrightnessController()->handleBrightnessEvent(keyEventFrom(event, key));
    return true;
}

// The media keys send their command to whatever plays now; whether it took it changes nothing.
bool mediaKey(Hearth&, const std::shared_ptr<HSEvent>&, const Key& key)
{
    auto media = HTMediaController::sharedInstance();
    switch (key.usage) {
    case 0xB0:
        media->play();
        break;
    case 0xB1:
        media->pause();
        break;
    case 0xB9:
        media->toggleShuffle();
        break;
    case 0xBC:
        media->toggleRepeat();
        break;
    case 0xBE:
        media->setPlaybackSpeed(0);
        break;
    case 0xCA:
        media->setPlaybackSpeed(1);
        break;
    case 0xCB:
        media->setPlaybackSpeed(2);
        break;
    case 0xCD:
        media->togglePlayPause();
        break;
    case 0x25B:
        media->likeTrack();
        break;
    case 0x25C:
        media->banTrack();
        break;
    case 0x262:
        media->addTrackToWishList();
        break;
    }
    return true;
}

bool muteKey(Hearth&, const std::shared_ptr<HSEvent>&, const Key&)
{
    VolumeControl::sharedVolumeControl()->toggleMute();
    return true;
}

bool slideshowKey(Hearth&, const std::shared_ptr<HSEvent>&, const Key&)
{
    HTLockScreenManager::sharedInstance()->lockScreenViewController()->handleSlideshowHardwareButton();
    return true;
}

bool searchKey(Hearth& hearth, const std::shared_ptr<HSEvent>&, const Key&)
{
    hearth._revealLumen();
    return true;
}

// A headset plugged in or out: a hold of its button in progress no longer means anything.
bool headsetAvailabilityKey(Hearth& hearth, const std::shared_ptr<HSEvent>&, const Key&)
{
    HTVoiceControlController::sharedInstance()->headsetAvailabilityChanged();
    hearth._setDeferredHeadsetButtonDownEvent(nullptr);
    return true;
}

bool flashKey(Hearth& hearth, const std::shared_ptr<HSEvent>& event, const Key& key)
{
    if (key.display) {
        FNLog("Ignoring flash button because it is coming from a autocast device");
        return true;
    }
    if (key.down)
        hearth._headsetButtonDown(event);
    else
        hearth._headsetButtonUp(event);
    return true;
}

bool volumeKey(Hearth& hearth, const std::shared_ptr<HSEvent>& event, const Key&)
{
    return hearth._volumeChanged(event);
}

bool mediaSeekKey(Hearth& hearth, const std::shared_ptr<HSEvent>&, const Key& key)
{
    hearth._mediaSeekKeyDownUp(key.usage, key.down);
    return true;
}

// The device's own button locks as source 1, a keyboard's power key as source 2.
bool lockKey(Hearth& hearth, const std::shared_ptr<HSEvent>& event, const Key& key)
{
    const int source = key.source == 0 ? 1 : 2;
    if (key.down)
        hearth._lockButtonDownFromSource(event, source);
    else
        hearth._lockButtonUpFromSource(event, source);
    return true;
}

bool smartCoverKey(Hearth& hearth, const std::shared_ptr<HSEvent>& event, const Key&)
{
    switch (KLSHIDEventGetSmartCoverStateFromEvent(event)) {
    case 2:
        hearth._smartCoverDidClose();
        break;
    case 1:
        hearth._smartCoverDidOpen();
        break;
    default:
        FNLog("Ignoring unknown smart cover state");
    }
    return true;
}

bool ringerKey(Hearth& hearth, const std::shared_ptr<HSEvent>& event, const Key&)
{
    hearth._ringerChanged(event);
    return true;
}

bool menuKey(Hearth& hearth, const std::shared_ptr<HSEvent>& event, const Key& key)
{
    if (key.down)
        hearth._menuButtonDown(event);
    else
        hearth._menuButtonUp(event);
    return true;
}

bool voiceCommandKey(Hearth&, const std::shared_ptr<HSEvent>&, const Key& key)
{
    const char* press = key.down ? "DOWN" : "UP";
    if (key.display)
        FNLog("Car Vesper Button: %@", press);
    else if (key.source >= 3 && key.source <= 5)
        FNLog("Accessory Vesper Button: %@", press);
    else {
        FNLog("Unknown Vesper Button: %@ ignored (source = %d)", press, key.source);
        return true;
    }
    const int eventSource = key.display ? 10 : 11;
    if (HTAssistantController::isAssistantVisible() || HTAssistantController::isAssistantRunningHidden()) {
        auto assistant = HTAssistantController::sharedInstance();
        if (key.down)
            assistant->pluginHandledButtonDownEventFromSource(eventSource);
        else
            assistant->pluginHandledButtonUpEventFromSource(eventSource);
        return true;
    }
    if (!key.down)
        return true;
    auto assistant = HTAssistantController::sharedInstance();
    double interval = 0;
    if (assistant->pluginWantsActivationEventEventSourceInterval(eventSource, eventSource, &interval))
        assistant->activatePluginForEventEventSourceContext(eventSource, eventSource, FNValue());
    else
        FNLog("Not handling voice command button (%d) because the assistantController didn't want it", eventSource);
    return true;
}

std::shared_ptr<HTAurigaScreenController> hidEventsCurrentCarScreen()
{
    auto manager = HTAurigaScreenManager::sharedInstanceIfExists();
    return manager ? manager->currentScreenController() : nullptr;
}

bool consumerHomeKey(Hearth& hearth, const std::shared_ptr<HSEvent>& event, const Key& key)
{
    if (key.display) {
        FNLog("Autocast home button %@", key.down ? "DOWN" : "UP");
        if (!key.down)
            if (auto car = hidEventsCurrentCarScreen())
                car->handleACHomeUp();
        return true;
    }
    if (isKeyboardSource(key.source))
        return menuKey(hearth, event, key);
    return true;
}

// The car's Back key: held long, it suspends what the car screen shows. The press itself still
// goes on to whoever handles it.
bool consumerBackKey(Hearth&, const std::shared_ptr<HSEvent>&, const Key& key)
{
    if (!key.display)
        return false;
    if (auto car = hidEventsCurrentCarScreen()) {
        if (key.down)
            car->_noteBackKeyDownOnDisplay(*key.display);
        else
            car->_noteBackKeyUp();
    }
    return false;
}

const std::vector<KeyRow>& keyTable()
{
    static const std::vector<KeyRow> rows = {
        {kTelephonyPage, 0x21, 0x21, false, &flashKey},
        {kTelephonyPage, 0x2E, 0x2E, false, &ringerKey},
        {0xFF09, 0x01, 0x04, false, &smartCoverKey},
        {0xFF01, 0x20, 0x21, false, &brightnessKey},
        {0xFF07, 0x01, 0x01, false, &headsetAvailabilityKey},
        {kConsumerPage, 0x30, 0x30, false, &lockKey},
        {kConsumerPage, 0x40, 0x40, false, &menuKey},
        {kConsumerPage, 0x6F, 0x70, false, &brightnessKey},
        {kConsumerPage, 0xB0, 0xB1, true, &mediaKey},
        {kConsumerPage, 0xB3, 0xB6, false, &mediaSeekKey},
        {kConsumerPage, 0xB9, 0xB9, true, &mediaKey},
        {kConsumerPage, 0xBC, 0xBC, true, &mediaKey},
        {kConsumerPage, 0xBE, 0xBE, true, &mediaKey},
        {kConsumerPage, 0xCA, 0xCB, true, &mediaKey},
        {kConsumerPage, 0xCD, 0xCD, true, &mediaKey},
        {kConsumerPage, 0xCF, 0xCF, false, &voiceCommandKey},
        {kConsumerPage, 0xE2, 0xE2, true, &muteKey},
        {kConsumerPage, 0xE9, 0xEA, false, &volumeKey},
        {kConsumerPage, 0x1B1, 0x1B1, true, &slideshowKey},
        {kConsumerPage, 0x221, 0x221, true, &searchKey},
        {kConsumerPage, 0x223, 0x223, false, &consumerHomeKey},
        {kConsumerPage, 0x224, 0x224, false, &consumerBackKey},
        {kConsumerPage, 0x25B, 0x25C, true, &mediaKey},
        {kConsumerPage, 0x262, 0x262, true, &mediaKey},
    };
    return rows;
}

// Keys that wake a dark screen and are still delivered: play/pause, mute, volume up and down.
bool wakesWithoutSwallowing(int usage)
{
    return usage == 0xCD || usage == 0xE2 || usage == 0xE9 || usage == 0xEA;
}

void moveToFront(std::vector<std::shared_ptr<FNObject>>& list, const std::shared_ptr<FNObject>& application,
                 bool active)
{
    std::erase(list, application);
    if (active)
        list.insert(list.begin(), application);
}

} // namespace

void Hearth::_launchReceiveHIDEvents()
{
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    KLSHIDServicesSetHIDEventHandler([weakSelf](const std::shared_ptr<HSEvent>& event) {
        if (auto self = weakSelf.lock())
            self->_handleHIDEvent(event);
    });
    keyboardObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        kGRHardwareKeyboardAvailabilityChangedNotification, nullptr, FNQueue::main(), [weakSelf](const auto&) {
            if (auto self = weakSelf.lock())
                self->_keyboardAvailabilityChanged();
        });
}

void Hearth::_handleHIDEvent(const std::shared_ptr<HSEvent>& event)
{
    // The toolkit itself handles no hardware key.
    (void)__handleHIDEvent(event);
}

bool Hearth::_shouldSwallowHIDEvent(const std::shared_ptr<HSEvent>& event)
{
    if (!event || !isKeyboardSource(KLSHIDEventGetSourceFromKeyboardEvent(event)))
        return false;
    const Key key = readKey(event);
    if (key.down)
        ++swallowPressCount_;
    const float applied = HTGetAppliedBacklightFactor();
    const bool wakes =
        key.down && (applied <= 0 || (_isDim() && !PWAccessibilityIsReadaloudRunning()));
    if (wakes) {
        // After the event's own handling.
        std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
        FNQueue::main()->async([weakSelf] {
            if (auto self = weakSelf.lock())
                self->_keyboardOrCaseLatchWantsToAttemptUnlock(2);
        });
        if (!wakesWithoutSwallowing(key.usage)) {
            FNLog("Started swallowing events");
            swallowingEvents_ = true;
        }
    }
    const bool swallow = swallowingEvents_ && swallowPressCount_ > 0;
    if (!key.down && swallowPressCount_ > 0 && --swallowPressCount_ == 0 && swallowingEvents_) {
        FNLog("Stopped swallowing events");
        swallowingEvents_ = false;
    }
    if (wakes)
        FNQueue::main()->async([] {
            if (auto backlight = HTBacklightController::sharedInstanceIfExists())
                backlight->resetIdleTimerAndUndim(true);
        });
    return swallow;
}

bool Hearth::__handleHIDEvent(const std::shared_ptr<HSEvent>& event)
{
    if (!event)
        return false;
    if (_shouldSwallowHIDEvent(event))
        return true;
    if (HSEventGetType(event) != kHSEventTypeKeyboard)
        return false;
    const Key key = readKey(event);
    FNLogDebug("usagePage: 0x%x usage: 0x%x downEvent: %d", key.usagePage, key.usage, key.down ? 1 : 0);
    _logReliabilityInfoForEvent(event);
    const auto& rows = keyTable();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const KeyRow& candidate) {
        return candidate.usagePage == key.usagePage && key.usage >= candidate.firstUsage &&
               key.usage <= candidate.lastUsage;
    });
    if (row == rows.end())
        return false;
    if (row->downOnly && !key.down)
        return false;
    return row->action(*this, event, key);
}

void Hearth::_logReliabilityInfoForEvent(const std::shared_ptr<HSEvent>& event)
{
    const Key key = readKey(event);
    const char* name = nullptr;
    if (key.usage == 0x2E)
        name = "ringerLockButton";
    else if (key.usagePage == kConsumerPage && key.down) {
        switch (key.usage) {
        case 0x30:
            name = key.source == 0 ? "sleepButton" : nullptr;
            break;
        case 0x40:
            name = "homeButton";
            break;
        case 0xE9:
            name = key.source == 0 ? "volumeUpButton" : "headphoneVolumeUp";
            break;
        case 0xEA:
            name = key.source == 0 ? "volumeDownButton" : "headphoneVolumeDown";
            break;
        }
    } else if (key.usagePage == kTelephonyPage && key.usage == 0x21 && key.down)
        name = "headphonePause";
    else if (key.usagePage == 0xFF09)
        name = key.down ? "smartCoverClosed" : "smartCoverOpen";
    else if (key.usagePage == 0xFF07 && key.usage == 0x01 && key.down)
        name = "headphoneConnect";
    if (name)
        AGClientAddValueForScalarKey(std::string("com.varnel.reliability.hookup.") + name, 1);
}

void Hearth::_keyboardAvailabilityChanged()
{
    if (GREventIsHardwareKeyboardAttached())
        return;
    // The key-ups of a removed keyboard never arrive.
    _setLockButtonTimer(nullptr);
    _cancelMediaSeek();
    swallowPressCount_ = 0;
    swallowingEvents_ = false;
    HTBrightnessController::sharedBrightnessController()->cancelBrightnessEvent();
    HTUIController::sharedInstance()->cancelVolumeEvent();
}

void Hearth::handleGotoHomeScreenShortcut()
{
    if (HTLockStateAggregator::sharedInstance()->lockState() != 0 || HTWorkspaceActiveAlert())
        return;
    HTWorkspaceActivateHearth();
}

void Hearth::_revealLumen()
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    if (!manager || !manager->policyAggregator()->allowsCapability(HTPolicyCapabilityLumen))
        return;
    if (HTLockStateAggregator::sharedInstance()->lockState() != 0)
        return;
    auto queue = SHWorkspaceEventQueue::sharedInstance();
    queue->cancelEventsWithName("lumenReveal");
    queue->cancelEventsWithName("lumenReveal-setup");
    if (HTSearchViewController::isVisible()) {
        HTSearchViewController::sharedInstance()->dismiss();
        return;
    }
    // Whatever covers the home screen goes first, so the search comes up over the icons.
    queue->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler("lumenReveal-setup", [] {
        auto icons = HTIconController::sharedInstance();
        if (HTWorkspaceTopApplication() && icons && icons->openFolder())
            icons->closeFolderAnimated(false);
        if (auto assistant = HTAssistantController::sharedInstanceIfExists())
            assistant->dismissAssistantViewIfNecessary(HTAssistantViewTypeMainScreen);
        if (auto voiceControl = HTVoiceControlAlert::pendingOrActiveAlert())
            voiceControl->cancelIfNotActivated();
        if (auto centre = HTNotificationCenterController::sharedInstanceIfExists(); centre && centre->isVisible())
            centre->dismissAnimated(true);
        if (auto centre = HTControlCenterController::sharedInstanceIfExists(); centre && centre->isVisible())
            centre->dismissAnimated(true);
        if (auto switcher = HTMainSwitcherViewController::sharedInstance())
            switcher->dismissSwitcherNoninteractively();
    }));
    HTWorkspaceActivateHearth();
    queue->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler("lumenReveal", [] {
        auto icons = HTIconController::sharedInstance();
        if (icons && icons->openFolder())
            icons->closeFolderAnimatedWithCompletion(true, [] { HTSearchGesture::sharedInstance()->revealAnimated(true); });
        else
            HTSearchGesture::sharedInstance()->revealAnimated(true);
    }));
}

void Hearth::setAppRegisteredForVolumeEventsIsActive(const std::shared_ptr<FNObject>& application, bool active)
{
    moveToFront(appsRegisteredForVolumeEvents_, application, active);
    FNNotificationCenter::defaultCenter()->postNotificationName(
        "HTApplicationsRegisteredForVolumeButtonEventsChangedNotification", application);
}

void Hearth::setAppRegisteredForLockButtonEventsIsActive(const std::shared_ptr<FNObject>& application, bool active)
{
    moveToFront(appsRegisteredForLockButtonEvents_, application, active);
    FNNotificationCenter::defaultCenter()->postNotificationName(
        "HTApplicationsRegisteredForLockButtonEventsChangedNotification", application);
}

void Hearth::setMenuButtonInterceptAppForever(const std::optional<MenuButtonInterceptApp>& application, bool forever)
{
    menuButtonInterceptApp_ = application;
    menuButtonInterceptAppEnabledForever_ = forever;
}

bool Hearth::_handleKeyUIEvent(const std::shared_ptr<PWKeyUIEvent>& event)
{
    auto commandTab = HTCommandTabController::sharedInstance();
    const auto& hidEvent = event ? event->_hidEvent() : nullptr;
    if (commandTab->isVisible() && hidEvent && isKeyboardSource(KLSHIDEventGetSourceFromKeyboardEvent(hidEvent))) {
        const bool rightToLeft = PWApplication::userInterfaceLayoutDirection() == 1;
        if (event->_isKeyDown()) {
            const std::string& input = event->_modifiedInput();
            if ((event->_modifierFlags() & PWKeyModifierCommand) && (input == " " || input == "\r")) {
                commandTab->launchCurrentSelectedApplication();
                return true;
            }
            if (event->_unmodifiedInput() == PWKeyInputLeftArrow) {
                rightToLeft ? commandTab->next() : commandTab->previous();
                return true;
            }
            if (event->_unmodifiedInput() == PWKeyInputRightArrow) {
                rightToLeft ? commandTab->previous() : commandTab->next();
                return true;
            }
        } else if (event->_modifiedInput() == PWKeyInputEmpty && event->_modifierFlags() == 0) {
            commandTab->launchCurrentSelectedApplication();
        }
    }
    return SHSystemApp::_handleKeyUIEvent(event);
}

std::vector<std::shared_ptr<PWKeyCommand>> Hearth::keyCommands() const
{
    auto commands = SHSystemApp::keyCommands();
    const auto bundle = FNBundle::mainBundle();
    commands.push_back(std::make_shared<PWKeyCommand>(
        "h", PWKeyModifierCommand, "handleGotoHomeScreenShortcut:",
        bundle->localizedStringForKeyValueTable("HOME_SCREEN_SHORTCUT_DISCOVERABILITY", std::nullopt, "Hearth")));
    commands.push_back(std::make_shared<PWKeyCommand>(
        " ", PWKeyModifierCommand, "_revealLumen",
        bundle->localizedStringForKeyValueTable("LUMEN_SHORTCUT_DISCOVERABILITY", std::nullopt, "Hearth")));
    for (auto& command : HTCommandTabController::keyCommands())
        commands.push_back(std::move(command));
    return commands;
}

bool Hearth::performKeyCommandAction(const std::string& action, const std::shared_ptr<PWKeyCommand>& command)
{
    if (action == "_handleCommandTab:" || action == "_handleShiftCommandTab:")
        HTCommandTabController::sharedInstance()->activateWithKeyCommand(command);
    else if (action == "handleGotoHomeScreenShortcut:")
        handleGotoHomeScreenShortcut();
    else if (action == "_revealLumen")
        _revealLumen();
    else
        return SHSystemApp::performKeyCommandAction(action, command);
    return true;
}
