#pragma once

#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "stagehand/SHFileLogger.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The base of the shell's per-area file loggers: points the platform logger at the shell's
// defaults domain and keeps the enabling rule. Each area keeps its level in one process-wide
// integer, handed to the base by `levelStorage`.
class HTFileLogger : public SHFileLogger {
public:
    // A line prefixed with the name of the operation that writes it; nothing while off.
    template <typename... Args> void logOperation(std::string_view operation, std::string_view format, const Args&... args)
    {
        if (isEnabled())
            logAtLevel(0, name(), FNFormat("%s: ", std::string(operation)) + FNFormat(format, args...));
    }
    // A line whose text names its operation itself.
    template <typename... Args> void log(std::string_view format, const Args&... args)
    {
        if (isEnabled())
            logAtLevel(0, name(), FNFormat(format, args...));
    }

    // SHFileLogger
    std::string logPreferenceDomain() const override { return "com.varnel.hearth"; }
    std::string logPreferenceName() const override { return {}; }
    int level() const override { return levelStorage().load(); }
    // Only a change of state touches the level, so enabling again keeps a level set explicitly.
    void _setEnabled(bool enabled) override;
    void _setLevel(int level) override;

protected:
    virtual std::atomic<int>& levelStorage() const = 0;
};

// An area's logger: its one shared instance, read from the defaults when made, and its level in
// one process-wide integer, off (-1) at load and after every reset.
template <typename Derived> class HTAreaFileLogger : public HTFileLogger {
public:
    static std::shared_ptr<Derived> sharedInstance()
    {
        static FNProcessWide<Derived> logger([] {
            auto made = std::make_shared<Derived>();
            made->reloadFromDefaults();
            return made;
        });
        return logger.get();
    }

protected:
    std::atomic<int>& levelStorage() const override
    {
        static std::atomic<int> level{-1};
        static const FNProcessStateReset resetLevel([] { level.store(-1); });
        return level;
    }
};

// Reloads the sibling foundation framework's logging switches.
void HTLoggingReloadDefaults();
// The device's main-screen pitch, 0 when it has no answer.
std::uint32_t HTMainScreenPitch();
// Points per inch of the device class times the main screen's scale.
std::uint32_t HTMainScreenPixelsPerInch();
