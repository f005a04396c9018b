/*
 * Delivers reports of one process-wide memory status to the sources that asked for them. The
 * status is set either by a thread polling the kernel's stall trigger or by the simulation, and
 * both go through PressureCentral::set, which calls _deliver on each live source. A source drops
 * statuses outside its mask and posts the rest to its queue, where data() is updated before the
 * handler runs. A source hears nothing until resume registers it, and it must be owned by a
 * shared_ptr by then.
 */
#include "kernel/KNMemoryPressureSource.h"

#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "foundation/FNThread.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kPressurePath = "/proc/pressure/memory";
// Under pressure when tasks stall on memory for 150 ms within 2 s; normal again after 10 s
// without such a stall.
constexpr const char* kStallTrigger = "some 150000 2000000";
constexpr int kCalmMilliseconds = 10000;

// One status for the process, handed to every resumed source when it changes.
class PressureCentral {
public:
    static PressureCentral& shared()
    {
        static auto* central = new PressureCentral; // its watcher runs as long as the process
        return *central;
    }

    void add(const std::shared_ptr<KNMemoryPressureSource>& source)
    {
        std::lock_guard lock(mutex_);
        std::erase_if(sources_, [](const auto& each) { return each.expired(); });
        sources_.push_back(source);
        // Under the virtual clock watching_ stays false, so a source added later on the real clock
        // can still start the watcher. A new source is not told the current status; it hears the
        // next report.
        if (!watching_ && !FNClock::current().isVirtual())
            startWatchingTheKernel();
    }

    void set(unsigned status)
    {
        // Strong pointers are gathered under the lock and used after it, so a source cannot die
        // during its delivery and _deliver runs without this mutex.
        std::vector<std::shared_ptr<KNMemoryPressureSource>> sources;
        {
            std::lock_guard lock(mutex_);
            status_ = status; // a repeat is delivered too; sources tell changes apart
            for (const auto& weak : sources_)
                if (auto source = weak.lock())
                    sources.push_back(source);
        }
        for (const auto& source : sources)
            source->_deliver(status);
    }

    unsigned status() const
    {
        std::lock_guard lock(mutex_);
        return status_;
    }

private:
    // The pressure-stall information, where the kernel has it; without it only the simulation
    // changes the status.
    void startWatchingTheKernel()
    {
        // Set before the attempt and not cleared on failure, so a kernel without the file is tried
        // once and not again for each added source. The caller holds mutex_.
        watching_ = true;
        const int fd = ::open(kPressurePath, O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            FNLogDebug("No memory pressure-stall information (%s); memory status follows the simulation only",
                       std::strerror(errno));
            return;
        }
        // The trigger belongs to this open descriptor, so the descriptor must stay open while
        // stalls are watched. It passes to the watching thread, which closes it if polling fails.
        if (::write(fd, kStallTrigger, std::strlen(kStallTrigger) + 1) < 0) {
            FNLogDebug("Cannot set a memory stall trigger (%s); memory status follows the simulation only",
                       std::strerror(errno));
            ::close(fd);
            return;
        }
        FNStartThread("KNMemoryPressure", [this, fd] { watch(fd); }).detach();
    }

    void watch(int fd)
    {
        for (;;) {
            pollfd stall = {fd, POLLPRI, 0};
            const bool underPressure = status() == kKNMemoryPressureWarn;
            // While the status is normal it waits without limit. After a stall sets warn it waits
            // 10000 ms: a further stall reports warn again and restarts the wait, and a timeout
            // returns 0 and sets normal.
            const int ready = ::poll(&stall, 1, underPressure ? kCalmMilliseconds : -1);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready < 0 || (stall.revents & (POLLERR | POLLNVAL))) {
                FNLogError("The memory pressure-stall trigger failed; memory status follows the simulation only");
                ::close(fd);
                return;
            }
            set(ready == 0 ? kKNMemoryPressureNormal : kKNMemoryPressureWarn);
        }
    }

    mutable std::mutex mutex_;
    std::vector<std::weak_ptr<KNMemoryPressureSource>> sources_;
    unsigned status_ = kKNMemoryPressureNormal;
    bool watching_ = false;
};

} // namespace

std::shared_ptr<KNMemoryPressureSource> KNMemoryPressureSource::create(unsigned mask, std::shared_ptr<FNQueue> queue)
{
    // Only the two status bits count: a mask of 4 gives 4 & 3 = 0 and so no source.
    if ((mask & kKNMemoryPressureMaskAll) == 0 || !queue)
        return nullptr;
    return std::make_shared<KNMemoryPressureSource>(mask, std::move(queue));
}

KNMemoryPressureSource::KNMemoryPressureSource(unsigned mask, std::shared_ptr<FNQueue> queue)
    : mask_(mask), queue_(std::move(queue))
{
}

KNMemoryPressureSource::~KNMemoryPressureSource() = default;

void KNMemoryPressureSource::setEventHandler(std::function<void()> handler)
{
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void KNMemoryPressureSource::resume()
{
    {
        std::lock_guard lock(mutex_);
        if (resumed_ || cancelled_.load())
            return;
        resumed_ = true;
    }
    PressureCentral::shared().add(std::static_pointer_cast<KNMemoryPressureSource>(shared_from_this()));
}

void KNMemoryPressureSource::cancel()
{
    // The source stays listed until it dies; this flag alone stops it. It is tested when a status
    // arrives and again on the queue, so a report already queued is dropped as well.
    cancelled_.store(true);
}

void KNMemoryPressureSource::_deliver(unsigned status)
{
    if (cancelled_.load() || (status & mask_) == 0)
        return;
    // A report waiting on the queue does not keep its source alive; if the source is gone by then,
    // the block does nothing.
    std::weak_ptr<KNMemoryPressureSource> weakSelf = std::static_pointer_cast<KNMemoryPressureSource>(shared_from_this());
    queue_->async([weakSelf, status] {
        auto self = weakSelf.lock();
        if (!self || self->cancelled_.load())
            return;
        self->data_.store(status);
        std::function<void()> handler;
        {
            // The handler is copied so that it runs without the lock and may itself call
            // setEventHandler.
            std::lock_guard lock(self->mutex_);
            handler = self->handler_;
        }
        if (handler)
            handler();
    });
}

void KNMemoryPressureSource::setSimulatedStatus(unsigned status)
{
    PressureCentral::shared().set(status);
}

unsigned KNMemoryPressureSource::simulatedStatus()
{
    // This can also be a status set by the kernel watcher, since both write the same field.
    return PressureCentral::shared().status();
}
