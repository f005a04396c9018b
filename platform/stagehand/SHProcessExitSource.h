#pragma once

#include "foundation/FNObject.h"
#include "stagehand/SHProcessManagerObserver.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class FNQueue;

// Fires once, on its queue, when a process of the scene server exits; a pid that runs no process
// gives no source. Cancelling runs the cancel handler once, on the queue, whether or not the
// process exited. Made on any thread.
class SHProcessExitSource : public FNObject, public SHProcessManagerObserver {
public:
    static std::shared_ptr<SHProcessExitSource> sourceForPID(std::int32_t pid, std::shared_ptr<FNQueue> queue,
                                                             std::function<void()> exitHandler,
                                                             std::function<void()> cancelHandler);
    void cancel();
    bool isCancelled() const { return cancelled_.load(); }
    std::int32_t pid() const { return pid_; }

    // SHProcessManagerObserver
    void processDidExit(const std::shared_ptr<SHApplicationProcess>& process) override;

    SHProcessExitSource(std::int32_t pid, std::shared_ptr<FNQueue> queue, std::function<void()> exitHandler,
                        std::function<void()> cancelHandler);

private:
    void fireExit();

    const std::int32_t pid_;
    const std::shared_ptr<FNQueue> queue_;
    std::function<void()> exitHandler_;
    std::function<void()> cancelHandler_;
    std::atomic<bool> exited_{false};
    std::atomic<bool> cancelled_{false};
};
