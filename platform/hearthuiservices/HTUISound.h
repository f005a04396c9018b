#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class AQItem;

// One sound a client asks the shell to play: a system sound (0), a ringtone (1), a media item
// (2), a tone alert (3) or a song from a file (4), with how it vibrates, repeats and ends, and
// the completion to run when it has finished.
class HTUISound : public FNObject {
public:
    explicit HTUISound(int soundType) : soundType_(soundType) {}

    int soundType() const { return soundType_; }
    std::uint32_t systemSoundID() const { return systemSoundID_; }
    void setSystemSoundID(std::uint32_t sound) { systemSoundID_ = sound; }
    const std::string& songPath() const { return songPath_; }
    void setSongPath(std::string path) { songPath_ = std::move(path); }
    const FNValue& vibrationPattern() const { return vibrationPattern_; }
    void setVibrationPattern(FNValue pattern) { vibrationPattern_ = std::move(pattern); }
    const FNValue& soundBehavior() const { return soundBehavior_; }
    void setSoundBehavior(FNValue behavior) { soundBehavior_ = std::move(behavior); }
    const std::string& ringtoneName() const { return ringtoneName_; }
    void setRingtoneName(std::string name) { ringtoneName_ = std::move(name); }
    const std::shared_ptr<AQItem>& avItem() const { return avItem_; }
    void setAVItem(std::shared_ptr<AQItem> item) { avItem_ = std::move(item); }
    const FNValue& controllerAttributes() const { return controllerAttributes_; }
    void setControllerAttributes(FNValue attributes) { controllerAttributes_ = std::move(attributes); }
    bool isRepeating() const { return repeating_; }
    void setRepeating(bool repeating) { repeating_ = repeating; }
    double maxDuration() const { return maxDuration_; }
    void setMaxDuration(double seconds) { maxDuration_ = seconds; }
    int alertType() const { return alertType_; }
    void setAlertType(int type) { alertType_ = type; }
    const std::string& accountIdentifier() const { return accountIdentifier_; }
    void setAccountIdentifier(std::string account) { accountIdentifier_ = std::move(account); }
    const std::string& toneIdentifier() const { return toneIdentifier_; }
    void setToneIdentifier(std::string tone) { toneIdentifier_ = std::move(tone); }
    const std::string& vibrationIdentifier() const { return vibrationIdentifier_; }
    void setVibrationIdentifier(std::string vibration) { vibrationIdentifier_ = std::move(vibration); }

    std::uint32_t resolvedSystemSoundID() const { return resolvedSystemSoundID_; }
    void setResolvedSoundID(std::uint32_t sound) { resolvedSystemSoundID_ = sound; }
    const std::string& resolvedToneIdentifier() const { return resolvedToneIdentifier_; }
    void setResolvedToneIdentifier(std::string tone) { resolvedToneIdentifier_ = std::move(tone); }
    const std::function<void()>& completionBlock() const { return completionBlock_; }
    void setCompletionBlock(std::function<void()> completion) { completionBlock_ = std::move(completion); }

    std::string description() const override;

private:
    int soundType_;
    std::uint32_t systemSoundID_ = 0;
    std::string songPath_;
    FNValue vibrationPattern_;
    FNValue soundBehavior_;
    std::string ringtoneName_;
    std::shared_ptr<AQItem> avItem_;
    FNValue controllerAttributes_;
    bool repeating_ = false;
    double maxDuration_ = 0;
    int alertType_ = 0;
    std::string accountIdentifier_;
    std::string toneIdentifier_;
    std::string vibrationIdentifier_;
    std::uint32_t resolvedSystemSoundID_ = 0;
    std::string resolvedToneIdentifier_;
    std::function<void()> completionBlock_;
};
