#include "device/HTMediaController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "audio/AQSystemController.h"
#include "core/HTDefaults.h"
#include "core/HTDeviceClass.h"
#include "core/HTPolicyAggregator.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "device/VolumeControl.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimer.h"
#include "graphicsevents/GRKeyEvent.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthservices/HTSStatusBarStyleOverridesAssertion.h"
#include "lockscreen/HTLockScreenManager.h"
#include "medialink/MQMediaLink.h"
#include "stagehand/SHProcessManager.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "hearthservices/HTSSideSwitchPreference.h"

#include <unistd.h>

namespace {

constexpr const char* kMediaCategory = "Audio/Video";
constexpr const char* kRingerStateName = "com.varnel.hearth.ringerstate";

std::shared_ptr<AQSystemController> mediaAudio()
{
    return AQSystemController::sharedAQSystemController();
}

bool processExists(std::int32_t pid)
{
    auto processes = SHProcessManager::sharedInstance();
    return pid > 0 && processes && processes->processForPID(pid);
}

std::shared_ptr<HTApplication> applicationWithPid(std::int32_t pid)
{
    return pid > 0 ? HTApplicationController::sharedInstance()->applicationWithPid(pid) : nullptr;
}

bool boolOfRecord(const FNValue& record, const char* key)
{
    const FNValue& value = record[key];
    return value.isNull() ? true : value.boolValue();
}

} // namespace

std::shared_ptr<HTMediaController> HTMediaController::sharedInstance()
{
    static FNProcessWide<HTMediaController> controller([] {
        auto made = std::make_shared<HTMediaController>();
        made->routingController_->setDelegate(made);
        made->_registerForNotifications();
        std::weak_ptr<HTMediaController> weak = made;
        FNQueue::main()->async([weak] {
            if (auto self = weak.lock())
                self->_updateAQRoutes();
        });
        return made;
    });
    return controller.get();
}

HTMediaController::HTMediaController()
    : routingController_(std::make_shared<MYRoutingController>("HTMediaController")),
      screenSharingSetsStatusBarOverride_(
          !HTDefaults::localDefaults()->statusBarDefaults()->suppressStatusBarOverrideForScreenSharing())
{
}

HTMediaController::~HTMediaController()
{
    _unregisterForNotifications();
    _cancelPendingVolumeChange();
    _clearScreenSharingStatusBarStyleOverride();
    _clearVideoOutStatusBarStyleOverride();
    routingController_->setDelegate({});
}

// Registration

void HTMediaController::_registerForNotifications()
{
    _unregisterForNotifications();
    auto center = FNNotificationCenter::defaultCenter();
    const auto on = [&](const char* name, FNNotificationBlock block) {
        observations_.push_back(center->addObserverForName(name, nullptr, nullptr, std::move(block)));
    };
    on(AQSystemController_SystemVolumeDidChangeNotification, [this](const auto& note) { _systemVolumeChanged(note); });
    on(AQSystemController_FullMuteDidChangeNotification, [this](const auto&) { _systemMuteChanged(); });
    on(AQSystemController_SoftMuteDidChangeNotification, [this](const auto& note) { _softMuteChanged(note); });
    on(AQController_ServerConnectionDiedNotification, [this](const auto&) { _serverConnectionDied(); });
    on(AQSystemController_ExternalScreenDidChangeNotification, [this](const auto&) { _updateAQRoutes(); });
    MQMediaLinkRegisterForNowPlayingNotifications(FNQueue::main());
    on(kMQMediaLinkNowPlayingInfoDidChangeNotification, [this](const auto&) { _nowPlayingInfoChanged(); });
    on(kMQMediaLinkNowPlayingApplicationDidChangeNotification, [this](const auto&) { _nowPlayingPIDChanged(); });
    on(kMQMediaLinkNowPlayingApplicationIsPlayingDidChangeNotification,
       [this](const auto&) { _nowPlayingAppIsPlayingDidChange(); });
    on(kMQApplicationActivityStatusDidChangeNotification,
       [this](const auto& note) { _applicationActivityStatusDidChange(note->userInfo()); });
    std::weak_ptr<HTMediaController> weakSelf = std::static_pointer_cast<HTMediaController>(shared_from_this());
    for (const char* name : {"DisplayPort30PinAdapterConnected", "com.varnel.TanglesetAccessoryAttached"}) {
        auto token = FCNotifyCenter::sharedInstance()->registerDispatch(name, FNQueue::main(), [weakSelf](int) {
            if (auto self = weakSelf.lock())
                self->_startVideoOutStatusBarStyleOverride();
        });
        if (token)
            systemWideTokens_.push_back(*token);
    }
}

void HTMediaController::_unregisterForNotifications()
{
    observations_.clear();
    if (MQMediaLinkSimulation::sharedInstance()->isRegistered())
        MQMediaLinkUnregisterForNowPlayingNotifications();
    for (int token : systemWideTokens_)
        FCNotifyCenter::sharedInstance()->cancel(token);
    systemWideTokens_.clear();
}

void HTMediaController::_serverConnectionDied()
{
    _cancelPendingVolumeChange();
    _registerForNotifications();
    _updateAQRoutes();
}

// Now playing

std::shared_ptr<HTApplication> HTMediaController::nowPlayingApplication() const
{
    if (lastNowPlayingAppPID_ <= 0)
        return nullptr;
    auto application = applicationWithPid(lastNowPlayingAppPID_);
    if (application && applicationCanBeConsideredNowPlaying(application))
        return application;
    FNLogDebug("nowplayingapp pid returned by sonorad was not actually a running app - probably background suspended - so returning nil");
    return nullptr;
}

bool HTMediaController::applicationCanBeConsideredNowPlaying(const std::shared_ptr<HTApplication>& application)
{
    const std::uint32_t state = application->applicationState();
    if (state == HTApplicationStateForegroundRunning || state == HTApplicationStateForegroundRunningObscured)
        return true;
    return application->supportsAudioBackgroundMode() &&
           (state == HTApplicationStateBackgroundTaskSuspended || state == HTApplicationStateBackgroundRunning);
}

void HTMediaController::setNowPlayingInfo(const FNValue& info)
{
    if (info == nowPlayingInfo_)
        return;
    nowPlayingInfo_ = info;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTMediaNowPlayingChangedNotification, shared_from_this());
}

FNValue HTMediaController::_nowPlayingInfo() const
{
    auto hearth = Hearth::sharedApplicationIfExists();
    return hearth && hearth->nowPlayingProcessPID() == nowPlayingProcessPID_ ? nowPlayingInfo_ : FNValue();
}

bool HTMediaController::isFirstTrack() const
{
    return boolOfRecord(_nowPlayingInfo(), "isFirstTrack");
}

bool HTMediaController::isLastTrack() const
{
    return boolOfRecord(_nowPlayingInfo(), "isLastTrack");
}

void HTMediaController::_nowPlayingInfoChanged()
{
    std::weak_ptr<HTMediaController> weakSelf = std::static_pointer_cast<HTMediaController>(shared_from_this());
    MQMediaLinkGetNowPlayingInfoWithOptionalArtwork(0, 0, false, FNQueue::main(), [weakSelf](const FNValue& answer) {
        MQMediaLinkGetNowPlayingApplicationPID(FNQueue::main(), [weakSelf, answer](int pid) {
            auto self = weakSelf.lock();
            auto hearth = Hearth::sharedApplicationIfExists();
            if (!self || !hearth)
                return;
            if (!processExists(pid)) {
                hearth->setNowPlayingInfoForProcessWithPID(FNValue(), 0);
                return;
            }
            FNValue record;
            if (answer.isDictionary()) {
                const FNValue& repeat = answer[kMQMediaLinkNowPlayingInfoRepeatMode];
                const FNValue& index = answer[kMQMediaLinkNowPlayingInfoQueueIndex];
                const FNValue& count = answer[kMQMediaLinkNowPlayingInfoTotalQueueCount];
                bool first = false;
                bool last = false;
                if (repeat.isNumber() && index.isNumber() && count.isNumber()) {
                    const std::int64_t mode = repeat.integerValue();
                    first = index.integerValue() == 0 && mode == 1;
                    // The index counts from 0, so the last item stands at count - 1.
                    last = index.integerValue() == count.integerValue() - 1 && mode == 1;
                }
                record = FNValue::dictionary({{"isFirstTrack", first ? 1 : 0}, {"isLastTrack", last ? 1 : 0}});
            }
            hearth->setNowPlayingInfoForProcessWithPID(record, pid);
            self->setNowPlayingProcessPID(pid);
        });
    });
}

void HTMediaController::_nowPlayingPIDChanged()
{
    std::weak_ptr<HTMediaController> weakSelf = std::static_pointer_cast<HTMediaController>(shared_from_this());
    MQMediaLinkGetNowPlayingApplicationPID(FNQueue::main(), [weakSelf](int pid) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        if (pid != self->lastNowPlayingAppPID_) {
            if (auto old = applicationWithPid(self->lastNowPlayingAppPID_))
                old->setNowPlayingWithAudio(false);
            if (auto now = applicationWithPid(pid))
                now->setNowPlayingWithAudio(self->lastNowPlayingAppIsPlaying_);
            self->lastNowPlayingAppPID_ = pid;
            FNLogDebug("playcued says now playing app pid is %i.", pid);
        }
        FNNotificationCenter::defaultCenter()->postNotificationName(HTMediaNowPlayingAppChangedNotification, self);
    });
}

void HTMediaController::_nowPlayingAppIsPlayingDidChange()
{
    std::weak_ptr<HTMediaController> weakSelf = std::static_pointer_cast<HTMediaController>(shared_from_this());
    MQMediaLinkGetNowPlayingApplicationIsPlaying(FNQueue::main(), [weakSelf](bool playing) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        if (playing != self->lastNowPlayingAppIsPlaying_) {
            self->lastNowPlayingAppIsPlaying_ = playing;
            if (auto application = applicationWithPid(self->lastNowPlayingAppPID_))
                application->setNowPlayingWithAudio(playing);
            if (auto backlight = HTBacklightController::sharedInstanceIfExists())
                backlight->resetIdleTimerAndUndim(false);
        }
        FNNotificationCenter::defaultCenter()->postNotificationName(HTMediaNowPlayingChangedNotification, self);
    });
}

void HTMediaController::setCurrentApplicationActivity(std::shared_ptr<MQApplicationActivity> activity)
{
    currentApplicationActivity_ = std::move(activity);
}

bool HTMediaController::applicationActivityIsActive() const
{
    const int status = MQApplicationActivityGetStatus(currentApplicationActivity_);
    return currentApplicationActivity_ && (status == 1 || status == 2);
}

bool HTMediaController::applicationActivityRecentlyEnded() const
{
    const int status = MQApplicationActivityGetStatus(currentApplicationActivity_);
    return currentApplicationActivity_ && (status == 3 || status == 4) && currentApplicationActivityLastChangedDate_ &&
           FNClock::current().uptime() - *currentApplicationActivityLastChangedDate_ <= 5.0;
}

void HTMediaController::_applicationActivityStatusDidChange(const FNValue& userInfo)
{
    auto activity = userInfo[kMQApplicationActivityUserInfoKey].asObjectOf<MQApplicationActivity>();
    setCurrentApplicationActivity(activity);
    currentApplicationActivityLastChangedDate_ = FNClock::current().uptime();
    if (!activity)
        return;
    const int status = activity->status();
    if (status == 1 || status == 2)
        FNNotificationCenter::defaultCenter()->postNotificationName(HTMediaApplicationActivityDidBeginNotification,
                                                                    shared_from_this());
    else if (status == 3 || status == 4)
        FNNotificationCenter::defaultCenter()->postNotificationName(HTMediaApplicationActivityDidEndNotification,
                                                                    shared_from_this());
}

// Commands

bool HTMediaController::_commandsAllowed() const
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    return manager && manager->policyAggregator()->allowsCapability(HTPolicyCapabilitySendMediaCommand);
}

bool HTMediaController::_sendMediaCommand(unsigned command)
{
    if (!_commandsAllowed())
        return false;
    if (!MQMediaLinkSendCommand(command, FNValue())) {
        FNLogDebug("%s Unable to send command %d to now playing app.", "-[HTMediaController _sendMediaCommand:]", command);
        return false;
    }
    return true;
}

bool HTMediaController::_sendDirectionalCommand(int direction, unsigned forward, unsigned backward)
{
    if (direction == 0)
        return false;
    return _sendMediaCommand(direction > 0 ? forward : backward);
}

bool HTMediaController::setPlaybackSpeed(int speed)
{
    if (!_commandsAllowed())
        return false;
    MQMediaLinkSetPlaybackSpeed(speed);
    return true;
}

bool HTMediaController::sendResetPlaybackTimeoutCommand()
{
    auto music = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Music");
    if (!music || music->pid() <= 0)
        return false;
    if (!MQMediaLinkSendCommand(116, FNValue())) {
        FNLogDebug("%s Unable to send reset playback timeout command to Music app.",
                   "+[HTMediaController sendResetPlaybackTimeoutCommand]");
        return false;
    }
    return true;
}

// Volume

bool HTMediaController::muted() const
{
    return mediaAudio()->attributeForKey(AQSystemController_FullMuteAttribute).boolValue();
}

float HTMediaController::volume() const
{
    if (muted())
        return 0;
    float volume = 0.5f;
    mediaAudio()->getVolumeForCategory(&volume, kMediaCategory);
    return volume;
}

void HTMediaController::setVolume(float volume)
{
    pendingVolumeChange_ = volume;
    if (volumeCommitTimer_)
        return;
    std::weak_ptr<HTMediaController> weakSelf = std::static_pointer_cast<HTMediaController>(shared_from_this());
    volumeCommitTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(0.07, false, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->_commitVolumeChange();
    });
}

void HTMediaController::_commitVolumeChange()
{
    // Counted before the set: the audio system tells of the change while it is being made.
    ++manualVolumeChangeCount_;
    if (!mediaAudio()->setVolumeToForCategory(pendingVolumeChange_, kMediaCategory))
        --manualVolumeChangeCount_;
    _cancelPendingVolumeChange();
}

void HTMediaController::_cancelPendingVolumeChange()
{
    cancelVolumeEvent();
    if (volumeCommitTimer_)
        volumeCommitTimer_->invalidate();
    volumeCommitTimer_.reset();
}

void HTMediaController::handleVolumeEvent(const GRKeyEvent& event)
{
    const bool down = event.keyboardDown != 0;
    if (event.usage == GRKeyUsageVolumeIncrement) {
        if (down) {
            cancelVolumeEvent();
            repeat_.notePress();
            VolumeControl::sharedVolumeControl()->sendEUVolumeLimitAcknowledgementIfNecessary();
            increaseVolume();
        } else {
            cancelVolumeEvent();
        }
    } else if (event.usage == GRKeyUsageVolumeDecrement) {
        if (down) {
            cancelVolumeEvent();
            repeat_.notePress();
            numberOfVolumeDecreasesSinceDownButtonDown_ = 0;
            decreaseVolume();
        } else {
            cancelVolumeEvent();
        }
    }
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    if (manager && manager->isUILocked())
        if (auto backlight = HTBacklightController::sharedInstanceIfExists())
            backlight->resetLockScreenIdleTimer();
}

void HTMediaController::increaseVolume()
{
    _changeVolumeBy(VolumeControl::sharedVolumeControl()->volumeStepUp());
    repeat_.scheduleRepeat(HTVolumeButtonRepeat::Button::Increase, *this, &HTMediaController::increaseVolume);
}

void HTMediaController::decreaseVolume()
{
    float amount = VolumeControl::sharedVolumeControl()->volumeStepDown();
    if (HTDeviceIsTablet() && numberOfVolumeDecreasesSinceDownButtonDown_ > 1)
        amount = volume();
    _changeVolumeBy(-amount);
    repeat_.scheduleRepeat(HTVolumeButtonRepeat::Button::Decrease, *this, &HTMediaController::decreaseVolume);
    ++numberOfVolumeDecreasesSinceDownButtonDown_;
}

void HTMediaController::cancelVolumeEvent()
{
    repeat_.cancelAll();
}

void HTMediaController::_changeVolumeBy(float delta)
{
    if (delta != 0)
        mediaAudio()->changeVolumeByForCategory(delta, kMediaCategory);
}

void HTMediaController::_systemVolumeChanged(const std::shared_ptr<FNNotification>& notification)
{
    if (manualVolumeChangeCount_ > 0) {
        --manualVolumeChangeCount_;
        return;
    }
    const FNValue& info = notification->userInfo();
    const std::string reason = info[AQSystemController_AudioVolumeChangeReasonNotificationParameter].stringValue();
    const FNValue& newVolume = info[AQSystemController_AudioVolumeNotificationParameter];
    if ((reason == AQVolumeChangeReasonExplicit || reason == AQVolumeChangeReasonRoute) &&
        info[AQSystemController_AudioCategoryNotificationParameter].stringValue() == kMediaCategory && newVolume.isNumber())
        FNNotificationCenter::defaultCenter()->postNotificationName(
            HTMediaVolumeChangedNotification, shared_from_this(),
            FNValue::dictionary({{HTMediaNewVolumeParameter, newVolume}}));
}

void HTMediaController::_systemMuteChanged()
{
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTMediaVolumeChangedNotification, shared_from_this(), FNValue::dictionary({{HTMediaNewVolumeParameter, volume()}}));
}

void HTMediaController::_softMuteChanged(const std::shared_ptr<FNNotification>& notification)
{
    if (!HTSGetSideSwitchPreference())
        return;
    const FNValue& muted = notification->userInfo()[AQSystemController_SoftMuteNotificationParameter];
    if (muted.isNumber())
        setRingerMuted(muted.boolValue());
}

// Ringer

void HTMediaController::setRingerMuted(bool muted)
{
    if (!ringerStateRegistered_) {
        ringerStateRegistered_ = true;
        ringerStateToken_ = FCNotifyCenter::sharedInstance()->registerCheck(kRingerStateName);
        ringerMuted_ = !muted;
    }
    if (muted == ringerMuted_)
        return;
    ringerMuted_ = muted;
    if (ringerStateToken_ && FCNotifyCenter::sharedInstance()->isValidToken(*ringerStateToken_)) {
        FCNotifyCenter::sharedInstance()->setState(*ringerStateToken_, muted ? 0 : 1);
        FCNotifyCenter::sharedInstance()->post(kRingerStateName);
    }
    FNNotificationCenter::defaultCenter()->postNotificationName(HTRingerChangedNotification);
    HTDefaults::localDefaults()->soundDefaults()->setRingerMuted(muted);
}

bool HTMediaController::lastSavedRingerMutedState() const
{
    return HTDefaults::localDefaults()->soundDefaults()->isRingerMuted();
}

// Routes

void HTMediaController::routingControllerAvailableRoutesDidChange(const std::shared_ptr<MYRoutingController>&)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(HTAudioRoutesChangedNotification);
}

bool HTMediaController::volumeControlIsAvailable() const
{
    return mediaAudio()->currentRouteHasVolumeControl();
}

std::string HTMediaController::nameOfPickedRoute() const
{
    auto picked = routingController_->pickedRoute();
    return picked ? picked->routeName : std::string();
}

void HTMediaController::setSuppressHUD(bool suppress)
{
    if (suppress == suppressHUD_)
        return;
    suppressHUD_ = suppress;
    if (suppress)
        VolumeControl::sharedVolumeControl()->addAlwaysHiddenCategory(kMediaCategory);
    else
        VolumeControl::sharedVolumeControl()->removeAlwaysHiddenCategory(kMediaCategory);
}

void HTMediaController::_updateAQRoutes()
{
    const FNValue screen = mediaAudio()->attributeForKey(AQSystemController_CurrentExternalScreenAttribute);
    if (screen.isNull())
        return;
    screenSharing_ = screen.stringValue() == AQSystemController_ExternalScreenType_Skycast;
    updateScreenSharingStatusBarStyleOverride();
    FNNotificationCenter::defaultCenter()->postNotificationName(HTSkycastScreenSharingStatusChangedNotificationName,
                                                                shared_from_this());
}

// Status-bar overrides

std::shared_ptr<HTSStatusBarStyleOverridesAssertion>
HTMediaController::_acquireOverride(std::uint32_t overrides, const char* failure, void (HTMediaController::*clear)())
{
    auto assertion = std::make_shared<HTSStatusBarStyleOverridesAssertion>(overrides, getpid(), true, true);
    std::weak_ptr<HTMediaController> weakSelf = std::static_pointer_cast<HTMediaController>(shared_from_this());
    std::string failureText = failure;
    assertion->acquireWithHandlerInvalidationHandler(
        [failureText](bool acquired) {
            if (!acquired)
                FNLogDebug("%@", failureText);
        },
        [weakSelf, clear] {
            FNQueue::main()->async([weakSelf, clear] {
                if (auto self = weakSelf.lock())
                    ((*self).*clear)();
            });
        });
    return assertion;
}

void HTMediaController::updateScreenSharingStatusBarStyleOverride()
{
    if (!screenSharing_ || !screenSharingSetsStatusBarOverride_) {
        _clearScreenSharingStatusBarStyleOverride();
        return;
    }
    if (!screenSharingStatusBarStyleOverrideAssertion_)
        screenSharingStatusBarStyleOverrideAssertion_ =
            _acquireOverride(32, "Failed to acquire screen sharing status barstyle override assertion",
                             &HTMediaController::_clearScreenSharingStatusBarStyleOverride);
    if (screenSharingStatusBarOverrideTimer_)
        screenSharingStatusBarOverrideTimer_->invalidate();
    std::weak_ptr<HTMediaController> weakSelf = std::static_pointer_cast<HTMediaController>(shared_from_this());
    screenSharingStatusBarOverrideTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(30, false, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->_clearScreenSharingStatusBarStyleOverride();
    });
}

void HTMediaController::_clearScreenSharingStatusBarStyleOverride()
{
    if (screenSharingStatusBarOverrideTimer_)
        screenSharingStatusBarOverrideTimer_->invalidate();
    screenSharingStatusBarOverrideTimer_.reset();
    if (screenSharingStatusBarStyleOverrideAssertion_)
        screenSharingStatusBarStyleOverrideAssertion_->invalidate();
    screenSharingStatusBarStyleOverrideAssertion_.reset();
}

void HTMediaController::updateScreenSharingStatusBarStyleOverrideSuppressionPreference()
{
    screenSharingSetsStatusBarOverride_ =
        !HTDefaults::localDefaults()->statusBarDefaults()->suppressStatusBarOverrideForScreenSharing();
    if (!screenSharingSetsStatusBarOverride_)
        _clearScreenSharingStatusBarStyleOverride();
    _updateAQRoutes();
}

void HTMediaController::_startVideoOutStatusBarStyleOverride()
{
    if (videoOutStatusBarOverrideTimer_) {
        videoOutStatusBarOverrideTimer_->invalidate();
        videoOutStatusBarOverrideTimer_.reset();
    } else if (!videoOutStatusBarStyleOverrideAssertion_) {
        videoOutStatusBarStyleOverrideAssertion_ =
            _acquireOverride(512, "Failed to acquire video out status bar style override assertion",
                             &HTMediaController::_clearVideoOutStatusBarStyleOverride);
    }
    std::weak_ptr<HTMediaController> weakSelf = std::static_pointer_cast<HTMediaController>(shared_from_this());
    videoOutStatusBarOverrideTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(10, false, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->_clearVideoOutStatusBarStyleOverride();
    });
}

void HTMediaController::_clearVideoOutStatusBarStyleOverride()
{
    if (videoOutStatusBarOverrideTimer_)
        videoOutStatusBarOverrideTimer_->invalidate();
    videoOutStatusBarOverrideTimer_.reset();
    if (videoOutStatusBarStyleOverrideAssertion_)
        videoOutStatusBarStyleOverrideAssertion_->invalidate();
    videoOutStatusBarStyleOverrideAssertion_.reset();
}
