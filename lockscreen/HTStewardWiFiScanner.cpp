#include "lockscreen/HTStewardWiFiScanner.h"

#include "foundation/FNBackgroundWork.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNThread.h"
#include "foundation/FNTimer.h"
#include "wifi/WLWiFi.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

namespace {

constexpr const char* kScanningThreadName = "com.varnel.Hearth.StewardWiFiScanning";
// Only keeps the scanning loop from running dry while it waits for the result.
constexpr double kKeepAliveSeconds = 1000000;

// Counts the start-up and the cancellation as background work until the thread has taken them,
// so whoever waits for the main thread to settle waits for them too.
struct HTStewardScanWork {
    HTStewardScanWork() { FNBackgroundWork::begin(); }
    ~HTStewardScanWork() { FNBackgroundWork::end(); }
    HTStewardScanWork(const HTStewardScanWork&) = delete;
    HTStewardScanWork& operator=(const HTStewardScanWork&) = delete;
};

} // namespace

HTStewardWiFiScanner::~HTStewardWiFiScanner()
{
    // Only the scanning thread uses the clients; by now it has ended (it holds the scanner).
    if (wifiDevice_ && state_.load() == Scanning)
        wifiDevice_->scanCancel();
}

HTStewardWiFiScanner::CompletionHandler HTStewardWiFiScanner::completionHandler() const
{
    std::lock_guard lock(mutex_);
    return completionHandler_;
}

void HTStewardWiFiScanner::setCompletionHandler(CompletionHandler handler)
{
    std::lock_guard lock(mutex_);
    completionHandler_ = std::move(handler);
}

void HTStewardWiFiScanner::beginScanningWithCompletionHandler(CompletionHandler handler)
{
    setCompletionHandler(std::move(handler));
    auto self = std::static_pointer_cast<HTStewardWiFiScanner>(shared_from_this());
    threadStartWork_ = std::make_shared<HTStewardScanWork>();
    FNStartThread(kScanningThreadName, [self] { self->_wifiScanningThread(); }).detach();
}

void HTStewardWiFiScanner::_wifiScanningThread()
{
    struct StartWorkRelease {
        std::shared_ptr<void>& work;
        ~StartWorkRelease() { work.reset(); }
    } releaseOnReturn{threadStartWork_};
    auto loop = FNRunLoop::current();
    {
        std::lock_guard lock(mutex_);
        scanningThread_ = loop;
        // Cancelled before the thread came up: nothing to close, nothing to report.
        if (cancelled_.load()) {
            state_.store(Finished);
            return;
        }
    }
    wifiManager_ = WLManagerClient::create();
    if (!wifiManager_) {
        _thread_callCompletionHandlerWithGuessedCountries(std::nullopt);
        state_.store(Finished);
        return;
    }
    wifiManager_->scheduleWithRunLoop(loop, kFNRunLoopDefaultMode);
    const auto devices = wifiManager_->copyDevices();
    if (!devices.empty())
        wifiDevice_ = devices.front();
    std::weak_ptr<HTStewardWiFiScanner> weakSelf = std::static_pointer_cast<HTStewardWiFiScanner>(shared_from_this());
    const bool started = wifiDevice_ && wifiDevice_->scanAsync(FNValue::dictionary(), [weakSelf](const auto* networks, bool error) {
        if (auto self = weakSelf.lock())
            self->_thread_wifiScanCompleteError(networks, error);
    });
    if (!started) {
        _thread_closeWifiConnection();
        _thread_callCompletionHandlerWithGuessedCountries(std::nullopt);
        state_.store(Finished);
        return;
    }
    state_.store(Scanning);
    threadStartWork_.reset();
    auto keepAlive = FNTimer::timerWithTimeIntervalRepeatsBlock(kKeepAliveSeconds, true, [](FNTimer&) {});
    loop->addTimerForMode(keepAlive, kFNRunLoopDefaultMode);
    while (state_.load() != Finished)
        loop->runInMode(kFNRunLoopDefaultMode, std::numeric_limits<double>::max(), true);
    keepAlive->invalidate();
}

void HTStewardWiFiScanner::_thread_wifiScanCompleteError(const std::vector<WLNetworkRef>* networks, bool error)
{
    if (state_.load() == Finished)
        return;
    if (error || !networks || networks->empty()) {
        _thread_callCompletionHandlerWithGuessedCountries(std::nullopt);
    } else {
        std::map<std::string, int> counts;
        for (const auto& network : *networks) {
            char code[3] = {};
            std::size_t length = 0;
            if (WLNetworkGet11dCountryCodeFromIe(network, code, &length) && length >= 2)
                ++counts[std::string(code, 2)];
        }
        int highest = 0;
        for (const auto& [code, count] : counts)
            highest = std::max(highest, count);
        std::vector<std::string> guessed;
        for (const auto& [code, count] : counts)
            if (count == highest)
                guessed.push_back(code);
        _thread_callCompletionHandlerWithGuessedCountries(guessed.empty() ? std::nullopt : std::optional(guessed));
    }
    state_.store(Finished);
    _thread_closeWifiConnection();
    FNRunLoop::current()->stop();
}

void HTStewardWiFiScanner::_thread_closeWifiConnection()
{
    if (auto manager = std::exchange(wifiManager_, nullptr))
        manager->unscheduleFromRunLoop(FNRunLoop::current(), kFNRunLoopDefaultMode);
    if (auto device = std::exchange(wifiDevice_, nullptr)) {
        int scanning = Scanning;
        if (state_.compare_exchange_strong(scanning, Finished))
            device->scanCancel();
    }
}

void HTStewardWiFiScanner::_thread_callCompletionHandlerWithGuessedCountries(const std::optional<std::vector<std::string>>& countries)
{
    CompletionHandler handler;
    {
        // Taken under the lock that cancel() clears it under: a cancelled scan reports nothing.
        std::lock_guard lock(mutex_);
        handler = std::exchange(completionHandler_, nullptr);
    }
    if (handler)
        handler(countries);
}

void HTStewardWiFiScanner::cancel()
{
    std::shared_ptr<FNRunLoop> loop;
    {
        std::lock_guard lock(mutex_);
        cancelled_.store(true);
        completionHandler_ = nullptr;
        loop = scanningThread_.lock();
    }
    if (!loop)
        return;
    auto self = std::static_pointer_cast<HTStewardWiFiScanner>(shared_from_this());
    auto work = std::make_shared<HTStewardScanWork>();
    loop->performBlock({kFNRunLoopDefaultMode}, [self, work] { self->_thread_cancelScanning(); });
}

void HTStewardWiFiScanner::_thread_cancelScanning()
{
    _thread_closeWifiConnection();
    state_.store(Finished);
    FNRunLoop::current()->stop();
}
