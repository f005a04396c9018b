#pragma once

#include "alerts/HTAssertion.h"
#include "device/HTThermalWarningAlertItem.h"
#include "foundation/FNFormat.h"
#include "foundation/FNObject.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class FNCancellable;
class MPSendRight;

// Posted (object: the controller) when the thermal level or the sunlight state changed.
inline constexpr const char* HTThermalConditionsDidChangeNotification = "HTThermalConditionsDidChangeNotification";

// The shell's reaction to the thermal service. At the urgent pressure level the device is blocked
// behind the lock screen's thermal block and the application that used most processor time over
// ten seconds (else the topmost one) is ended. The service's warning is shown unless the user's
// setting or another process's assertion keeps it away; cooling down locks the device, ends calls
// and quits every application. On internal installations the status bar shows a colour level
// (0 normal, 1 to 6 rising) and whether the heat comes from sunlight. Main thread.
class HTThermalController : public FNObject,
                            public HTThermalWarningAlertItemDelegate,
                            public HTAssertionDelegate {
public:
    static constexpr double kSamplingPeriod = 10;
    static constexpr double kRecheckDelay = 30;

    static std::shared_ptr<HTThermalController> sharedInstance();
    HTThermalController();
    ~HTThermalController() override;

    void startListeningForThermalEvents();
    void respondToCurrentThermalCondition();
    // After a shutdown for heat, says why the device turned off.
    void showThermalAlertIfNecessary();
    bool captureWarningSuppressionAssertionWithPortReason(const std::shared_ptr<MPSendRight>& port,
                                                          const std::string& reason);
    std::size_t warningSuppressionAssertionCount() const { return warningSuppressionAssertions_.size(); }

    // The message, then the thermal state's lines, into the device's service event log.
    template <typename... Args> static void logThermalEvent(const char* format, const Args&... args)
    {
        _recordThermalEvent(FNFormat(format, args...));
    }

    int level() const { return level_; }
    bool isInSunlight() const { return inSunlight_; }
    bool isSampling() const { return sampling_; }

    void _thermalDidReport(int level, bool inSunlight);

    // HTThermalWarningAlertItemDelegate
    void thermalWarningAlertDidTriggerAction(const std::shared_ptr<HTThermalWarningAlertItem>& alert,
                                             HTThermalWarningAction action) override;
    // HTAssertionDelegate
    void assertionExpired(const std::shared_ptr<HTAssertion>& assertion) override;
    void thermalWarningAssertionExpired(const std::shared_ptr<HTAssertion>& assertion);

private:
    using CPUTimes = std::map<std::string, double>;

    static void _recordThermalEvent(std::string message);
    void _beginThermalReaperCPUSampling();
    void _killThermallyActiveApplication();
    void _killThermallyActiveApplicationGivenCPUTimes(const CPUTimes& times);
    void _calculateAppsCPUTimesWithCompletion(const std::function<void(const CPUTimes&)>& completion) const;
    void _didReceiveWarningAction(bool show);
    void scheduleResponse(double delay);
    std::shared_ptr<HTThermalController> self();

    bool sampling_ = false;
    double samplingStartTime_ = 0;
    std::optional<CPUTimes> samplingStartCPUTimesByApp_;
    std::optional<int> levelToken_;
    std::optional<int> coldTempToken_;
    std::optional<int> sunlightStateToken_;
    std::optional<int> warningAssertionToken_;
    std::optional<int> warningResponseToken_;
    std::vector<std::shared_ptr<HTAssertion>> warningSuppressionAssertions_;
    bool warningSuppressionPreference_ = false;
    std::shared_ptr<FNCancellable> pendingResponse_;
    std::shared_ptr<FNCancellable> pendingKill_;
    int level_ = 0;
    bool inSunlight_ = false;
};
