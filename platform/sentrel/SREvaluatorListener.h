#pragma once

#include "sentrel/SRTrafficSummary.h"

class SREvaluator;

// Takes each summary the evaluator makes; the evaluator holds its listeners weakly.
class SREvaluatorListener {
public:
    virtual ~SREvaluatorListener() = default;
    virtual void evaluatorDidSummarize(const SREvaluator& evaluator, const SRTrafficSummary& summary) = 0;
};
