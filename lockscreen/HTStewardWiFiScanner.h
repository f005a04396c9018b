#pragma once

#include "foundation/FNObject.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FNRunLoop;
struct WLNetwork;
class WLDeviceClient;
class WLManagerClient;

// One scan of the Wi-Fi country codes nearby access points announce, on a thread of its own with
// its own run loop: it reports the most frequent codes once, or nothing once cancelled.
class HTStewardWiFiScanner : public FNObject {
public:
    using CompletionHandler = std::function<void(const std::optional<std::vector<std::string>>& countries)>;
    enum State : int { NotStarted = 0, Scanning = 1, Finished = 2 };

    ~HTStewardWiFiScanner() override;

    // Starts the scan; the block runs on the scanning thread, at most once.
    void beginScanningWithCompletionHandler(CompletionHandler handler);
    // Stops a running scan; the block never runs after this, whatever the scan does next.
    void cancel();

    int state() const { return state_.load(); }
    void setState(int state) { state_.store(state); }
    bool isCancelled() const { return cancelled_.load(); }
    CompletionHandler completionHandler() const;
    void setCompletionHandler(CompletionHandler handler);

private:
    void _wifiScanningThread();
    void _thread_wifiScanCompleteError(const std::vector<std::shared_ptr<const WLNetwork>>* networks, bool error);
    void _thread_closeWifiConnection();
    void _thread_callCompletionHandlerWithGuessedCountries(const std::optional<std::vector<std::string>>& countries);
    void _thread_cancelScanning();

    mutable std::mutex mutex_;
    std::shared_ptr<WLManagerClient> wifiManager_;
    std::shared_ptr<WLDeviceClient> wifiDevice_;
    // The scanning thread's loop, while it runs.
    std::weak_ptr<FNRunLoop> scanningThread_;
    // Held from the start until the thread has started the scan or given up (scanning thread).
    std::shared_ptr<void> threadStartWork_;
    CompletionHandler completionHandler_;
    std::atomic<int> state_{NotStarted};
    std::atomic<bool> cancelled_{false};
};
