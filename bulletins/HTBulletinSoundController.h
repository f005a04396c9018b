#pragma once

#include "bulletins/HTBulletinWindowController.h"
#include "foundation/FNObject.h"
#include "postwall/POObserver.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class FNNotificationObservation;
class HTBulletinEvent;
class HTUISound;
class POBulletin;

// Posted (the controller as object) when quiet mode turned on or off, or came into or out of force.
inline constexpr const char* HTQuietModeStatusChangedNotification = "HTQuietModeStatusChangedNotification";

// Plays the sounds of bulletins that no banner, modal alert or lock-screen list will show, from
// its own bulletin-server observer on the banner, modal, lock-screen and sound feeds; holds its
// requests back while the bulletin window is busy; stops sounds when their bulletins go, when
// quiet mode comes on, and when the home or lock button is pressed while the device is locked.
// It also keeps what the bulletin server says of quiet mode: 0 off, 1 on but not in force now
// (outside its scheduled hours), 2 on and in force. Main thread only.
class HTBulletinSoundController : public FNObject, public POObserverDelegate, public HTBulletinBusyClient {
public:
    static constexpr std::uint32_t kObserverFeed = 30;
    static constexpr std::uint32_t kRemoveFeed = 159;
    static constexpr unsigned kSoundEnvironments = 1;

    static std::shared_ptr<HTBulletinSoundController> sharedInstance();
    static std::shared_ptr<HTBulletinSoundController> sharedInstanceIfExists();
    ~HTBulletinSoundController() override;

    // Plays the bulletin's sound for another part of the shell; whether it started.
    bool playSoundForBulletin(const std::shared_ptr<POBulletin>& bulletin);
    bool isPlayingSoundForBulletin(const std::shared_ptr<POBulletin>& bulletin) const;
    // Stops the bulletin's sound, whoever started it.
    void killSoundForBulletin(const std::shared_ptr<POBulletin>& bulletin);
    // Stops every sound but those the home button may not silence.
    void killSounds();

    bool quietModeEnabled() const { return quietModeEnabled_; }
    unsigned quietModeState() const { return quietModeState_; }
    void setQuietModeState(unsigned state) { observerNoteAlertBehaviorOverrideStateChanged(*observer_, state); }
    bool isDeviceUILocked() const;
    bool isLockScreenActive() const;
    const std::shared_ptr<POObserver>& observer() const { return observer_; }
    std::size_t queuedRequestCount() const { return blockQueue_.size(); }

    // POObserverDelegate
    void observerAddBulletinForFeedPlayLightsAndSirensWithReply(POObserver& observer,
                                                               const std::shared_ptr<POBulletin>& bulletin,
                                                               std::uint32_t feed, bool playLightsAndSirens,
                                                               const Reply& reply) override;
    void observerRemoveBulletin(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin) override;
    void observerNoteInvalidatedBulletinIDs(POObserver& observer, const std::set<std::string>& identifiers) override;
    void observerNoteAlertBehaviorOverridesChanged(POObserver& observer, std::uint32_t overrides) override;
    void observerNoteServerConnectionStateChanged(POObserver& observer, bool connected) override;
    void observerNoteAlertBehaviorOverrideStateChanged(POObserver& observer, unsigned state) override;
    // HTBulletinBusyClient
    void bulletinWindowStoppedBeingBusy() override;

    void _init();

private:
    // Whether the sound of a bulletin coming on these feeds is this controller's to play.
    bool _playsSoundForFeed(std::uint32_t feed) const;
    bool _playSoundForBulletinPlayedInternally(const std::shared_ptr<POBulletin>& bulletin, bool internal);
    bool _shouldHonorPlaySoundRequestForBulletin(const POBulletin& bulletin) const;
    void _stopSoundWithIDInternalOnly(const std::string& identifier, bool internalOnly);
    void _enqueueBlockForFeedBulletin(std::function<void()> block, std::uint32_t feed,
                                      const std::shared_ptr<POBulletin>& bulletin);
    void _forget(const std::string& identifier);
    std::shared_ptr<HTBulletinSoundController> self();

    std::shared_ptr<POObserver> observer_;
    std::vector<std::shared_ptr<HTBulletinEvent>> blockQueue_;
    std::map<std::string, std::shared_ptr<HTUISound>> playingSounds_;
    std::set<std::string> internalBulletinsWePlayedSoundsFor_;
    std::set<std::string> bulletinsRequiringExplicitKill_;
    bool deviceIsLocked_ = false;
    bool quietModeEnabled_ = false;
    unsigned quietModeState_ = 0;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
