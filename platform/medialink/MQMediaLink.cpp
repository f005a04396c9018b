/*
 * Plays the part of a now-playing service inside the process. Setters on one shared simulation
 * store what is playing under a mutex and then announce the change, while the MQMediaLink
 * functions read that state and deliver it to the caller's function on a queue. Announcements go
 * out only while the registered flag is set. Commands and speed changes are merely recorded.
 */
#include "medialink/MQMediaLink.h"

#include "foundation/FNDate.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

namespace {

std::shared_ptr<MQMediaLinkSimulation> service()
{
    return MQMediaLinkSimulation::sharedInstance();
}

// Delivers an answer later on the queue, or on the main queue when none is given. The value was
// read when the question was asked, so a change made during the delay does not show in it. A
// negative delay drops the answer altogether: the caller's function is never called. With a delay
// of zero the answer still goes through async.
template <typename Answer, typename Value> void answerOn(const std::shared_ptr<FNQueue>& queue, Answer answer, Value value)
{
    auto target = queue ? queue : FNQueue::main();
    const double delay = service()->answerDelay();
    if (delay < 0)
        return;
    if (delay > 0) {
        target->asyncAfter(delay, [answer = std::move(answer), value] { answer(value); });
        return;
    }
    target->async([answer = std::move(answer), value] { answer(value); });
}

// Pictures are large: a client that does not ask for the artwork gets the record without it.
constexpr const char* kArtworkKeys[] = {kMQMediaLinkNowPlayingInfoArtworkData, kMQMediaLinkNowPlayingInfoArtworkDataWidth,
                                        kMQMediaLinkNowPlayingInfoArtworkDataHeight};

} // namespace

// No activity reads as status 0.
int MQApplicationActivityGetStatus(const std::shared_ptr<MQApplicationActivity>& activity)
{
    return activity ? activity->status() : 0;
}

std::shared_ptr<MQMediaLinkSimulation> MQMediaLinkSimulation::sharedInstance()
{
    static FNProcessWide<MQMediaLinkSimulation> simulation;
    return simulation.get();
}

// isRegistered takes mutex_ itself, so a setter must let go of the lock before calling this; the
// inner braces in the setters are there for that. A change made while unregistered is stored but
// not announced, and registering later does not make up for it.
void MQMediaLinkSimulation::announce(const char* name, FNValue userInfo) const
{
    if (isRegistered())
        FNNotificationCenter::defaultCenter()->postNotificationName(name, nullptr, std::move(userInfo));
}

// Replaces the whole record, including any artwork set earlier, so artwork has to be set after the
// info unless the info carries it.
void MQMediaLinkSimulation::setNowPlayingInfo(const FNValue& info)
{
    {
        std::lock_guard lock(mutex_);
        info_ = info;
        // A timestamp given by the caller is kept; only a missing one is filled in. Info that is
        // no dictionary is stored as it is.
        if (info_.isDictionary() && info_[kMQMediaLinkNowPlayingInfoTimestamp].isNull())
            info_.set(kMQMediaLinkNowPlayingInfoTimestamp, FNValue(FNDate::now()));
    }
    announce(kMQMediaLinkNowPlayingInfoDidChangeNotification);
}

void MQMediaLinkSimulation::setNowPlayingArtwork(const FNData& data, int pixelWidth, int pixelHeight)
{
    {
        std::lock_guard lock(mutex_);
        // Empty data takes the picture away together with its width and height, whatever sizes
        // were passed. Otherwise the three keys are merged in and the rest of the record stays.
        if (data.empty()) {
            for (const char* key : kArtworkKeys)
                info_.remove(key);
        } else {
            info_.set(kMQMediaLinkNowPlayingInfoArtworkData, FNValue(data));
            info_.set(kMQMediaLinkNowPlayingInfoArtworkDataWidth, FNValue(std::int64_t(pixelWidth)));
            info_.set(kMQMediaLinkNowPlayingInfoArtworkDataHeight, FNValue(std::int64_t(pixelHeight)));
        }
    }
    announce(kMQMediaLinkNowPlayingInfoDidChangeNotification);
}

void MQMediaLinkSimulation::setNowPlayingApplicationPID(int pid)
{
    {
        std::lock_guard lock(mutex_);
        pid_ = pid;
    }
    announce(kMQMediaLinkNowPlayingApplicationDidChangeNotification);
}

// Kept apart from the pid: setting one leaves the other as it was. Both post the same
// notification, so an observer cannot tell from its name which of them changed.
void MQMediaLinkSimulation::setNowPlayingApplicationDisplayID(const std::optional<std::string>& displayID)
{
    {
        std::lock_guard lock(mutex_);
        displayID_ = displayID;
    }
    announce(kMQMediaLinkNowPlayingApplicationDidChangeNotification);
}

std::optional<std::string> MQMediaLinkSimulation::nowPlayingApplicationDisplayID() const
{
    std::lock_guard lock(mutex_);
    return displayID_;
}

// Counts for answers asked for from now on; those already scheduled keep their delay.
void MQMediaLinkSimulation::setAnswerDelay(double seconds)
{
    std::lock_guard lock(mutex_);
    answerDelay_ = seconds;
}

double MQMediaLinkSimulation::answerDelay() const
{
    std::lock_guard lock(mutex_);
    return answerDelay_;
}

// The playing flag is separate from the info record, which is left untouched here.
void MQMediaLinkSimulation::setNowPlayingApplicationIsPlaying(bool playing)
{
    {
        std::lock_guard lock(mutex_);
        playing_ = playing;
    }
    announce(kMQMediaLinkNowPlayingApplicationIsPlayingDidChangeNotification);
}

// The activity is not stored: it travels only in the notification, so without a registration
// nobody learns of it. A null activity is announced with an empty dictionary.
void MQMediaLinkSimulation::setApplicationActivity(const std::shared_ptr<MQApplicationActivity>& activity)
{
    FNValue info = FNValue::dictionary();
    if (activity)
        info.set(kMQApplicationActivityUserInfoKey, FNValue(std::static_pointer_cast<FNObject>(activity)));
    announce(kMQApplicationActivityStatusDidChangeNotification, std::move(info));
}

void MQMediaLinkSimulation::setRefusesCommands(bool refuses)
{
    std::lock_guard lock(mutex_);
    refuses_ = refuses;
}

FNValue MQMediaLinkSimulation::nowPlayingInfo() const
{
    std::lock_guard lock(mutex_);
    return info_;
}

int MQMediaLinkSimulation::nowPlayingApplicationPID() const
{
    std::lock_guard lock(mutex_);
    return pid_;
}

bool MQMediaLinkSimulation::nowPlayingApplicationIsPlaying() const
{
    std::lock_guard lock(mutex_);
    return playing_;
}

bool MQMediaLinkSimulation::refusesCommands() const
{
    std::lock_guard lock(mutex_);
    return refuses_;
}

bool MQMediaLinkSimulation::isRegistered() const
{
    std::lock_guard lock(mutex_);
    return registered_;
}

void MQMediaLinkSimulation::setRegistered(bool registered)
{
    std::lock_guard lock(mutex_);
    registered_ = registered;
}

// The queue is ignored. Registration is a flag and not a count, so after two registrations a
// single unregister stops the notifications for everyone.
void MQMediaLinkRegisterForNowPlayingNotifications(const std::shared_ptr<FNQueue>&)
{
    service()->setRegistered(true);
}

void MQMediaLinkUnregisterForNowPlayingNotifications()
{
    service()->setRegistered(false);
}

// The two integers are ignored. Without artwork the sizes are removed along with the data, so a
// client never gets dimensions for a picture it was not given.
void MQMediaLinkGetNowPlayingInfoWithOptionalArtwork(int, int, bool artwork, const std::shared_ptr<FNQueue>& queue,
                                                     std::function<void(const FNValue& info)> answer)
{
    FNValue info = service()->nowPlayingInfo();
    if (!artwork && info.isDictionary()) {
        for (const char* key : kArtworkKeys)
            info.remove(key);
    }
    answerOn(queue, std::move(answer), std::move(info));
}

void MQMediaLinkGetNowPlayingApplicationPID(const std::shared_ptr<FNQueue>& queue, std::function<void(int pid)> answer)
{
    answerOn(queue, std::move(answer), service()->nowPlayingApplicationPID());
}

void MQMediaLinkGetNowPlayingApplicationDisplayID(const std::shared_ptr<FNQueue>& queue,
                                                  std::function<void(const std::optional<std::string>& displayID)> answer)
{
    answerOn(queue, std::move(answer), service()->nowPlayingApplicationDisplayID());
}

void MQMediaLinkGetNowPlayingApplicationIsPlaying(const std::shared_ptr<FNQueue>& queue,
                                                  std::function<void(bool playing)> answer)
{
    answerOn(queue, std::move(answer), service()->nowPlayingApplicationIsPlaying());
}

// The command is recorded before the refusal is looked up, so a refused one shows in the record
// too. Null options are left out, which gives the record one argument instead of two.
bool MQMediaLinkSendCommand(unsigned command, const FNValue& options)
{
    if (options.isNull())
        service()->record("sendCommand", {command});
    else
        service()->record("sendCommand", {command, options});
    return !service()->refusesCommands();
}

// Leaves the playing flag and the info record as they are and announces nothing.
void MQMediaLinkSetPlaybackSpeed(int speed)
{
    service()->record("setPlaybackSpeed", {speed});
}
