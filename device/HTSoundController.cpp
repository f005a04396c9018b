#include "device/HTSoundController.h"

#include "car/HTAurigaScreenManager.h"

#include "audio/AQController.h"
#include "core/HTSoundLogger.h"
#include "device/HTMediaController.h"
#include "device/HTSoundPreferences.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimer.h"
#include "hearthuiservices/HTUISound.h"
#include "tones/TOToneManager.h"

#include <algorithm>

namespace {

std::shared_ptr<HTSoundLogger> soundLog()
{
    return HTSoundLogger::sharedInstance();
}

} // namespace

std::shared_ptr<HTSoundController> HTSoundController::sharedInstance()
{
    static FNProcessWide<HTSoundController> controller([] {
        auto made = std::make_shared<HTSoundController>();
        made->ringerObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTRingerChangedNotification, nullptr, nullptr, [raw = made.get()](const auto&) {
                if (HTMediaController::sharedInstance()->isRingerMuted()) {
                    soundLog()->log("Ringer was muted.");
                    raw->stopAllSounds();
                }
            });
        return made;
    });
    return controller.get();
}

HTSoundController::~HTSoundController()
{
    ringerObservation_.reset();
    avControllerObserver_.reset();
    if (avControllerMaxDurationTimer_)
        avControllerMaxDurationTimer_->invalidate();
}

int HTSoundController::_currentEnvironment()
{
    return HTAurigaScreenManager::aurigaScreenIsAttached() ? 2 : 1;
}

bool HTSoundController::playSoundEnvironmentsCompletion(const std::shared_ptr<HTUISound>& sound, int environments,
                                                        std::function<void()> completion)
{
    if (!sound)
        return false;
    const int current = _currentEnvironment();
    if ((environments & current) == 0) {
        soundLog()->log("HTSoundController: not playing sound - environments=%i allowed=%i -> %@", environments,
                        current, sound->description());
        return false;
    }
    soundLog()->log("Play sound: %@", sound->description());
    stopSound(sound);
    bool played = false;
    switch (sound->soundType()) {
    case 0:
        played = _playSystemSound(sound);
        break;
    case 1:
        played = _playRingtone(sound);
        break;
    case 2:
        played = _playAQItemForSound(sound->avItem(), sound);
        break;
    case 3:
        played = _playToneAlert(sound);
        break;
    case 4:
        played = _playSong(sound);
        break;
    default:
        FNLog("%s doesn't know how to play this sound type: %@", "-[HTSoundController playSound:environments:completion:]",
              sound->description());
        break;
    }
    soundLog()->log("HTSoundController: %@ sound - environments=%i -> %@", played ? "played" : "failed to play",
                    environments, sound->description());
    if (!played)
        return false;
    sound->setCompletionBlock(std::move(completion));
    _soundDidStartPlaying(sound);
    return true;
}

bool HTSoundController::stopSound(const std::shared_ptr<HTUISound>& sound)
{
    if (!isPlaying(sound))
        return false;
    soundLog()->log("HTSoundController: stopping sound -> %@", sound->description());
    switch (sound->soundType()) {
    case 0:
        _cleanupSystemSoundAndKill(sound->resolvedSystemSoundID(), true);
        break;
    case 3:
        _stopToneAlertForSound(sound);
        break;
    default:
        _killAQController();
        break;
    }
    return true;
}

bool HTSoundController::isPlaying(const std::shared_ptr<HTUISound>& sound) const
{
    if (!sound)
        return false;
    switch (sound->soundType()) {
    case 0: {
        auto found = soundsBySystemSoundIDs_.find(sound->resolvedSystemSoundID());
        return found != soundsBySystemSoundIDs_.end() && found->second == sound;
    }
    case 3: {
        if (sound->resolvedToneIdentifier().empty())
            return false;
        auto found = soundsByToneIdentifiers_.find(sound->resolvedToneIdentifier());
        return found != soundsByToneIdentifiers_.end() && found->second == sound;
    }
    case 1:
    case 2:
    case 4:
        return sound == avControllerSound_;
    default:
        return false;
    }
}

bool HTSoundController::isPlayingAnySound() const
{
    return avControllerSound_ || !soundsBySystemSoundIDs_.empty() || !soundsByToneIdentifiers_.empty();
}

void HTSoundController::addObserver(const std::shared_ptr<HTSoundControllerObserver>& observer)
{
    if (!observer)
        return;
    std::erase_if(observers_, [](const auto& weak) { return weak.expired(); });
    if (std::none_of(observers_.begin(), observers_.end(), [&](const auto& weak) { return weak.lock() == observer; }))
        observers_.push_back(observer);
}

void HTSoundController::removeObserver(const std::shared_ptr<HTSoundControllerObserver>& observer)
{
    std::erase_if(observers_, [&](const auto& weak) { return weak.expired() || weak.lock() == observer; });
}

bool HTSoundController::handleVolumeButtonDownEvent()
{
    soundLog()->log("Volume button down");
    return stopAllSounds();
}

// System sounds

bool HTSoundController::_playSystemSound(const std::shared_ptr<HTUISound>& sound)
{
    SystemSoundID id = sound->systemSoundID();
    if (!sound->songPath().empty() && SoundServicesCreateSystemSoundIDWithPath(sound->songPath(), &id) != 0)
        FNLog("No alert sound found at path '%@'", sound->songPath());
    if (!sound->vibrationPattern().isNull() && id == 0)
        id = kSystemSoundID_Vibrate;
    _cleanupSystemSoundAndKill(id, true);
    std::weak_ptr<HTSoundController> weakSelf = std::static_pointer_cast<HTSoundController>(shared_from_this());
    const int status = SoundServicesAddSystemSoundCompletion(id, [weakSelf](SystemSoundID finished) {
        if (auto self = weakSelf.lock())
            self->_cleanupSystemSoundAndKill(finished, false);
    });
    if (status != 0) {
        FNLogDebug("%s: Failed to register a completion handler for sound: %@", "-[HTSoundController _playSystemSound:]",
                   sound->description());
        return false;
    }
    sound->setResolvedSoundID(id);
    soundsBySystemSoundIDs_[id] = sound;
    soundLog()->log("Play SystemSoundID: %ul", id);
    SoundServicesPlaySystemSoundWithVibration(id, sound->soundBehavior(), sound->vibrationPattern());
    return true;
}

void HTSoundController::_cleanupSystemSoundAndKill(SystemSoundID id, bool kill)
{
    SoundServicesRemoveSystemSoundCompletion(id);
    if (kill)
        SoundServicesStopSystemSound(id);
    auto found = soundsBySystemSoundIDs_.find(id);
    if (found == soundsBySystemSoundIDs_.end())
        return;
    auto sound = found->second;
    soundsBySystemSoundIDs_.erase(found);
    _soundDidFinishPlaying(sound);
}

// Media items

bool HTSoundController::_playRingtone(const std::shared_ptr<HTUISound>& sound)
{
    auto tones = TOToneManager::sharedToneManager();
    bool valid = false;
    const std::string path = tones->filePathForToneIdentifierIsValid(sound->ringtoneName(), &valid);
    std::shared_ptr<AQItem> item;
    if (valid && FNFileManager::defaultManager()->fileExistsAtPath(path))
        item = tones->newAQItemForToneIdentifier(sound->ringtoneName());
    else
        FNLog("%s: Could not load ringtone '%@' for sound -> %@", "-[HTSoundController _playRingtone:]",
              sound->ringtoneName(), sound->description());
    return _playAQItemForSound(item, sound);
}

bool HTSoundController::_playSong(const std::shared_ptr<HTUISound>& sound)
{
    if (sound->songPath().empty())
        return false;
    std::string error;
    auto item = AQItem::aqItemWithPathError(sound->songPath(), &error);
    if (!item) {
        FNLog("failed to correctly generate avItem from song path '%@' - %@", sound->songPath(), error);
        return false;
    }
    return _playAQItemForSound(item, sound);
}

bool HTSoundController::_playAQItemForSound(const std::shared_ptr<AQItem>& item, const std::shared_ptr<HTUISound>& sound)
{
    _killAQController();
    FN_ASSERT(!avController_, "_avController should be nil");
    std::vector<std::shared_ptr<AQItem>> items;
    if (item)
        items.push_back(item);
    auto controller = AQController::aqControllerWithQueueError(AQQueue::queueWithArrayError(std::move(items), nullptr), nullptr);
    FN_ASSERT(controller != nullptr, "Failed to create AQController");
    if (const auto* attributes = sound->controllerAttributes().asDictionary()) {
        for (const auto& [key, value] : *attributes) {
            std::string error;
            if (!controller->setAttributeForKeyError(value, key, &error))
                FNLog("%s : Unable to set attribute key '%@' to '%@' -> %@", "-[HTSoundController _playAQItem:forSound:]",
                      key, value, error);
        }
    }
    controller->setRepeatMode(sound->isRepeating() ? 1 : 0);
    if (sound->isRepeating()) {
        std::string error;
        controller->setAttributeForKeyError(true, AQController_AllowGaplessTransitionsAttribute, &error);
    }
    if (!sound->vibrationPattern().isNull() &&
        HTSoundPreferences::shouldVibrateForCurrentRingerStateWithAudioCategory(
            sound->controllerAttributes()[AQController_AudioCategoryAttribute].stringValue())) {
        controller->setVibrationPattern(sound->vibrationPattern());
        controller->setVibrationEnabled(true);
    }
    avController_ = controller;
    avControllerSound_ = sound;
    std::weak_ptr<HTSoundController> weakSelf = std::static_pointer_cast<HTSoundController>(shared_from_this());
    if (sound->maxDuration() > 0)
        avControllerMaxDurationTimer_ =
            FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(sound->maxDuration(), false, [weakSelf](FNTimer&) {
                if (auto self = weakSelf.lock()) {
                    soundLog()->log("MaxDuration reached for AQController: %@", self->avController_->description());
                    self->_killAQController();
                }
            });
    avControllerObserver_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        AQController_CurrentItemWillChangeNotification, controller, FNQueue::main(), [weakSelf](const auto& note) {
            auto self = weakSelf.lock();
            if (!self || !note->userInfo()[AQController_NextItemNotificationParameter].isNull())
                return;
            soundLog()->log("Item will change with AQController: %@", self->avController_ ? self->avController_->description() : "");
            self->_killAQController();
        });
    controller->beginInterruption();
    soundLog()->log("Play AQItem %@ with AQController: %@", item ? item->path() : "(none)", controller->description());
    controller->play();
    return true;
}

void HTSoundController::_killAQController()
{
    if (!avController_ && !avControllerSound_)
        return;
    soundLog()->log("Stop %@ with AQController: %@", avControllerSound_ ? avControllerSound_->description() : "",
                    avController_ ? avController_->description() : "");
    avControllerObserver_.reset();
    if (avControllerMaxDurationTimer_)
        avControllerMaxDurationTimer_->invalidate();
    avControllerMaxDurationTimer_.reset();
    auto sound = std::exchange(avControllerSound_, nullptr);
    if (avController_) {
        avController_->pause();
        avController_->endInterruptionWithStatus("");
    }
    avController_.reset();
    if (sound)
        _soundDidFinishPlaying(sound);
}

// Tone alerts

bool HTSoundController::_playToneAlert(const std::shared_ptr<HTUISound>& sound)
{
    auto alert = sound->accountIdentifier().empty()
                     ? std::make_shared<TOAlert>(sound->alertType(), sound->toneIdentifier(), sound->vibrationIdentifier())
                     : TOAlert::withTypeAccountIdentifier(sound->alertType(), sound->accountIdentifier());
    const std::string tone = alert->toneIdentifier();
    // The alert's kind may have no tone chosen; that is the library's state, not a fault here.
    if (tone.empty()) {
        FNLogDebug("%s: no tone for sound: %@", "-[HTSoundController _playToneAlert:]", sound->description());
        return false;
    }
    if (auto playing = soundsByToneIdentifiers_.find(tone); playing != soundsByToneIdentifiers_.end())
        _stopToneAlertForSound(playing->second);
    std::weak_ptr<HTSoundController> weakSelf = std::static_pointer_cast<HTSoundController>(shared_from_this());
    std::weak_ptr<HTUISound> weakSound = sound;
    const bool started = alert->playWithCompletionHandlerTargetQueue(
        [weakSelf, weakSound, tone] {
            auto self = weakSelf.lock();
            auto finished = weakSound.lock();
            auto stored = self ? self->soundsByToneIdentifiers_.find(tone) : decltype(self->soundsByToneIdentifiers_.end()){};
            if (self && finished && stored != self->soundsByToneIdentifiers_.end() && stored->second == finished)
                self->_stopToneAlertForSound(finished);
        },
        FNQueue::main());
    if (!started) {
        FNLogDebug("%s: Failed to play alert with -[TOAlert playWithCompletionHandler:targetQueue:] for sound: %@",
                   "-[HTSoundController _playToneAlert:]", sound->description());
        return false;
    }
    sound->setResolvedToneIdentifier(tone);
    soundsByToneIdentifiers_[tone] = sound;
    toneAlertsByToneIdentifiers_[tone] = alert;
    return true;
}

void HTSoundController::_stopToneAlertForSound(const std::shared_ptr<HTUISound>& sound)
{
    const std::string tone = sound->resolvedToneIdentifier();
    if (tone.empty())
        return;
    if (auto alert = toneAlertsByToneIdentifiers_.find(tone); alert != toneAlertsByToneIdentifiers_.end()) {
        alert->second->stop();
        toneAlertsByToneIdentifiers_.erase(alert);
    }
    soundsByToneIdentifiers_.erase(tone);
    sound->setResolvedToneIdentifier({});
    _soundDidFinishPlaying(sound);
}

// Stopping everything

bool HTSoundController::stopAllSounds()
{
    soundLog()->log("HTSoundController: stopping all sounds");
    bool anything = isPlayingAnySound();
    _beginPendingCallbacksBlock();
    std::vector<SystemSoundID> ids;
    for (const auto& [id, sound] : soundsBySystemSoundIDs_)
        ids.push_back(id);
    for (SystemSoundID id : ids)
        _cleanupSystemSoundAndKill(id, true);
    _killAQController();
    std::vector<std::shared_ptr<HTUISound>> tones;
    for (const auto& [tone, sound] : soundsByToneIdentifiers_)
        tones.push_back(sound);
    for (const auto& sound : tones)
        _stopToneAlertForSound(sound);
    const bool alertsStopped = TOAlertController::sharedAlertController()->stopAllAlerts();
    FN_ASSERT(soundsBySystemSoundIDs_.empty() && !avControllerSound_ && !avController_ && soundsByToneIdentifiers_.empty() &&
                 toneAlertsByToneIdentifiers_.empty(),
             "systemSounds=%@ : avSound=%@ (controller=%@) : tones=%@ (alerts=%@)", soundsBySystemSoundIDs_.size(),
             avControllerSound_ != nullptr, avController_ != nullptr, soundsByToneIdentifiers_.size(),
             toneAlertsByToneIdentifiers_.size());
    anything = anything || alertsStopped;
    if (anything)
        soundLog()->log("HTSoundController: stopped all sounds");
    _endPendingCallbacksBlock();
    return anything;
}

// Callbacks

std::vector<std::shared_ptr<HTSoundControllerObserver>> HTSoundController::_observersSnapshot() const
{
    std::vector<std::shared_ptr<HTSoundControllerObserver>> snapshot;
    for (const auto& weak : observers_)
        if (auto observer = weak.lock())
            snapshot.push_back(observer);
    return snapshot;
}

void HTSoundController::_soundDidStartPlaying(const std::shared_ptr<HTUISound>& sound)
{
    auto observers = _observersSnapshot();
    _enqueueCallback([observers, sound] {
        for (const auto& observer : observers)
            observer->soundDidBeginPlaying(sound);
    });
}

void HTSoundController::_soundDidFinishPlaying(const std::shared_ptr<HTUISound>& sound)
{
    if (auto completion = sound->completionBlock()) {
        sound->setCompletionBlock(nullptr);
        _enqueueCallback(std::move(completion));
    }
    auto observers = _observersSnapshot();
    _enqueueCallback([observers, sound] {
        for (const auto& observer : observers)
            observer->soundDidFinishPlaying(sound);
    });
}

void HTSoundController::_enqueueCallback(std::function<void()> callback)
{
    if (pendingCallbacks_ == 0)
        callback();
    else
        pendedCallbacks_.push_back(std::move(callback));
}

void HTSoundController::_endPendingCallbacksBlock()
{
    FN_ASSERT(pendingCallbacks_ > 0, "unbalanced begin/end for pending callbacks");
    if (--pendingCallbacks_ > 0)
        return;
    auto callbacks = std::exchange(pendedCallbacks_, {});
    for (auto& callback : callbacks)
        callback();
}
