/*
 * Runs one piece of work at a time on its own thread; start and wait share a mutex, so one caller
 * at a time joins or replaces it.
 */
#include "foundation/FNWorkAhead.h"

#include "foundation/FNLog.h"
#include "foundation/FNThread.h"

#include <exception>

FNWorkAhead::~FNWorkAhead()
{
    wait();
}

bool FNWorkAhead::start(const std::string& name, std::function<void()> work)
{
    std::lock_guard lock(mutex_);
    if (!finished_)
        return false;
    // A finished thread stays joinable, and assigning over a joinable std::thread would terminate
    // the program.
    if (thread_.joinable())
        thread_.join();
    // Cleared before the thread exists: cleared later, it could overwrite the true stored by quick
    // work, and every later start would be refused.
    finished_ = false;
    thread_ = FNStartThread(name, [this, name, work = std::move(work)] {
        try {
            work();
        } catch (const std::exception& error) {
            // Whoever needs the result does the work again and meets the failure there.
            FNLogError("Work ahead %s failed: %s", name, error.what());
        }
        finished_ = true;
    });
    return true;
}

void FNWorkAhead::wait()
{
    std::lock_guard lock(mutex_);
    if (thread_.joinable())
        thread_.join();
}
