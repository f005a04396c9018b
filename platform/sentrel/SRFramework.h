#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "sentrel/SRSettings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class SRAnalyticsPortal;
class SREvaluator;
class SRSummaryLogger;

// The log file's bound: past it the file is set aside as "<name>.1" and a new one started.
inline constexpr std::size_t kSRMaximumLogBytes = 2u << 20;

// The framework's state in this process, behind its entry points: the mode logging was set up
// for, the evaluator and its listeners, and whether it was shut down.
class SRFramework : public FNObject {
public:
    enum class Stage { Unconfigured, Configured, ShutDown };

    static std::shared_ptr<SRFramework> sharedInstance();
    explicit SRFramework(SRSettings settings);

    const SRSettings& settings() const { return settings_; }
    Stage stage() const { return stage_; }
    bool isHelper() const { return helper_; }
    // The log file of the mode, when the framework has a directory.
    const std::optional<std::string>& logPath() const { return logPath_; }
    const std::shared_ptr<SREvaluator>& evaluator() const { return evaluator_; }
    const std::shared_ptr<SRSummaryLogger>& summaryLogger() const { return summaryLogger_; }
    const std::shared_ptr<SRAnalyticsPortal>& analyticsPortal() const { return analyticsPortal_; }
    const std::string& managedEventStream() const { return managedEventStream_; }

    void configureLogging(bool helper, std::function<void()> completion);
    void configureAnalyticsLaunchpadForHelper();
    std::shared_ptr<SREvaluator> configureEvaluatorHandling(std::uint64_t intervalMilliseconds, std::uint64_t flags);
    void activateEvaluatorHandling(const std::shared_ptr<SREvaluator>& evaluator);
    bool initManagedEventListening(const FNValue* options);
    bool initEvaluatorListening(const FNValue* options);
    bool initAnalyticsPortalListening(const FNValue* options);
    void shutdown();

    // What a managed request does: "evaluate" evaluates now; anything else is refused with a log line.
    void handleManagedEvent(const std::string& eventName);

private:
    // Whether the framework is configured for the mode; logs the refusal of the operation otherwise.
    bool requireMode(bool helper, const char* operation) const;
    // Whether there is an evaluator and the listener being started is not on yet.
    bool requireEvaluator(const char* operation, bool alreadyOn = false) const;

    const SRSettings settings_;
    Stage stage_ = Stage::Unconfigured;
    bool helper_ = false;
    std::optional<std::string> logPath_;
    std::shared_ptr<SREvaluator> evaluator_;
    std::shared_ptr<SRSummaryLogger> summaryLogger_;
    std::shared_ptr<SRAnalyticsPortal> analyticsPortal_;
    std::string managedEventStream_;
};
