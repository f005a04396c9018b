#pragma once

#include "foundation/FNObject.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class FNQueue;

// Statuses of the memory-status source, and the mask that asks for both.
inline constexpr unsigned kKNMemoryPressureNormal = 1;
inline constexpr unsigned kKNMemoryPressureWarn = 2;
inline constexpr unsigned kKNMemoryPressureMaskAll = kKNMemoryPressureNormal | kKNMemoryPressureWarn;

// The kernel's memory-status events as a source on a queue: its handler runs there for every
// status report, and data() then says which status it is. On the real clock the status follows
// the kernel's pressure-stall information for memory (a stall trigger under pressure; normal
// again once a while passes without one); on the virtual clock, and in any case through
// setSimulatedStatus, the simulated device decides. A status outside the mask is not delivered.
class KNMemoryPressureSource : public FNObject {
public:
    // Nothing for an empty mask or no queue.
    static std::shared_ptr<KNMemoryPressureSource> create(unsigned mask, std::shared_ptr<FNQueue> queue);
    ~KNMemoryPressureSource() override;

    void setEventHandler(std::function<void()> handler);
    // Starts delivery (once).
    void resume();
    void cancel();
    // The status of the last delivered event (normal before any).
    unsigned data() const { return data_.load(); }

    // The simulated device's control: every resumed source gets the status as a report (tests).
    static void setSimulatedStatus(unsigned status);
    static unsigned simulatedStatus();

    // Internal: how the process-wide watcher hands a status to a source.
    void _deliver(unsigned status);

    KNMemoryPressureSource(unsigned mask, std::shared_ptr<FNQueue> queue);

private:
    const unsigned mask_;
    const std::shared_ptr<FNQueue> queue_;
    std::mutex mutex_;
    std::function<void()> handler_;
    bool resumed_ = false;
    std::atomic<bool> cancelled_{false};
    std::atomic<unsigned> data_{kKNMemoryPressureNormal};
};
