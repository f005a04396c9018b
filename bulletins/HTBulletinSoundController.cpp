/*
 * Plays the sounds of bulletins that the observer delivers, and those requested through
 * playSoundForBulletin. For a delivered bulletin it weighs feed and lock state, answers whether it
 * takes the sound, and runs the work at once or holds it in blockQueue_ while the bulletin window
 * is busy. What is sounding is kept by bulletin ID in playingSounds_, and two sets mark which
 * sounds came from delivery and which killSounds must spare, so an ID leaving the map has to leave
 * the sets too.
 */
#include "bulletins/HTBulletinSoundController.h"

#include "bulletins/HTBulletinSounds.h"
#include "core/HTSoundLogger.h"
#include "device/HTSoundController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthui/HTBulletinEvent.h"
#include "hearthuiservices/HTUISound.h"
#include "lockscreen/HTLockScreenViewControllerBase.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "postwall/POBulletin.h"
#include "tones/TOToneManager.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "assistant/HTUIPluginManager.h"

namespace {

constexpr std::uint32_t kSoundFeedBanner = 2;
constexpr std::uint32_t kSoundFeedModal = 4;
constexpr std::uint32_t kSoundFeedLockScreen = 8;
constexpr std::uint32_t kSoundFeedSoundOnly = 16;

FNProcessWide<HTBulletinSoundController>& bulletinSoundController()
{
    static FNProcessWide<HTBulletinSoundController> controller([] {
        // _init runs only after make_shared because it calls self(), and shared_from_this throws
        // std::bad_weak_ptr until a shared_ptr owns the object.
        auto made = std::make_shared<HTBulletinSoundController>();
        made->_init();
        return made;
    });
    return controller;
}

std::shared_ptr<HTBulletinWindowController> soundControllerWindow() { return HTBulletinWindowController::sharedInstance(); }

} // namespace

std::shared_ptr<HTBulletinSoundController> HTBulletinSoundController::sharedInstance()
{
    return bulletinSoundController().get();
}

std::shared_ptr<HTBulletinSoundController> HTBulletinSoundController::sharedInstanceIfExists()
{
    return bulletinSoundController().getIfMade();
}

std::shared_ptr<HTBulletinSoundController> HTBulletinSoundController::self()
{
    return std::static_pointer_cast<HTBulletinSoundController>(shared_from_this());
}

void HTBulletinSoundController::_init()
{
    soundControllerWindow()->addBusyClient(self());
    std::weak_ptr<HTBulletinSoundController> weakSelf = self();
    auto center = FNNotificationCenter::defaultCenter();
    observations_.push_back(center->addObserverForName(HTAggregateLockStateDidChangeNotification, nullptr, FNQueue::main(),
                                                       [weakSelf](const std::shared_ptr<FNNotification>&) {
                                                           if (auto strong = weakSelf.lock())
                                                               strong->deviceIsLocked_ =
                                                                   HTLockStateAggregator::sharedInstance()->hasAnyLockState();
                                                       }));
    for (const char* name : {"HTLockButtonPressedNotification", "HTMenuButtonPressedNotification"})
        observations_.push_back(center->addObserverForName(name, nullptr, nullptr, [weakSelf](const std::shared_ptr<FNNotification>&) {
            // The buttons silence sounds only while deviceIsLocked_ is set; a press on an unlocked
            // device changes nothing here.
            auto strong = weakSelf.lock();
            if (strong && strong->deviceIsLocked_)
                strong->killSounds();
        }));
    observer_ = std::make_shared<POObserver>();
    observer_->setDelegate(self());
    observer_->setObserverFeed(kObserverFeed);
    // Quiet mode may be on already: the server's changes tell only what follows. The state is
    // told on the next turn, once this controller is there for the status bar to ask.
    observer_->getAlertBehaviorOverridesWithCompletion([this](std::uint32_t overrides) { quietModeEnabled_ = overrides == 1; });
    observer_->getAlertBehaviorOverrideStateWithCompletion([weakSelf](unsigned state) {
        FNQueue::main()->async([weakSelf, state] {
            if (auto strong = weakSelf.lock())
                strong->observerNoteAlertBehaviorOverrideStateChanged(*strong->observer_, state);
        });
    });
}

HTBulletinSoundController::~HTBulletinSoundController()
{
    // The window holds its busy clients weakly: it drops this one by itself.
    observations_.clear();
    if (observer_)
        observer_->invalidate();
}

bool HTBulletinSoundController::isDeviceUILocked() const
{
    return HTLockStateAggregator::sharedInstance()->lockState() & (HTAggregateLockStateUILocked | HTAggregateLockStateBlocked);
}

bool HTBulletinSoundController::isLockScreenActive() const
{
    // With no active alert the cast yields null, so the answer is false.
    return std::dynamic_pointer_cast<HTLockScreenViewControllerBase>(HTWorkspaceActiveAlert()) != nullptr;
}

bool HTBulletinSoundController::_playsSoundForFeed(std::uint32_t feed) const
{
    // This compares the whole value, not a bit: 16 always plays, while 18 (16 with 2) goes on to
    // the tests below.
    if (feed == kSoundFeedSoundOnly)
        return true;
    if (deviceIsLocked_) {
        // Behind an active lock screen on a locked interface, any feed carrying bit 8 is declined:
        // 4 plays, 8 and 12 do not.
        if (isDeviceUILocked() && isLockScreenActive())
            return !(feed & kSoundFeedLockScreen);
        // Locked in any other way, only a feed with both bits is declined: 4 or 8 alone plays, 12
        // does not.
        return (feed & (kSoundFeedModal | kSoundFeedLockScreen)) != (kSoundFeedModal | kSoundFeedLockScreen);
    }
    // While the plug-in manager suppresses notifications, the banner bit no longer rules a sound
    // out: feed 2 plays here but is declined by the last test.
    if (HTUIPluginManager::sharedInstance()->suppressingNotifications())
        return !(feed & kSoundFeedModal);
    return !(feed & (kSoundFeedBanner | kSoundFeedModal));
}

void HTBulletinSoundController::observerAddBulletinForFeedPlayLightsAndSirensWithReply(
    POObserver&, const std::shared_ptr<POBulletin>& bulletin, std::uint32_t feed, bool playLightsAndSirens,
    const Reply& reply)
{
    // The null check has to come first, since the later terms read the bulletin.
    const bool mine = bulletin && bulletin->sound() && playLightsAndSirens && _playsSoundForFeed(feed)
        && !HTBulletinWindowController::shouldSuppressAlertForBulletin(bulletin);
    if (mine) {
        std::weak_ptr<HTBulletinSoundController> weakSelf = self();
        _enqueueBlockForFeedBulletin(
            [weakSelf, bulletin] {
                if (auto strong = weakSelf.lock())
                    strong->_playSoundForBulletinPlayedInternally(bulletin, true);
            },
            feed, bulletin);
    }
    // The reply reports the decision, not the outcome: it is true even when the sound is still
    // queued, or when quiet mode or a duplicate ID then stops it from starting.
    if (reply)
        reply(mine);
}

void HTBulletinSoundController::observerRemoveBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin)
{
    if (!bulletin || bulletin->bulletinID().empty())
        return;
    std::weak_ptr<HTBulletinSoundController> weakSelf = self();
    const std::string identifier = bulletin->bulletinID();
    // Removal goes through the same queue as arrival to keep their order. If both come while the
    // window is busy, the sound starts and is then stopped; a removal run ahead of its add would
    // find nothing to stop and leave the sound playing.
    _enqueueBlockForFeedBulletin(
        [weakSelf, identifier] {
            if (auto strong = weakSelf.lock())
                strong->_stopSoundWithIDInternalOnly(identifier, true);
        },
        kRemoveFeed, bulletin);
}

void HTBulletinSoundController::observerNoteInvalidatedBulletinIDs(POObserver&, const std::set<std::string>& identifiers)
{
    // Queued work goes first, or a waiting block could start a sound for an invalidated bulletin
    // once the window is free. The stop that follows bypasses the queue and also covers sounds
    // started by playSoundForBulletin.
    std::erase_if(blockQueue_, [&](const auto& event) { return identifiers.contains(event->bulletinID()); });
    for (const auto& identifier : identifiers)
        _stopSoundWithIDInternalOnly(identifier, false);
}

void HTBulletinSoundController::observerNoteAlertBehaviorOverridesChanged(POObserver&, std::uint32_t overrides)
{
    const bool was = quietModeEnabled_;
    quietModeEnabled_ = overrides == 1;
    // Only the change from off to on silences what is playing; a repeated 1 leaves alone a sound
    // that was allowed to override quiet mode.
    if (quietModeEnabled_ && !was)
        killSounds();
}

void HTBulletinSoundController::observerNoteAlertBehaviorOverrideStateChanged(POObserver&, unsigned state)
{
    // An unchanged state posts nothing, so listeners hear of real changes only.
    if (state == quietModeState_)
        return;
    quietModeState_ = state;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTQuietModeStatusChangedNotification, self());
}

void HTBulletinSoundController::observerNoteServerConnectionStateChanged(POObserver& observer, bool connected)
{
    if (!connected)
        return;
    std::weak_ptr<HTBulletinSoundController> weakSelf = self();
    // Changes may have been missed while disconnected, so the value is asked for again. It goes
    // through the change handler so that quiet mode found newly on also silences current sounds.
    observer.getAlertBehaviorOverridesWithCompletion([weakSelf](std::uint32_t overrides) {
        if (auto strong = weakSelf.lock())
            strong->observerNoteAlertBehaviorOverridesChanged(*strong->observer_, overrides);
    });
}

bool HTBulletinSoundController::playSoundForBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    return _playSoundForBulletinPlayedInternally(bulletin, false);
}

bool HTBulletinSoundController::_shouldHonorPlaySoundRequestForBulletin(const POBulletin& bulletin) const
{
    return !quietModeEnabled_ || bulletin.bulletinAlertShouldOverrideQuietMode();
}

bool HTBulletinSoundController::_playSoundForBulletinPlayedInternally(const std::shared_ptr<POBulletin>& bulletin,
                                                                      bool internal)
{
    HTSoundLog("Play sound for bulletin: %@", bulletin ? bulletin->description() : std::string("(null)"));
    // A bulletin whose sound is still playing is refused, so each ID has at most one entry in
    // playingSounds_.
    if (!bulletin || !bulletin->sound() || !_shouldHonorPlaySoundRequestForBulletin(*bulletin)
        || playingSounds_.contains(bulletin->bulletinID()))
        return false;
    auto sound = HTUISound_soundWithPOSound(bulletin->sound());
    if (!sound)
        return false;
    const std::string identifier = bulletin->bulletinID();
    std::weak_ptr<HTBulletinSoundController> weakSelf = self();
    // The completion holds the sound weakly, so it does not extend the sound's life and can still
    // tell it from a successor.
    std::weak_ptr<HTUISound> weakSound = sound;
    const bool started = HTSoundController::sharedInstance()->playSoundEnvironmentsCompletion(
        sound, kSoundEnvironments, [weakSelf, weakSound, identifier] {
            auto strong = weakSelf.lock();
            if (!strong)
                return;
            // Only the sound that ended: a later one of the same bulletin stays.
            const auto playing = strong->playingSounds_.find(identifier);
            if (playing != strong->playingSounds_.end() && playing->second == weakSound.lock())
                strong->_forget(identifier);
        });
    if (!started)
        return false;
    // Records are written only after a successful start, so a failed one leaves no entry to block
    // the next attempt.
    playingSounds_[identifier] = sound;
    if (internal)
        internalBulletinsWePlayedSoundsFor_.insert(identifier);
    // This mark shields the sound from killSounds alone; stopping it by its bulletin ID still
    // works.
    if (!bulletin->canBeSilencedByMenuButtonPress())
        bulletinsRequiringExplicitKill_.insert(identifier);
    return true;
}

bool HTBulletinSoundController::isPlayingSoundForBulletin(const std::shared_ptr<POBulletin>& bulletin) const
{
    return bulletin && playingSounds_.contains(bulletin->bulletinID());
}

void HTBulletinSoundController::killSoundForBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    if (bulletin)
        _stopSoundWithIDInternalOnly(bulletin->bulletinID(), false);
}

void HTBulletinSoundController::_forget(const std::string& identifier)
{
    playingSounds_.erase(identifier);
    internalBulletinsWePlayedSoundsFor_.erase(identifier);
    bulletinsRequiringExplicitKill_.erase(identifier);
}

void HTBulletinSoundController::_stopSoundWithIDInternalOnly(const std::string& identifier, bool internalOnly)
{
    // A removal passes true here, so it leaves alone a sound that was started through
    // playSoundForBulletin.
    if (internalOnly && !internalBulletinsWePlayedSoundsFor_.contains(identifier))
        return;
    const auto found = playingSounds_.find(identifier);
    if (found == playingSounds_.end())
        return;
    // The copy keeps the sound alive, because _forget erases the map entry that found points to.
    // Forgetting before stopping means a completion fired by the stop finds no entry to clear.
    auto sound = found->second;
    _forget(identifier);
    HTSoundController::sharedInstance()->stopSound(sound);
}

void HTBulletinSoundController::killSounds()
{
    if (playingSounds_.empty())
        return;
    std::vector<std::shared_ptr<HTUISound>> stopping;
    for (auto entry = playingSounds_.begin(); entry != playingSounds_.end();) {
        // Spared sounds keep their entries in the map and both sets, so they can still be stopped
        // by ID.
        if (bulletinsRequiringExplicitKill_.contains(entry->first)) {
            ++entry;
            continue;
        }
        stopping.push_back(entry->second);
        // The key lives inside the map entry, so the set is updated before the entry is erased.
        // The explicit-kill set needs no update, as the test above showed the ID is not in it.
        internalBulletinsWePlayedSoundsFor_.erase(entry->first);
        entry = playingSounds_.erase(entry);
    }
    // Stopping waits until the walk is over, since a completion may erase from playingSounds_ and
    // invalidate the iterator.
    for (const auto& sound : stopping)
        HTSoundController::sharedInstance()->stopSound(sound);
    TOAlertController::sharedAlertController()->stopAllAlerts();
}

void HTBulletinSoundController::_enqueueBlockForFeedBulletin(std::function<void()> block, std::uint32_t feed,
                                                             const std::shared_ptr<POBulletin>& bulletin)
{
    // The event carries the bulletin along with the block, which lets invalidation find and drop
    // queued work by ID.
    if (soundControllerWindow()->isBusy()) {
        blockQueue_.push_back(HTBulletinEvent::eventForBulletinFeedBlock(bulletin, feed, std::move(block)));
        return;
    }
    // Running directly is right only with nothing waiting; otherwise this block would overtake
    // earlier ones.
    FN_ASSERT(blockQueue_.empty(), "The queue should always be empty if the window controller is no longer busy");
    block();
}

void HTBulletinSoundController::bulletinWindowStoppedBeingBusy()
{
    // The strong reference keeps the controller alive until the last block has run, as the blocks
    // themselves hold it weakly.
    auto keep = self();
    // The queue is moved out before the loop, so a block that enqueues more work adds to
    // blockQueue_ and not to the vector being walked. Blocks run in arrival order.
    auto queued = std::move(blockQueue_);
    blockQueue_.clear();
    for (const auto& event : queued)
        event->execute();
}
