#pragma once

#include "foundation/FNObject.h"
#include "sentrel/SRNetDevReader.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNTimer;
class SREvaluatorListener;

// Samples the host's interface counters on a repeating timer of the main run loop and hands the
// traffic of each interval to its listeners.
class SREvaluator : public FNObject {
public:
    SREvaluator(std::string networkDevicesPath, double interval, bool includesLoopback);
    ~SREvaluator() override;

    const std::string& networkDevicesPath() const { return networkDevicesPath_; }
    double interval() const { return interval_; }
    bool includesLoopback() const { return includesLoopback_; }
    bool isActive() const { return timer_ != nullptr; }
    bool isShutDown() const { return shutDown_; }
    // Summaries made so far.
    std::size_t evaluations() const { return evaluations_; }

    void addListener(const std::shared_ptr<SREvaluatorListener>& listener);

    // Takes the first sample and starts the timer on the main run loop (main thread); once only.
    void activate();
    // Summarises the traffic since the last sample now and starts a new interval. Without an
    // earlier sample (the table could not be read) this one becomes the baseline.
    void evaluate();
    // Summarises the last, partial interval and stops the timer for good.
    void shutdown();

private:
    std::optional<std::vector<SRInterfaceCounters>> takeSample(double& uptime) const;

    const std::string networkDevicesPath_;
    const double interval_;
    const bool includesLoopback_;
    std::optional<std::vector<SRInterfaceCounters>> previous_;
    double previousUptime_ = 0;
    std::size_t evaluations_ = 0;
    bool shutDown_ = false;
    std::shared_ptr<FNTimer> timer_;
    std::vector<std::weak_ptr<SREvaluatorListener>> listeners_;
};
