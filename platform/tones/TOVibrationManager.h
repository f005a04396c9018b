#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <map>
#include <memory>
#include <string>

// The tone library's vibrations: a pattern (a dictionary of "OnDuration" and "OffDuration" in
// seconds and "Intensity" from 0 to 1) per identifier. The simulated library knows the vibrations
// it was given (addVibrationWithPattern); a pattern that is no dictionary is refused.
class TOVibrationManager : public FNObject {
public:
    static std::shared_ptr<TOVibrationManager> sharedVibrationManager();

    bool vibrationWithIdentifierIsValid(const std::string& identifier) const;
    // The pattern, marked repeating or not ("Repeats"); null for an unknown vibration.
    FNValue patternForVibrationWithIdentifierRepeating(const std::string& identifier, bool repeating) const;

    // Whether the library took it.
    bool addVibrationWithPattern(const std::string& identifier, const FNValue& pattern);

private:
    std::map<std::string, FNValue> patterns_;
};
