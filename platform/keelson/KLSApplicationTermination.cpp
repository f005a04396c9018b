#include "keelson/KLSApplicationTermination.h"

#include "foundation/FNValue.h"
#include "keelson/KLSServerSimulation.h"

#include <mutex>

namespace {

std::mutex terminatorMutex;
KLSApplicationGroupTerminator& terminator()
{
    static KLSApplicationGroupTerminator installed;
    return installed;
}

} // namespace

void KLSTerminateApplicationGroupForReasonAndReportWithDescription(int group, int reason, bool report,
                                                                    const std::string& description)
{
    KLSServerSimulation::recordingCall("KLSTerminateApplicationGroupForReasonAndReportWithDescription",
                                       {FNValue(group), FNValue(reason), FNValue(report), FNValue(description)});
    KLSApplicationGroupTerminator handler;
    {
        std::lock_guard lock(terminatorMutex);
        handler = terminator();
    }
    if (handler)
        handler(group, reason, report, description);
}

void KLSSetApplicationGroupTerminatorIfUnset(KLSApplicationGroupTerminator handler)
{
    std::lock_guard lock(terminatorMutex);
    if (!terminator())
        terminator() = std::move(handler);
}
