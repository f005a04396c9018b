/*
 * Plays out scripted Wi-Fi scans. setScanScript stores the networks, the delay and the outcome;
 * scanAsync copies them, waits on a main-queue timer and hands the result to the scheduled run
 * loop, else to the client's queue, else to the main queue. Scheduling or script changes therefore
 * reach only scans started afterwards. mutex_ guards this state, and at most one scan is pending
 * until its timer fires or scanCancel takes it back.
 */
#include "wifi/WLWiFi.h"

#include "foundation/FNBackgroundWork.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"

#include <algorithm>
#include <cstring>

namespace {

// Counts a result handed to another thread's loop until its block has run or been dropped with
// the loop, so a test waiting for background work sees it through.
struct WLScanHandOver {
    WLScanHandOver() { FNBackgroundWork::begin(); }
    ~WLScanHandOver() { FNBackgroundWork::end(); }
    WLScanHandOver(const WLScanHandOver&) = delete;
    WLScanHandOver& operator=(const WLScanHandOver&) = delete;
};

} // namespace

bool WLNetworkGet11dCountryCodeFromIe(const WLNetworkRef& network, char (&code)[3], std::size_t* length)
{
    if (!network || network->countryInformation.empty())
        return false;
    // At most three bytes are copied and no terminator is added, so callers need length to know
    // how much of code was written.
    const std::size_t copied = std::min(network->countryInformation.size(), sizeof code);
    std::memcpy(code, network->countryInformation.data(), copied);
    if (length)
        *length = copied;
    return true;
}

void WLManagerClient::scheduleWithRunLoop(const std::shared_ptr<FNRunLoop>& loop, const std::string& mode)
{
    std::lock_guard lock(mutex_);
    runLoop_ = loop;
    runLoopMode_ = mode;
}

void WLManagerClient::unscheduleFromRunLoop(const std::shared_ptr<FNRunLoop>& loop, const std::string& mode)
{
    std::lock_guard lock(mutex_);
    // A different loop or mode leaves the present schedule as it is.
    if (runLoop_.lock() == loop && runLoopMode_ == mode) {
        runLoop_.reset();
        runLoopMode_.clear();
    }
}

void WLDeviceClient::setScanScript(std::vector<WLNetworkRef> networks, double seconds, ScanOutcome outcome)
{
    std::lock_guard lock(mutex_);
    scanNetworks_ = std::move(networks);
    scanSeconds_ = std::max(seconds, 0.0);
    scanOutcome_ = outcome;
}

int WLDeviceClient::scansStarted() const
{
    std::lock_guard lock(mutex_);
    return scansStarted_;
}

int WLDeviceClient::scansCancelled() const
{
    std::lock_guard lock(mutex_);
    return scansCancelled_;
}

bool WLDeviceClient::scanAsync(const FNValue&, ScanCallback callback)
{
    std::lock_guard lock(mutex_);
    // A refusal returns false without calling the callback or counting a scan.
    if (scanOutcome_ == ScanOutcome::Refused || pendingScan_ || !callback)
        return false;
    ++scansStarted_;
    const bool error = scanOutcome_ == ScanOutcome::Error;
    auto networks = scanNetworks_;
    auto loop = runLoop_;
    auto mode = runLoopMode_;
    auto queue = queue_;
    std::weak_ptr<WLDeviceClient> weakSelf = std::static_pointer_cast<WLDeviceClient>(shared_from_this());
    // The token stops a timer block that wakes after the cancel; the weak reference keeps a
    // waiting scan from holding the client alive.
    auto token = std::make_shared<FNCancellable>();
    // The scan time runs on the main loop's clock, which tests move; the result then goes to the
    // thread the client was scheduled on.
    auto timer = FNQueue::main()->asyncAfter(scanSeconds_, [weakSelf, token, error, networks, loop, mode, queue, callback] {
        auto self = weakSelf.lock();
        if (!self || token->isCancelled())
            return;
        {
            // scanAsync holds this lock until pendingScan_ is stored, so even a zero delay cannot
            // clear it too early.
            std::lock_guard lock(self->mutex_);
            self->pendingScan_.reset();
        }
        auto handOver = std::make_shared<WLScanHandOver>();
        // The networks pointer is into the block's own copy, so it is good only while the block
        // lives.
        auto deliver = [handOver, error, networks, callback] { callback(error ? nullptr : &networks, error); };
        if (auto target = loop.lock())
            target->performBlock({mode}, std::move(deliver));
        else if (queue)
            queue->async(std::move(deliver));
        else
            FNQueue::main()->async(std::move(deliver));
    });
    pendingScan_ = std::make_shared<FNCancellable>([token, timer] {
        token->cancel();
        if (timer)
            timer->cancel();
    });
    return true;
}

void WLDeviceClient::scanCancel()
{
    std::shared_ptr<FNCancellable> pending;
    {
        std::lock_guard lock(mutex_);
        // Taking the pending scan out under the lock makes a second cancel do nothing; the
        // cancelling itself runs after the lock is released.
        pending = std::exchange(pendingScan_, nullptr);
        if (pending)
            ++scansCancelled_;
    }
    if (pending)
        pending->cancel();
}
