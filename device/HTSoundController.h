#pragma once

#include "audio/SoundServices.h"
#include "foundation/FNObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AQController;
class AQItem;
class FNNotificationObservation;
class FNTimer;
class HTUISound;
class TOAlert;

// Told when a sound starts and when it has finished.
class HTSoundControllerObserver {
public:
    virtual ~HTSoundControllerObserver() = default;
    virtual void soundDidBeginPlaying(const std::shared_ptr<HTUISound>&) {}
    virtual void soundDidFinishPlaying(const std::shared_ptr<HTUISound>&) {}
};

// Plays the shell's sounds in the sound environments they may play in (1 the device, 2 a car
// screen): any number of system sounds and tone alerts and one media item at a time. Muting the
// ringer or pressing a volume button stops them all; the completions and finish notices of a
// stop-all run only once every sound has stopped. Observes the ringer. Main thread.
class HTSoundController : public FNObject {
public:
    static std::shared_ptr<HTSoundController> sharedInstance();
    ~HTSoundController() override;

    bool playSoundEnvironmentsCompletion(const std::shared_ptr<HTUISound>& sound, int environments,
                                         std::function<void()> completion);
    bool stopSound(const std::shared_ptr<HTUISound>& sound);
    bool stopAllSounds();
    bool isPlaying(const std::shared_ptr<HTUISound>& sound) const;
    bool isPlayingAnySound() const;
    void addObserver(const std::shared_ptr<HTSoundControllerObserver>& observer);
    void removeObserver(const std::shared_ptr<HTSoundControllerObserver>& observer);
    // Whether the press only silenced sounds.
    bool handleVolumeButtonDownEvent();

private:
    static int _currentEnvironment();
    bool _playSystemSound(const std::shared_ptr<HTUISound>& sound);
    bool _playRingtone(const std::shared_ptr<HTUISound>& sound);
    bool _playSong(const std::shared_ptr<HTUISound>& sound);
    bool _playAQItemForSound(const std::shared_ptr<AQItem>& item, const std::shared_ptr<HTUISound>& sound);
    bool _playToneAlert(const std::shared_ptr<HTUISound>& sound);
    void _cleanupSystemSoundAndKill(SystemSoundID sound, bool kill);
    void _stopToneAlertForSound(const std::shared_ptr<HTUISound>& sound);
    void _killAQController();
    void _soundDidStartPlaying(const std::shared_ptr<HTUISound>& sound);
    void _soundDidFinishPlaying(const std::shared_ptr<HTUISound>& sound);
    void _enqueueCallback(std::function<void()> callback);
    void _beginPendingCallbacksBlock() { ++pendingCallbacks_; }
    void _endPendingCallbacksBlock();
    std::vector<std::shared_ptr<HTSoundControllerObserver>> _observersSnapshot() const;

    std::map<SystemSoundID, std::shared_ptr<HTUISound>> soundsBySystemSoundIDs_;
    std::shared_ptr<AQController> avController_;
    std::shared_ptr<HTUISound> avControllerSound_;
    std::shared_ptr<FNTimer> avControllerMaxDurationTimer_;
    std::shared_ptr<FNNotificationObservation> avControllerObserver_;
    std::map<std::string, std::shared_ptr<HTUISound>> soundsByToneIdentifiers_;
    std::map<std::string, std::shared_ptr<TOAlert>> toneAlertsByToneIdentifiers_;
    std::vector<std::weak_ptr<HTSoundControllerObserver>> observers_;
    unsigned pendingCallbacks_ = 0;
    std::vector<std::function<void()>> pendedCallbacks_;
    std::shared_ptr<FNNotificationObservation> ringerObservation_;
};
