#pragma once

#include "foundation/FNObject.h"
#include "sentrel/SREvaluatorListener.h"

// Writes the evaluator's summary of each interval as one line of the framework's log.
class SRSummaryLogger : public FNObject, public SREvaluatorListener {
public:
    // A quiet logger leaves out intervals in which nothing moved.
    explicit SRSummaryLogger(bool quiet) : quiet_(quiet) {}

    bool isQuiet() const { return quiet_; }

    // SREvaluatorListener
    void evaluatorDidSummarize(const SREvaluator& evaluator, const SRTrafficSummary& summary) override;

private:
    const bool quiet_;
};
