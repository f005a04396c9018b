/*
 * Each summary becomes a complete new text for the published file, so nothing carries over from
 * the one before.
 */
#include "sentrel/SRAnalyticsPortal.h"

#include "foundation/FNDate.h"
#include "foundation/FNFormat.h"
#include "sentrel/SREvaluator.h"
#include "sentrel/SRPublishedFile.h"

void SRAnalyticsPortal::evaluatorDidSummarize(const SREvaluator& evaluator, const SRTrafficSummary& summary)
{
    const std::string contents = FNFormat("sentrel analytics portal 1\nupdated %@\nevaluations %zu\nlast %@\n",
                                          FNDate::now().iso8601String(), evaluator.evaluations(), summary.line());
    // A failed write leaves the count as it was.
    if (SRPublishedFile::write(hostPath_, contents))
        publications_ += 1;
}
