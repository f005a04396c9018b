#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>
#include <vector>

// The scene server's preference domain.
inline constexpr const char* SHPreferenceDomain = "com.varnel.stagehand";
// Its list of the log types that are on ("SHWorkspaceLog", "SHDefaultLog", ...).
inline constexpr const char* SHLoggingTypesKey = "SHLoggingTypes";

// The scene server's preferences as last read: which of its logs are on. Main thread.
class SHPreferences : public FNObject {
public:
    static std::shared_ptr<SHPreferences> sharedInstance();

    bool isLogEnabled(const std::string& logType) const;
    // Reads the domain again and has the scene server's loggers follow it; counted for tests.
    void reload();
    int reloadCountForTesting() const { return reloads_; }
    // Read again on the next question.
    void resetForTesting()
    {
        loggingTypes_.clear();
        loaded_ = false;
        reloads_ = 0;
    }

private:
    std::vector<std::string> loggingTypes_;
    bool loaded_ = false;
    int reloads_ = 0;
};
