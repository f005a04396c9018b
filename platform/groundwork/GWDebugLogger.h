#pragma once

#include <string>

// Where a transaction writes its debug log lines, beside its audit history.
class GWDebugLogger {
public:
    virtual ~GWDebugLogger() = default;

    virtual void logMessage(const std::string& message) = 0;
};
