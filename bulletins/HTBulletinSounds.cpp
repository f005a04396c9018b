/*
 * Turns the bulletin server's description of a sound into the object the shell's sound layer can
 * play, then plays and stops that object for one banner item. A group of bulletins is first
 * reduced to a single POSound, which goes through the same conversion as a lone sound. A null
 * result means silence and may be passed straight to the player, which refuses it. The player
 * remembers the sound it started, so that stopping, or destroying the player, reaches that sound
 * and no other.
 */
#include "bulletins/HTBulletinSounds.h"

#include "audio/AQController.h"
#include "device/HTSoundController.h"
#include "foundation/FNLog.h"
#include "foundation/FNValue.h"
#include "hearthuiservices/HTUISound.h"
#include "postwall/POBulletin.h"
#include "postwall/POSound.h"

#include <utility>

namespace {

// The shell sound layer's own numbering of the kinds.
constexpr int kShellSoundSystem = 0;
constexpr int kShellSoundRingtone = 1;
constexpr int kShellSoundToneAlert = 3;
constexpr int kShellSoundSong = 4;
// Several messages at once sound as one new-message alert.
constexpr int kGroupedMessagesAlertType = 2;

// An absent category gives an empty value rather than a dictionary with an empty entry.
FNValue bulletinSoundControllerAttributes(const POSound& sound)
{
    if (!sound.audioCategory())
        return FNValue();
    return FNValue::dictionary({{AQController_AudioCategoryAttribute, FNValue(*sound.audioCategory())}});
}

} // namespace

std::shared_ptr<HTUISound> HTUISound_soundWithPOSound(const std::shared_ptr<POSound>& sound)
{
    if (!sound)
        return nullptr;
    std::shared_ptr<HTUISound> made;
    switch (sound->soundType()) {
    case POSound::SystemSound:
        made = std::make_shared<HTUISound>(kShellSoundSystem);
        // A song path wins over the numeric sound ID; the ID is used only when the path is empty.
        if (!sound->songPath().empty())
            made->setSongPath(sound->songPath());
        else
            made->setSystemSoundID(sound->systemSoundID());
        made->setSoundBehavior(sound->soundBehavior());
        made->setVibrationPattern(sound->vibrationPattern());
        break;
    case POSound::Ringtone:
        made = std::make_shared<HTUISound>(kShellSoundRingtone);
        made->setRingtoneName(sound->ringtoneName());
        made->setVibrationPattern(sound->vibrationPattern());
        made->setRepeating(sound->isRepeating());
        made->setMaxDuration(sound->maxDuration());
        made->setControllerAttributes(bulletinSoundControllerAttributes(*sound));
        break;
    case POSound::ToneAlert:
        made = std::make_shared<HTUISound>(kShellSoundToneAlert);
        made->setAlertType(sound->alertType());
        made->setAccountIdentifier(sound->accountIdentifier());
        made->setToneIdentifier(sound->toneIdentifier());
        made->setVibrationIdentifier(sound->vibrationIdentifier());
        break;
    case POSound::Song:
        made = std::make_shared<HTUISound>(kShellSoundSong);
        made->setSongPath(sound->songPath());
        made->setVibrationPattern(sound->vibrationPattern());
        made->setRepeating(sound->isRepeating());
        made->setMaxDuration(sound->maxDuration());
        made->setControllerAttributes(bulletinSoundControllerAttributes(*sound));
        break;
    // An unknown kind ends as silence, the same result as having no sound at all.
    default:
        FNLogDebug("%s requesting HTUISound for unknown POSoundType -> %@", "HTUISound_soundWithPOSound", sound->description());
        return nullptr;
    }
    return made;
}

std::shared_ptr<HTUISound> HTSoundForBulletins(const std::vector<std::shared_ptr<POBulletin>>& bulletins)
{
    std::shared_ptr<POSound> sound;
    for (const auto& bulletin : bulletins)
        if (bulletin && bulletin->sound()) {
            sound = bulletin->sound();
            break;
        }
    if (!sound)
        return nullptr;
    // The test looks at the first bulletin, not the one that supplied the sound. With two
    // messages, the first silent and the second with a sound, the grouped alert replaces the
    // second's sound; if neither has one, the function has already returned null and the group
    // stays silent.
    if (bulletins.size() > 1 && bulletins.front() && bulletins.front()->sectionID() == "com.varnel.Messages")
        sound = POSound::withToneAlert(kGroupedMessagesAlertType);
    return HTUISound_soundWithPOSound(sound);
}

bool HTBannerItemSoundPlayer::play(const std::shared_ptr<HTUISound>& sound, unsigned environments, std::function<void()> completion)
{
    // On a null sound or a refused start, playing_ keeps its earlier value.
    if (!sound || !HTSoundController::sharedInstance()->playSoundEnvironmentsCompletion(sound, static_cast<int>(environments),
                                                                                         std::move(completion)))
        return false;
    playing_ = sound;
    return true;
}

void HTBannerItemSoundPlayer::stop()
{
    // The member is emptied before the call, so a second stop, such as the destructor's, finds
    // nothing to do.
    if (auto sound = std::exchange(playing_, nullptr))
        HTSoundController::sharedInstance()->stopSound(sound);
}
