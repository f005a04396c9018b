#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "stagehand/SHProcessState.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// One process of an application, from its launch to its exit, as the scene server runs it.
class SHApplicationProcess : public FNObject {
public:
    SHApplicationProcess(std::string bundleIdentifier, std::int32_t pid, FNValue environment = FNValue::dictionary());

    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    std::int32_t pid() const { return pid_; }
    // The environment it was launched with; a dictionary.
    const FNValue& environment() const { return environment_; }

    std::shared_ptr<SHProcessState> state() const;
    void setState(std::shared_ptr<SHProcessState> state);
    bool isBeingDebugged() const { return beingDebugged_; }
    void setBeingDebugged(bool debugged) { beingDebugged_ = debugged; }

    std::string description() const override;

private:
    const std::string bundleIdentifier_;
    const std::int32_t pid_;
    const FNValue environment_;
    mutable std::mutex mutex_;
    std::shared_ptr<SHProcessState> state_;
    bool beingDebugged_ = false;
};

// Why a process ended.
class SHApplicationProcessExitContext : public FNObject {
public:
    // Bits of exitReason.
    static constexpr std::uint32_t kExitReasonKilledForMemory = 0x8;

    SHApplicationProcessExitContext(std::uint32_t exitReason, std::int64_t terminationReason)
        : exitReason_(exitReason), terminationReason_(terminationReason)
    {
    }
    std::uint32_t exitReason() const { return exitReason_; }
    std::int64_t terminationReason() const { return terminationReason_; }

private:
    const std::uint32_t exitReason_;
    const std::int64_t terminationReason_;
};
