#pragma once

#include "foundation/FNObject.h"

#include <atomic>
#include <cstdint>
#include <string>

// One installed application as the shell models it: who it is, where its data lives, and the
// process it runs in, if any.
class HTApplication : public FNObject {
public:
    HTApplication(std::string bundleIdentifier, std::string sandboxPath);

    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    // The application's data container; empty for one that has none.
    const std::string& sandboxPath() const { return sandboxPath_; }
    // The process id, -1 while no process runs; safe to read from any thread.
    std::int32_t pid() const { return pid_.load(); }
    bool isRunning() const { return pid() > 0; }

    std::string description() const override;

private:
    friend class HTApplicationController;
    void _setPid(std::int32_t pid) { pid_.store(pid); }

    const std::string bundleIdentifier_;
    const std::string sandboxPath_;
    std::atomic<std::int32_t> pid_{-1};
};
