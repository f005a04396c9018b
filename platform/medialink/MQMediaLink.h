#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FNQueue;

// Keys of a now-playing record.
inline constexpr const char* kMQMediaLinkNowPlayingInfoRepeatMode = "kMQMediaLinkNowPlayingInfoRepeatMode";
inline constexpr const char* kMQMediaLinkNowPlayingInfoQueueIndex = "kMQMediaLinkNowPlayingInfoQueueIndex";
inline constexpr const char* kMQMediaLinkNowPlayingInfoTotalQueueCount = "kMQMediaLinkNowPlayingInfoTotalQueueCount";
inline constexpr const char* kMQMediaLinkNowPlayingInfoTitle = "kMQMediaLinkNowPlayingInfoTitle";
inline constexpr const char* kMQMediaLinkNowPlayingInfoArtist = "kMQMediaLinkNowPlayingInfoArtist";
inline constexpr const char* kMQMediaLinkNowPlayingInfoAlbum = "kMQMediaLinkNowPlayingInfoAlbum";
// Seconds: the length of what plays, and how far it had played at the record's timestamp (a date
// the service stamps when the player sets the record); the rate is 1 while playing at normal speed.
inline constexpr const char* kMQMediaLinkNowPlayingInfoDuration = "kMQMediaLinkNowPlayingInfoDuration";
inline constexpr const char* kMQMediaLinkNowPlayingInfoElapsedTime = "kMQMediaLinkNowPlayingInfoElapsedTime";
inline constexpr const char* kMQMediaLinkNowPlayingInfoPlaybackRate = "kMQMediaLinkNowPlayingInfoPlaybackRate";
inline constexpr const char* kMQMediaLinkNowPlayingInfoTimestamp = "kMQMediaLinkNowPlayingInfoTimestamp";
// The artwork of what plays: the encoded picture (PNG or JPEG data) and its size in pixels. Only
// a query that asks for the artwork gets these three.
inline constexpr const char* kMQMediaLinkNowPlayingInfoArtworkData = "kMQMediaLinkNowPlayingInfoArtworkData";
inline constexpr const char* kMQMediaLinkNowPlayingInfoArtworkDataWidth = "kMQMediaLinkNowPlayingInfoArtworkDataWidth";
inline constexpr const char* kMQMediaLinkNowPlayingInfoArtworkDataHeight = "kMQMediaLinkNowPlayingInfoArtworkDataHeight";

// Posted on the default in-process centre (no object) while a client is registered.
inline constexpr const char* kMQMediaLinkNowPlayingInfoDidChangeNotification =
    "kMQMediaLinkNowPlayingInfoDidChangeNotification";
inline constexpr const char* kMQMediaLinkNowPlayingApplicationDidChangeNotification =
    "kMQMediaLinkNowPlayingApplicationDidChangeNotification";
inline constexpr const char* kMQMediaLinkNowPlayingApplicationIsPlayingDidChangeNotification =
    "kMQMediaLinkNowPlayingApplicationIsPlayingDidChangeNotification";
inline constexpr const char* kMQApplicationActivityStatusDidChangeNotification =
    "kMQApplicationActivityStatusDidChangeNotification";
// The activity in that notification's user info (an object value, absent for none).
inline constexpr const char* kMQApplicationActivityUserInfoKey = "kMQApplicationActivityUserInfoKey";

// An activity an application runs with the media service (a broadcast, a shared session): its
// status 1 and 2 are running, 3 and 4 ended.
class MQApplicationActivity : public FNObject {
public:
    explicit MQApplicationActivity(int status) : status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};
int MQApplicationActivityGetStatus(const std::shared_ptr<MQApplicationActivity>& activity);

// The media-remote service: which process plays media now, whether it plays, its now-playing
// record, and the commands sent to it. Answers come on the queue the caller names. The simulated
// service below is what the device (and tests) set; every command is recorded.
void MQMediaLinkRegisterForNowPlayingNotifications(const std::shared_ptr<FNQueue>& queue);
void MQMediaLinkUnregisterForNowPlayingNotifications();
void MQMediaLinkGetNowPlayingInfoWithOptionalArtwork(int width, int height, bool artwork,
                                                     const std::shared_ptr<FNQueue>& queue,
                                                     std::function<void(const FNValue& info)> answer);
void MQMediaLinkGetNowPlayingApplicationPID(const std::shared_ptr<FNQueue>& queue, std::function<void(int pid)> answer);
// The display (bundle) identifier of the application playing now; nothing when none plays.
void MQMediaLinkGetNowPlayingApplicationDisplayID(const std::shared_ptr<FNQueue>& queue,
                                                  std::function<void(const std::optional<std::string>& displayID)> answer);
void MQMediaLinkGetNowPlayingApplicationIsPlaying(const std::shared_ptr<FNQueue>& queue,
                                                  std::function<void(bool playing)> answer);
// Commands a player takes: play or pause, whichever applies (2), next (4), previous (5), and a jump
// to the position in seconds its options carry (24).
inline constexpr unsigned kMQMediaLinkCommandTogglePlayPause = 2;
inline constexpr unsigned kMQMediaLinkCommandNextTrack = 4;
inline constexpr unsigned kMQMediaLinkCommandPreviousTrack = 5;
inline constexpr unsigned kMQMediaLinkCommandChangePlaybackPosition = 24;
inline constexpr const char* kMQMediaLinkOptionPlaybackPosition = "kMQMediaLinkOptionPlaybackPosition";
// False when the now-playing application does not take the command.
bool MQMediaLinkSendCommand(unsigned command, const FNValue& options);
void MQMediaLinkSetPlaybackSpeed(int speed);

class MQMediaLinkSimulation : public FNObject {
public:
    static std::shared_ptr<MQMediaLinkSimulation> sharedInstance();

    // Each change is announced to registered clients; a record without a timestamp is stamped now.
    void setNowPlayingInfo(const FNValue& info);
    // The player's artwork put into (or, with empty data, taken out of) the record, announced as
    // a change of the record.
    void setNowPlayingArtwork(const FNData& data, int pixelWidth, int pixelHeight);
    void setNowPlayingApplicationPID(int pid);
    // What the display-identifier query answers (the service tracks it beside the process).
    void setNowPlayingApplicationDisplayID(const std::optional<std::string>& displayID);
    // The service answers every query this much later on the virtual clock; a negative delay: it
    // never answers (a service that hangs). 0 at first.
    void setAnswerDelay(double seconds);
    double answerDelay() const;
    void setNowPlayingApplicationIsPlaying(bool playing);
    void setApplicationActivity(const std::shared_ptr<MQApplicationActivity>& activity);
    // While set, every command is refused.
    void setRefusesCommands(bool refuses);

    FNValue nowPlayingInfo() const;
    int nowPlayingApplicationPID() const;
    std::optional<std::string> nowPlayingApplicationDisplayID() const;
    bool nowPlayingApplicationIsPlaying() const;
    bool refusesCommands() const;
    bool isRegistered() const;
    void setRegistered(bool registered);

    // "sendCommand(command)" (with its options after it when there are any), "setPlaybackSpeed(speed)".
    std::vector<FNRecordedCall> calls() const { return recorder_.calls(); }
    std::vector<FNRecordedCall> callsNamed(std::string_view name) const { return recorder_.callsNamed(name); }
    void record(std::string name, std::vector<FNValue> arguments) { recorder_.record(std::move(name), std::move(arguments)); }

private:
    void announce(const char* name, FNValue userInfo = FNValue()) const;

    mutable std::mutex mutex_;
    FNValue info_;
    int pid_ = 0;
    std::optional<std::string> displayID_;
    double answerDelay_ = 0;
    bool playing_ = false;
    bool refuses_ = false;
    bool registered_ = false;
    FNCallRecorder recorder_;
};
