#pragma once

#include <memory>

class SHApplicationProcess;
class SHProcessManager;

// What the process manager tells those watching it, on the main queue: processes coming and going.
// Every operation is optional.
class SHProcessManagerObserver {
public:
    virtual ~SHProcessManagerObserver() = default;

    // Before the process's observers hear that it will launch.
    virtual void processManagerDidAddProcess(const std::shared_ptr<SHProcessManager>& manager,
                                             const std::shared_ptr<SHApplicationProcess>& process)
    {
        (void)manager, (void)process;
    }
    // After processDidExit.
    virtual void processManagerDidRemoveProcess(const std::shared_ptr<SHProcessManager>& manager,
                                                const std::shared_ptr<SHApplicationProcess>& process)
    {
        (void)manager, (void)process;
    }
    virtual void processDidExit(const std::shared_ptr<SHApplicationProcess>& process) { (void)process; }
};
