/*
 * Logs each summary as one line; for a quiet logger, errors or drops alone still earn one.
 */
#include "sentrel/SRSummaryLogger.h"

#include "foundation/FNLog.h"

void SRSummaryLogger::evaluatorDidSummarize(const SREvaluator&, const SRTrafficSummary& summary)
{
    if (quiet_ && summary.receivedBytes == 0 && summary.sentBytes == 0 && summary.errors == 0 && summary.drops == 0)
        return;
    FNLog("sentrel: evaluated %@", summary.line());
}
