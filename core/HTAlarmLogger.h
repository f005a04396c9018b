#pragma once

#include "core/HTFileLogger.h"

// The alarms' log "HTAlarmLog", switched on by "HTAlarmLogging".
class HTAlarmLogger : public HTAreaFileLogger<HTAlarmLogger> {
public:
    // SHFileLogger
    std::string name() const override { return "HTAlarmLog"; }
    std::string logPreferenceName() const override { return "HTAlarmLogging"; }
};
