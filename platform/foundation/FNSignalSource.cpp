#include "foundation/FNSignalSource.h"

#include "foundation/FNBackgroundWork.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNThread.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <map>
#include <mutex>
#include <stdexcept>
#include <unistd.h>
#include <vector>

// What one source delivers where; shared with the blocks it queues, so a cancel reaches them.
struct FNSignalSource::Delivery {
    int signalNumber;
    std::shared_ptr<FNQueue> queue;
    Handler handler;
    bool resumed = false; // under the central lock
    std::atomic<bool> cancelled{false};
};

namespace {

// One byte per noted signal; a signal already noted and not yet passed on is not written again,
// so the pipe never fills.
constinit std::atomic<int> pipeWriteEnd{-1};
std::atomic<bool> noted[NSIG];
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler uses them");

extern "C" void noteSignal(int signalNumber)
{
    const int savedErrno = errno;
    if (signalNumber > 0 && signalNumber < NSIG && !noted[signalNumber].exchange(true)) {
        FNBackgroundWork::begin(); // ended by the watcher once it has passed the signal on
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        ssize_t written;
        do
            written = ::write(pipeWriteEnd.load(), &byte, 1);
        while (written < 0 && errno == EINTR);
    }
    errno = savedErrno;
}

// The process-wide side: the pipe, the watcher and, per signal, its sources and the disposition
// it had before the first of them.
class SignalCentral {
public:
    static SignalCentral& shared()
    {
        static auto* central = new SignalCentral; // its watcher runs as long as the process
        return *central;
    }

    // Resuming and cancelling meet here, under one lock.
    void add(const std::shared_ptr<FNSignalSource::Delivery>& delivery)
    {
        std::lock_guard lock(mutex_);
        if (delivery->cancelled.load() || delivery->resumed)
            return;
        startWatcher();
        Signal& signal = signals_[delivery->signalNumber];
        if (signal.deliveries.empty()) {
            struct sigaction action {};
            action.sa_handler = noteSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            if (sigaction(delivery->signalNumber, &action, &signal.previous) != 0)
                throw std::runtime_error(FNFormat("FNSignalSource: cannot catch signal %d: %s", delivery->signalNumber,
                                                  std::strerror(errno)));
        }
        signal.deliveries.push_back(delivery);
        delivery->resumed = true;
    }

    void remove(const FNSignalSource::Delivery* delivery)
    {
        std::lock_guard lock(mutex_);
        if (!delivery->resumed)
            return;
        auto signal = signals_.find(delivery->signalNumber);
        if (signal == signals_.end())
            return;
        std::erase_if(signal->second.deliveries, [delivery](const auto& each) { return each.get() == delivery; });
        if (signal->second.deliveries.empty()) {
            sigaction(delivery->signalNumber, &signal->second.previous, nullptr);
            signals_.erase(signal);
        }
    }

private:
    struct Signal {
        struct sigaction previous {};
        std::vector<std::shared_ptr<FNSignalSource::Delivery>> deliveries;
    };

    void startWatcher()
    {
        if (readEnd_ >= 0)
            return;
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error(FNFormat("FNSignalSource: no pipe: %s", std::strerror(errno)));
        ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
        readEnd_ = ends[0];
        pipeWriteEnd.store(ends[1]);
        FNStartThread("FNSignalSource", [this] { watch(); }).detach();
    }

    void watch()
    {
        for (;;) {
            unsigned char byte;
            const ssize_t count = ::read(readEnd_, &byte, 1);
            if (count < 0 && errno == EINTR)
                continue;
            if (count != 1) {
                FNLogError("FNSignalSource: the signal pipe failed: %s", std::strerror(errno));
                return;
            }
            const int signalNumber = byte;
            noted[signalNumber].store(false); // from here a new signal is noted anew
            pass(signalNumber);
            FNBackgroundWork::end();
        }
    }

    void pass(int signalNumber)
    {
        std::vector<std::shared_ptr<FNSignalSource::Delivery>> deliveries;
        {
            std::lock_guard lock(mutex_);
            if (auto signal = signals_.find(signalNumber); signal != signals_.end())
                deliveries = signal->second.deliveries;
        }
        for (const std::shared_ptr<FNSignalSource::Delivery>& delivery : deliveries)
            delivery->queue->async([delivery] {
                if (!delivery->cancelled.load())
                    delivery->handler(delivery->signalNumber);
            });
    }

    std::mutex mutex_;
    std::map<int, Signal> signals_;
    int readEnd_ = -1;
};

} // namespace

FNSignalSource::FNSignalSource(int signalNumber, std::shared_ptr<FNQueue> queue, Handler handler)
    : signalNumber_(signalNumber), delivery_(std::make_shared<Delivery>())
{
    if (signalNumber <= 0 || signalNumber >= NSIG || signalNumber == SIGKILL || signalNumber == SIGSTOP)
        throw std::invalid_argument(FNFormat("FNSignalSource: signal %d cannot be caught", signalNumber));
    if (!queue || !handler)
        throw std::invalid_argument("FNSignalSource: needs a queue and a handler");
    delivery_->signalNumber = signalNumber;
    delivery_->queue = std::move(queue);
    delivery_->handler = std::move(handler);
}

FNSignalSource::~FNSignalSource()
{
    cancel();
}

void FNSignalSource::resume()
{
    SignalCentral::shared().add(delivery_);
}

void FNSignalSource::cancel()
{
    if (!delivery_->cancelled.exchange(true))
        SignalCentral::shared().remove(delivery_.get());
}

bool FNSignalSource::isCancelled() const
{
    return delivery_->cancelled.load();
}

void FNInstallTerminationHandlers()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        // The watchdog's thread waits out each signal while the main thread may be busy for long.
        static auto* watchdog = new std::shared_ptr<FNQueue>(FNQueue::serial("FNTermination")); // for the life of the process
        static auto* sources = new std::vector<std::shared_ptr<FNSignalSource>>; // for the life of the process
        for (int signalNumber : {SIGTERM, SIGINT}) {
            sources->push_back(std::make_shared<FNSignalSource>(signalNumber, *watchdog, [](int signalNumber) {
                struct Taken {
                    std::mutex mutex;
                    std::condition_variable changed;
                    bool taken = false;
                };
                auto taken = std::make_shared<Taken>();
                FNQueue::main()->async([taken] {
                    {
                        std::lock_guard lock(taken->mutex);
                        taken->taken = true;
                    }
                    taken->changed.notify_all();
                    FNRunLoop::main()->stop();
                });
                // Measured on the one clock; the short waits only let it be read again.
                const double deadline = FNClock::current().uptime() + kFNTerminationGrace;
                std::unique_lock lock(taken->mutex);
                while (!taken->taken && FNClock::current().uptime() < deadline)
                    taken->changed.wait_for(lock, std::chrono::milliseconds(10));
                if (taken->taken)
                    return;
                FNLog("The main thread did not take signal %d within %g s; the process ends now", signalNumber,
                      kFNTerminationGrace);
                struct sigaction action {};
                action.sa_handler = SIG_DFL;
                sigemptyset(&action.sa_mask);
                sigaction(signalNumber, &action, nullptr);
                // This queue's thread blocks signals, as every thread the foundation starts: let this
                // one through here, or it would wait pending for good.
                sigset_t only;
                sigemptyset(&only);
                sigaddset(&only, signalNumber);
                pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
                std::raise(signalNumber);
            }));
            sources->back()->resume();
        }
    });
}
