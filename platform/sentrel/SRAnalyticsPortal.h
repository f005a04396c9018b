#pragma once

#include "foundation/FNObject.h"
#include "sentrel/SREvaluatorListener.h"

#include <cstddef>
#include <string>

// Publishes the evaluator's latest summary in a file that analytics readers pick up, replaced
// whole after every interval: a header line, the time, the number of evaluations and the summary.
class SRAnalyticsPortal : public FNObject, public SREvaluatorListener {
public:
    static constexpr const char* kFileName = "analytics-portal";

    explicit SRAnalyticsPortal(std::string hostPath) : hostPath_(std::move(hostPath)) {}

    const std::string& hostPath() const { return hostPath_; }
    std::size_t publications() const { return publications_; }

    // SREvaluatorListener
    void evaluatorDidSummarize(const SREvaluator& evaluator, const SRTrafficSummary& summary) override;

private:
    const std::string hostPath_;
    std::size_t publications_ = 0;
};
