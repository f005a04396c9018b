#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FNQueue;

// Keys of a prediction's reason metadata.
inline constexpr const char* TECPredictionReasonDeviceName = "TECPredictionReasonDeviceName";
inline constexpr const char* TECPredictionReasonLocationOfInterestType = "TECPredictionReasonLocationOfInterestType";
// Key of the feedback metadata naming where the prediction was shown.
inline constexpr const char* kTECFeedbackMetadataLaunchSource = "kTECFeedbackMetadataLaunchSource";

// An application the usage-prediction service predicts.
class _TECAppItem : public FNObject {
public:
    explicit _TECAppItem(std::string bundleIdentifier) : bundleIdentifier_(std::move(bundleIdentifier)) {}
    const std::string& bundleIdentifier() const { return bundleIdentifier_; }

private:
    const std::string bundleIdentifier_;
};

// One prediction: why it was made (reason bits, metadata) and the items per category. Immutable.
class _TECResult : public FNObject {
public:
    struct Fields {
        std::string uuid;
        std::uint64_t reason = 0;
        FNValue::Dictionary reasonMetadata;
        std::map<int, std::vector<std::shared_ptr<_TECAppItem>>> itemsByCategory;
    };
    explicit _TECResult(Fields fields) : fields_(std::move(fields)) {}

    const std::string& uuid() const { return fields_.uuid; }
    std::uint64_t reason() const { return fields_.reason; }
    const FNValue::Dictionary& reasonMetadata() const { return fields_.reasonMetadata; }
    std::vector<std::shared_ptr<_TECAppItem>> resultForCategory(int category) const;

private:
    const Fields fields_;
};

// A consumer of the prediction service: while monitoring, its handler hears of every new
// prediction (nil when there is none) on a thread of the service's own.
class _TECConsumer : public FNObject {
public:
    using Handler = std::function<void(const std::shared_ptr<_TECResult>&)>;
    static std::shared_ptr<_TECConsumer> make(int category, int consumerType);
    _TECConsumer(int category, int consumerType);

    int category() const { return category_; }
    int consumerType() const { return consumerType_; }
    void startMonitoringForPredictionsWithLimit(int limit, Handler handler);
    void stopMonitoringForPredictions();
    bool isMonitoring() const;

    void _deliver(const std::shared_ptr<_TECResult>& result);

private:
    const int category_;
    const int consumerType_;
    std::shared_ptr<FNQueue> callbackQueue_;
    mutable std::mutex mutex_;
    Handler handler_;
};

// Feedback on a shown prediction.
class _TECFeedbackProvider {
public:
    static void userEngaged(const std::shared_ptr<_TECAppItem>& item, const std::string& resultIdentifier,
                            const FNValue::Dictionary& metadata);
    static void userAbandoned(const std::shared_ptr<_TECAppItem>& item, const std::string& resultIdentifier,
                              const FNValue::Dictionary& metadata);
};

// The control side of the simulated prediction service, for tests and the scenario runner: the
// prediction it makes, and the record of what the shell asked ("startMonitoring(category, limit)",
// "stopMonitoring()", "engaged(bundle or null, result, launch source)", "abandoned(...)").
class TECPredictionSimulation : public FNObject {
public:
    static std::shared_ptr<TECPredictionSimulation> sharedInstance();

    // Every monitoring consumer hears of it on the service's thread.
    void predict(const std::shared_ptr<_TECResult>& result);
    std::shared_ptr<_TECResult> currentPrediction() const;
    bool isAnyConsumerMonitoring() const;

    std::vector<FNRecordedCall> calls() const { return recorder_.calls(); }
    std::vector<FNRecordedCall> callsNamed(std::string_view name) const { return recorder_.callsNamed(name); }
    void clearCalls() { recorder_.clear(); }

    void _record(std::string name, std::vector<FNValue> arguments) { recorder_.record(std::move(name), std::move(arguments)); }
    void _addConsumer(const std::shared_ptr<_TECConsumer>& consumer);

private:
    mutable std::mutex mutex_;
    std::shared_ptr<_TECResult> current_;
    std::vector<std::weak_ptr<_TECConsumer>> consumers_;
    FNCallRecorder recorder_;
};
