#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// Attributes of the audio system, by the keys clients ask for.
inline constexpr const char* AQSystemController_CurrentlyActiveCategoryAttribute =
    "AQSystemController_CurrentlyActiveCategoryAttribute"; // string: "Ringtone", "PhoneCall", "Audio/Video", ...
inline constexpr const char* AQController_ActiveAudioRouteAttribute =
    "AQController_ActiveAudioRouteAttribute"; // string: "Speaker", "Receiver", "Headphones", ...
inline constexpr const char* AQSystemController_IsSomeoneRecordingAttribute =
    "AQSystemController_IsSomeoneRecordingAttribute"; // integer: the process id recording audio, 0 for none
inline constexpr const char* AQSystemController_FullMuteAttribute =
    "AQSystemController_FullMuteAttribute"; // bool: every sound of the device is muted

// The process's view of the device's audio system: a set of named attributes that the simulated
// device (and tests) set and the shell reads, from any thread.
class AQSystemController : public FNObject {
public:
    static std::shared_ptr<AQSystemController> sharedAQSystemController();
    static std::shared_ptr<AQSystemController> sharedInstance() { return sharedAQSystemController(); }

    // Null while the audio system has no value for the key.
    FNValue attributeForKey(std::string_view key) const;
    // A null value removes the attribute.
    void setAttributeForKey(const FNValue& value, const std::string& key);

    // The volume (0 to 1) of an audio category; false, and the volume left as it was, while the
    // category has none.
    bool getVolumeForCategory(float* volume, const std::string& category) const;
    // Sets a category's volume, kept within 0 to 1; false for a value that is not a number.
    bool setVolumeToForCategory(float volume, const std::string& category);

private:
    mutable std::mutex mutex_;
    std::map<std::string, FNValue, std::less<>> attributes_;
    std::map<std::string, float, std::less<>> volumes_;
};
