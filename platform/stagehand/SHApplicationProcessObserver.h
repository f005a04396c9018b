#pragma once

#include <memory>

class SHApplicationProcess;
class SHApplicationProcessExitContext;
class SHProcessState;

// What an application process tells those watching it, on the main queue, from its launch to its
// exit. Every operation is optional.
class SHApplicationProcessObserver {
public:
    virtual ~SHApplicationProcessObserver() = default;

    virtual void applicationProcessWillLaunch(const std::shared_ptr<SHApplicationProcess>& process) { (void)process; }
    virtual void applicationProcessDidLaunch(const std::shared_ptr<SHApplicationProcess>& process) { (void)process; }
    virtual void processStateDidChangeFromStateToState(const std::shared_ptr<SHApplicationProcess>& process,
                                                       std::shared_ptr<SHProcessState> from,
                                                       std::shared_ptr<SHProcessState> to)
    {
        (void)process, (void)from, (void)to;
    }
    virtual void applicationProcessDebuggingStateDidChange(const std::shared_ptr<SHApplicationProcess>& process)
    {
        (void)process;
    }
    // Once per process.
    virtual void applicationProcessDidExitWithContext(const std::shared_ptr<SHApplicationProcess>& process,
                                                      std::shared_ptr<SHApplicationProcessExitContext> context)
    {
        (void)process, (void)context;
    }
};
