/*
 * Turns the process manager's exit notice for one pid into a single handler call on the caller's
 * queue. sourceForPID checks the pid at once and starts the watch on the main queue; the exit and
 * the cancel then race through two atomic flags, and the handlers are called and cleared on the
 * source's queue.
 */
#include "stagehand/SHProcessExitSource.h"

#include "foundation/FNQueue.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"

std::shared_ptr<SHProcessExitSource> SHProcessExitSource::sourceForPID(std::int32_t pid, std::shared_ptr<FNQueue> queue,
                                                                       std::function<void()> exitHandler,
                                                                       std::function<void()> cancelHandler)
{
    if (pid <= 0 || !queue || !SHProcessManager::sharedInstance()->identityForPID(pid))
        return nullptr;
    auto source = std::make_shared<SHProcessExitSource>(pid, std::move(queue), std::move(exitHandler), std::move(cancelHandler));
    // The manager is the main thread's; an exit between the check above and the watch starting is
    // caught when the watch starts.
    std::weak_ptr<SHProcessExitSource> weakSource = source;
    FNQueue::main()->async([weakSource] {
        // Held weakly, so a source dropped before this turn is never watched.
        auto source = weakSource.lock();
        if (!source || source->isCancelled())
            return;
        auto manager = SHProcessManager::sharedInstance();
        // exitProcess removes the identity before observers hear of the exit, so a missing
        // identity means the process has ended and the source fires now.
        if (!manager->identityForPID(source->pid_))
            return source->fireExit();
        manager->addObserver(source);
    });
    return source;
}

SHProcessExitSource::SHProcessExitSource(std::int32_t pid, std::shared_ptr<FNQueue> queue, std::function<void()> exitHandler,
                                         std::function<void()> cancelHandler)
    : pid_(pid), queue_(std::move(queue)), exitHandler_(std::move(exitHandler)), cancelHandler_(std::move(cancelHandler))
{
}

void SHProcessExitSource::processDidExit(const std::shared_ptr<SHApplicationProcess>& process)
{
    if (process && process->pid() == pid_)
        fireExit();
}

void SHProcessExitSource::fireExit()
{
    // The exchange lets one caller through, even if the exit is noticed twice.
    if (exited_.exchange(true) || cancelled_.load())
        return;
    auto self = std::static_pointer_cast<SHProcessExitSource>(shared_from_this());
    queue_->async([self] {
        // Checked again because cancel may have come after this block was queued.
        if (!self->cancelled_.load() && self->exitHandler_)
            self->exitHandler_();
    });
}

void SHProcessExitSource::cancel()
{
    if (cancelled_.exchange(true))
        return;
    auto self = std::static_pointer_cast<SHProcessExitSource>(shared_from_this());
    queue_->async([self] {
        auto handler = std::exchange(self->cancelHandler_, nullptr);
        // Cleared here on the queue rather than in cancel, so an exit handler that calls cancel is
        // not destroyed by that call.
        self->exitHandler_ = nullptr;
        if (handler)
            handler();
    });
}
