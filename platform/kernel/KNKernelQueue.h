#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FNRunLoopSource;

// One change asked of, or one event reported by, a kernel event queue.
struct KNKernelEvent {
    std::uintptr_t ident = 0;
    std::int16_t filter = 0;
    std::uint16_t flags = 0;
    std::uint32_t fflags = 0;
    std::intptr_t data = 0;
    bool operator==(const KNKernelEvent&) const = default;
};

// Filters, flags and file-system filter flags the shell uses.
inline constexpr std::int16_t kKNEventFilterFileSystem = -9;
inline constexpr std::uint16_t kKNEventAdd = 0x0001;
inline constexpr std::uint16_t kKNEventEnable = 0x0004;
inline constexpr std::uint16_t kKNEventClear = 0x0020;
inline constexpr std::uint16_t kKNEventError = 0x4000;
inline constexpr std::uint32_t kKNFileSystemLowDisk = 0x0004;
inline constexpr std::uint32_t kKNFileSystemQuota = 0x1000;

// A kernel event queue. Linux has no file-system event filter, so the queue is simulated within
// the process: the simulated device reports file-system conditions (postFileSystemEvent) to every
// queue registered for them. An event that waits makes the queue's run-loop source perform its
// read callback once; the callback fetches the event and enables the callback again. Events of
// one registration that arrive before a fetch are reported as one, their flags merged.
// Thread-safe.
class KNKernelQueue : public FNObject {
public:
    static std::shared_ptr<KNKernelQueue> create();

    // Adds the change's registration; false, with the reason, for a filter the queue does not know
    // or a change that adds nothing.
    bool registerEvent(const KNKernelEvent& change, std::string* error);
    // The next waiting event, without waiting.
    std::optional<KNKernelEvent> nextEvent();

    // The source to add to a run loop: it performs the callback while an event waits and read
    // callbacks are enabled, and disables them as it does.
    std::shared_ptr<FNRunLoopSource> runLoopSourceWithReadCallback(std::function<void()> callback);
    void enableReadCallbacks();

    // The simulated device: a file-system condition (kKNFileSystem... flags) reported to every queue.
    static void postFileSystemEvent(std::uint32_t fflags);

    KNKernelQueue() = default;

private:
    void signalIfReady();

    std::mutex mutex_;
    std::vector<KNKernelEvent> registrations_;
    std::deque<KNKernelEvent> pending_;
    std::shared_ptr<FNRunLoopSource> source_;
    bool readCallbacksEnabled_ = true;
};
