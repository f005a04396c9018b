/*
 * Describes an application process at one moment by pid, task state and visibility, all fixed at
 * construction. A change of state therefore needs a new object, and a holder of an old one keeps
 * reading the old values.
 */
#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>

// Task states of a process.
enum SHProcessTaskState : std::int32_t {
    SHProcessTaskStateUnknown = 0,
    SHProcessTaskStateNotRunning = 1,
    SHProcessTaskStateRunning = 2,
    SHProcessTaskStateSuspended = 3,
};

// Visibilities of a process.
enum SHProcessVisibility : std::int32_t {
    SHProcessVisibilityUnknown = 0,
    SHProcessVisibilityBackground = 1,
    SHProcessVisibilityForeground = 2,
};

// One immutable reading of an application process's state, as the scene server reports it.
class SHProcessState : public FNObject {
public:
    SHProcessState(std::int32_t pid, SHProcessTaskState taskState, SHProcessVisibility visibility)
        : pid_(pid), taskState_(taskState), visibility_(visibility)
    {
    }

    std::int32_t pid() const { return pid_; }
    SHProcessTaskState taskState() const { return taskState_; }
    SHProcessVisibility visibility() const { return visibility_; }
    // Suspended counts as running: values 2 and 3 give true, 0 and 1 give false.
    bool isRunning() const { return taskState_ == SHProcessTaskStateRunning || taskState_ == SHProcessTaskStateSuspended; }
    // Looks at visibility alone; the constructor doesn't check it against the task state, so
    // callers needing both must also ask isRunning().
    bool isForeground() const { return visibility_ == SHProcessVisibilityForeground; }

    std::string description() const override;

private:
    const std::int32_t pid_;
    const SHProcessTaskState taskState_;
    const SHProcessVisibility visibility_;
};
