#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// Work started on a thread of its own ahead of the first need of its result, so that the caller
// goes on meanwhile; whoever needs the result waits for it. At most one work at a time; the work
// itself never waits for its own. Going away waits for the work under way.
class FNWorkAhead {
public:
    FNWorkAhead() = default;
    FNWorkAhead(const FNWorkAhead&) = delete;
    FNWorkAhead& operator=(const FNWorkAhead&) = delete;
    ~FNWorkAhead();

    // Starts the work on a thread named so; nothing, and false, while another is under way.
    bool start(const std::string& name, std::function<void()> work);
    // Returns once no work is under way.
    void wait();

private:
    std::mutex mutex_;
    std::thread thread_;
    // Whether the thread started last has finished its work; it may still be joined.
    std::atomic<bool> finished_{true};
};
