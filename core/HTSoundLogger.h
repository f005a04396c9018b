#pragma once

#include "core/HTFileLogger.h"

// The sound controller's log "HTSoundLog", switched on by "HTSoundLogging".
class HTSoundLogger : public HTAreaFileLogger<HTSoundLogger> {
public:
    // SHFileLogger
    std::string name() const override { return "HTSoundLog"; }
    std::string logPreferenceName() const override { return "HTSoundLogging"; }
};
