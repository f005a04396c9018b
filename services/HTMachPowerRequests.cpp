#include "services/HTMachPowerRequests.h"

#include "device/HTBatteryUsage.h"
#include "device/HTEventRoutingHelpers.h"
#include "device/HTPowerNotifications.h"
#include "ports/MPServerTable.h"
#include "services/HTMachServiceSupport.h"

namespace {

// A record for the reply: no bytes for none.
int powerRequestReplyWithRecord(MPServerCall& call, const FNValue& record)
{
    FNData bytes;
    const int result = HTSerializePropertyListForReply(record.isNull() ? std::nullopt : std::optional<FNValue>(record), bytes);
    call.setBytes(0, std::move(bytes));
    return result;
}

} // namespace

int _HTXXGetBacklightFactor(MPServerCall& call)
{
    call.setFloat(0, HTGetRequestedBacklightFactor());
    return kHTMachResultSuccess;
}

int _HTXXGetBatteryUsageTimeString(MPServerCall& call)
{
    // No usage yet is a failure; a text that does not fit the reply is the invalid-argument answer.
    auto text = HTCopyFormattedBatteryUsageTime();
    if (!text)
        return kHTMachResultFailure;
    return call.setString(0, *text) ? kHTMachResultSuccess : kHTMachResultInvalidArgument;
}

int _HTXXCopySleepWakeHistory(MPServerCall& call)
{
    return powerRequestReplyWithRecord(call, HTWorkspaceCopySleepWakeHistory());
}

int _HTXXCopyScheduledPowerEvents(MPServerCall& call)
{
    return powerRequestReplyWithRecord(call, HTWorkspaceCopyScheduledPowerEvents());
}

int _HTXXGetBatteryUsageTimes(MPServerCall& call)
{
    call.setFloat(0, float(HTGetBatteryUsageTime()));
    call.setFloat(1, float(HTGetStandbyTime()));
    call.setUInt8(2, HTHasBatteryUsageData());
    call.setUInt8(3, HTHasChargedPartially());
    return kHTMachResultSuccess;
}
