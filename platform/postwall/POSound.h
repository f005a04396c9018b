/*
 * Carries the description of one sound as plain data, with no playing or lookup done here. A
 * static maker builds the object with its kind and fills the fields that kind needs; the other
 * fields keep their defaults. Readers should look at soundType() first, because an empty path or a
 * zero ID is also what an unset field returns. The identifiers, the song path and the audio
 * category can still be changed after making, so holders of the same shared pointer see such
 * changes.
 */
#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The sound a bulletin asks for: a system sound (0), a ringtone (1), a tone alert of a kind (2)
// or a song from a file (3), with its vibration pattern, repetition and longest duration.
class POSound : public FNObject {
public:
    // An unscoped enum over int, so its values pass straight to the constructor and compare
    // directly with soundType().
    enum Type : int { SystemSound = 0, Ringtone = 1, ToneAlert = 2, Song = 3 };

    // Takes any int without checking it against Type, and leaves every other field at its default.
    explicit POSound(int soundType) : soundType_(soundType) {}
    // Sets the alert kind alone; account, tone and vibration identifiers stay empty until their
    // setters are called.
    static std::shared_ptr<POSound> withToneAlert(int alertType)
    {
        auto sound = std::make_shared<POSound>(ToneAlert);
        sound->alertType_ = alertType;
        return sound;
    }
    // Takes no repetition or duration, so the result has isRepeating() false and maxDuration() 0.
    static std::shared_ptr<POSound> withSystemSoundID(std::uint32_t sound, FNValue behavior, FNValue vibrationPattern)
    {
        auto made = std::make_shared<POSound>(SystemSound);
        made->systemSoundID_ = sound;
        made->soundBehavior_ = std::move(behavior);
        made->vibrationPattern_ = std::move(vibrationPattern);
        return made;
    }
    // A missing audio category stays distinct from an empty one, since the optional is stored as
    // given.
    static std::shared_ptr<POSound> withRingtone(std::string name, FNValue vibrationPattern, bool repeats,
                                                 std::optional<std::string> audioCategory, double maxDuration)
    {
        auto made = std::make_shared<POSound>(Ringtone);
        made->ringtoneName_ = std::move(name);
        made->vibrationPattern_ = std::move(vibrationPattern);
        made->repeating_ = repeats;
        made->audioCategory_ = std::move(audioCategory);
        made->maxDuration_ = maxDuration;
        return made;
    }
    // Has no category parameter: a song that needs one gets it afterwards through
    // setAudioCategory().
    static std::shared_ptr<POSound> withSong(std::string path, FNValue vibrationPattern, bool repeats, double maxDuration)
    {
        auto made = std::make_shared<POSound>(Song);
        made->songPath_ = std::move(path);
        made->vibrationPattern_ = std::move(vibrationPattern);
        made->repeating_ = repeats;
        made->maxDuration_ = maxDuration;
        return made;
    }

    int soundType() const { return soundType_; }
    std::uint32_t systemSoundID() const { return systemSoundID_; }
    const std::string& songPath() const { return songPath_; }
    void setSongPath(std::string path) { songPath_ = std::move(path); }
    const FNValue& soundBehavior() const { return soundBehavior_; }
    const FNValue& vibrationPattern() const { return vibrationPattern_; }
    const std::string& ringtoneName() const { return ringtoneName_; }
    bool isRepeating() const { return repeating_; }
    double maxDuration() const { return maxDuration_; }
    const std::optional<std::string>& audioCategory() const { return audioCategory_; }
    void setAudioCategory(std::optional<std::string> category) { audioCategory_ = std::move(category); }
    int alertType() const { return alertType_; }
    const std::string& accountIdentifier() const { return accountIdentifier_; }
    void setAccountIdentifier(std::string account) { accountIdentifier_ = std::move(account); }
    const std::string& toneIdentifier() const { return toneIdentifier_; }
    void setToneIdentifier(std::string tone) { toneIdentifier_ = std::move(tone); }
    const std::string& vibrationIdentifier() const { return vibrationIdentifier_; }
    void setVibrationIdentifier(std::string vibration) { vibrationIdentifier_ = std::move(vibration); }

private:
    // Has no setter, unlike the song path, so setSongPath() on another kind does not turn it into
    // a song.
    int soundType_;
    std::uint32_t systemSoundID_ = 0;
    std::string songPath_;
    FNValue soundBehavior_;
    FNValue vibrationPattern_;
    std::string ringtoneName_;
    bool repeating_ = false;
    double maxDuration_ = 0;
    std::optional<std::string> audioCategory_;
    int alertType_ = 0;
    std::string accountIdentifier_;
    std::string toneIdentifier_;
    std::string vibrationIdentifier_;
};
