#pragma once

#include "device/HTVolumeButtonRepeat.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "routepicker/MYRoutingController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct FNDate;
class FNNotification;
class FNNotificationObservation;
class FNTimer;
class HTApplication;
class HTSStatusBarStyleOverridesAssertion;
class MQApplicationActivity;
struct GRKeyEvent;

inline constexpr const char* HTMediaNowPlayingChangedNotification = "HTMediaNowPlayingChangedNotification";
inline constexpr const char* HTMediaNowPlayingAppChangedNotification = "HTMediaNowPlayingAppChangedNotification";
inline constexpr const char* HTMediaApplicationActivityDidBeginNotification =
    "HTMediaApplicationActivityDidBeginNotification";
inline constexpr const char* HTMediaApplicationActivityDidEndNotification = "HTMediaApplicationActivityDidEndNotification";
inline constexpr const char* HTMediaVolumeChangedNotification = "HTMediaVolumeChangedNotification";
inline constexpr const char* HTMediaNewVolumeParameter = "HTMediaNewVolumeParameter";
inline constexpr const char* HTRingerChangedNotification = "HTRingerChangedNotification";
inline constexpr const char* HTAudioRoutesChangedNotification = "HTAudioRoutesChangedNotification";
inline constexpr const char* HTSkycastScreenSharingStatusChangedNotificationName =
    "HTSkycastScreenSharingStatusChangedNotificationName";

// The shell's view of media playback and the audio around it: the now-playing process and its
// queue position from the media-remote service, the commands sent to it, the media volume of the
// lock screen's controls and sliders, the ringer's muted state, the audio routes, and the status
// bar's override while the screen is shared or a video-out adapter is attached. Main thread.
class HTMediaController : public FNObject, public MYRoutingControllerDelegate {
public:
    static std::shared_ptr<HTMediaController> sharedInstance();
    HTMediaController();
    ~HTMediaController() override;

    // Now playing.
    std::shared_ptr<HTApplication> nowPlayingApplication() const;
    static bool applicationCanBeConsideredNowPlaying(const std::shared_ptr<HTApplication>& application);
    void setNowPlayingInfo(const FNValue& info);
    // The record, while the application object still takes this controller's process as now playing.
    FNValue _nowPlayingInfo() const;
    bool hasTrack() const { return !_nowPlayingInfo().isNull(); }
    bool isFirstTrack() const;
    bool isLastTrack() const;
    bool isPlaying() const { return lastNowPlayingAppIsPlaying_; }
    bool isPaused() const { return !isPlaying() && hasTrack(); }
    std::int32_t nowPlayingProcessPID() const { return nowPlayingProcessPID_; }
    void setNowPlayingProcessPID(std::int32_t pid) { nowPlayingProcessPID_ = pid; }
    std::shared_ptr<MQApplicationActivity> copyCurrentApplicationActivity() const { return currentApplicationActivity_; }
    void setCurrentApplicationActivity(std::shared_ptr<MQApplicationActivity> activity);
    bool applicationActivityIsActive() const;
    bool applicationActivityRecentlyEnded() const;

    // Commands, each answering whether it was sent.
    bool play() { return _sendMediaCommand(0); }
    bool pause() { return _sendMediaCommand(1); }
    bool togglePlayPause() { return _sendMediaCommand(2); }
    bool stop() { return _sendMediaCommand(3); }
    bool toggleShuffle() { return _sendMediaCommand(6); }
    bool toggleRepeat() { return _sendMediaCommand(7); }
    bool beginSeek(int direction) { return _sendDirectionalCommand(direction, 8, 10); }
    bool endSeek(int direction) { return _sendDirectionalCommand(direction, 9, 11); }
    bool skipFifteenSeconds(int direction) { return _sendDirectionalCommand(direction, 17, 18); }
    bool likeTrack() { return _sendMediaCommand(21); }
    bool banTrack() { return _sendMediaCommand(22); }
    bool addTrackToWishList() { return _sendMediaCommand(23); }
    bool changeTrack(int direction) { return _sendDirectionalCommand(direction, 109, 110); }
    bool setPlaybackSpeed(int speed);
    static bool sendResetPlaybackTimeoutCommand();

    // Volume.
    bool muted() const;
    // 0 while muted, else the volume of "Audio/Video" (0.5 while the audio system has none).
    float volume() const;
    // Commits the newest value 0.07 s after the first of a burst, so a dragged slider reaches
    // the audio system at most about 14 times a second.
    void setVolume(float volume);
    void handleVolumeEvent(const GRKeyEvent& event);
    void increaseVolume();
    void decreaseVolume();
    void cancelVolumeEvent();

    // Ringer.
    void setRingerMuted(bool muted);
    bool isRingerMuted() const { return ringerMuted_; }
    bool lastSavedRingerMutedState() const;

    // Routes.
    bool handsetRouteIsSelected() const { return routingController_->handsetRouteIsPicked(); }
    bool volumeControlIsAvailable() const;
    bool routeOtherThanHandsetIsAvailable() const { return routingController_->routeOtherThanHandsetAvailable(); }
    std::string nameOfPickedRoute() const;
    bool isScreenSharing() const { return screenSharing_; }

    // HUD.
    bool suppressHUD() const { return suppressHUD_; }
    void setSuppressHUD(bool suppress);

    // Status bar.
    void updateScreenSharingStatusBarStyleOverride();
    void updateScreenSharingStatusBarStyleOverrideSuppressionPreference();

    // MYRoutingControllerDelegate
    void routingControllerAvailableRoutesDidChange(const std::shared_ptr<MYRoutingController>&) override;

private:
    void _registerForNotifications();
    void _unregisterForNotifications();
    void _nowPlayingInfoChanged();
    void _nowPlayingPIDChanged();
    void _nowPlayingAppIsPlayingDidChange();
    void _applicationActivityStatusDidChange(const FNValue& userInfo);
    void _systemVolumeChanged(const std::shared_ptr<FNNotification>& notification);
    void _systemMuteChanged();
    void _softMuteChanged(const std::shared_ptr<FNNotification>& notification);
    void _serverConnectionDied();
    void _updateAQRoutes();
    bool _sendMediaCommand(unsigned command);
    bool _sendDirectionalCommand(int direction, unsigned forward, unsigned backward);
    bool _commandsAllowed() const;
    void _commitVolumeChange();
    void _cancelPendingVolumeChange();
    void _changeVolumeBy(float delta);
    void _clearScreenSharingStatusBarStyleOverride();
    void _startVideoOutStatusBarStyleOverride();
    void _clearVideoOutStatusBarStyleOverride();
    std::shared_ptr<HTSStatusBarStyleOverridesAssertion> _acquireOverride(std::uint32_t overrides, const char* failure,
                                                                          void (HTMediaController::*clear)());

    FNValue nowPlayingInfo_;
    std::int32_t nowPlayingProcessPID_ = 0;
    std::int32_t lastNowPlayingAppPID_ = 0;
    bool lastNowPlayingAppIsPlaying_ = false;
    std::shared_ptr<MQApplicationActivity> currentApplicationActivity_;
    std::optional<double> currentApplicationActivityLastChangedDate_;
    float pendingVolumeChange_ = 0;
    std::shared_ptr<FNTimer> volumeCommitTimer_;
    int manualVolumeChangeCount_ = 0;
    int numberOfVolumeDecreasesSinceDownButtonDown_ = 0;
    HTVolumeButtonRepeat repeat_;
    bool suppressHUD_ = false;
    bool ringerMuted_ = true;
    std::optional<int> ringerStateToken_;
    bool ringerStateRegistered_ = false;
    std::shared_ptr<MYRoutingController> routingController_;
    bool screenSharing_ = false;
    bool screenSharingSetsStatusBarOverride_ = true;
    std::shared_ptr<HTSStatusBarStyleOverridesAssertion> screenSharingStatusBarStyleOverrideAssertion_;
    std::shared_ptr<FNTimer> screenSharingStatusBarOverrideTimer_;
    std::shared_ptr<HTSStatusBarStyleOverridesAssertion> videoOutStatusBarStyleOverrideAssertion_;
    std::shared_ptr<FNTimer> videoOutStatusBarOverrideTimer_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::vector<int> systemWideTokens_;
};
