#include "services/HTMachStatusBarRequests.h"

#include "core/HTStatusBarishLogger.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAuditToken.h"
#include "ports/MPServerTable.h"
#include "services/HTDaemonHandler.h"
#include "services/HTMachServiceSupport.h"
#include "statusbar/HTStatusBarStateAggregator.h"

namespace {

void statusBarishLog(const std::string& line)
{
    HTStatusBarishLogger::sharedInstance()->logAtLevel(3, "HTStatusBarishLog", line);
}

// The bundle identifier of the token, else "unknown" (simulated processes have no other name).
std::string requesterName(const std::shared_ptr<GWAuditToken>& token)
{
    return HTMachCallerBundleIdentifier(token);
}

// Turns the indicator on for as long as the requesting process runs and asks for it, or gives
// that process's hold up. Several processes hold the same key apart.
int requestIndicator(MPServerCall& call, const std::string& key, void (HTStatusBarStateAggregator::*set)(bool), bool flag)
{
    const std::int32_t pid = call.token() ? call.token()->pid() : 0;
    const std::string name = requesterName(call.token());
    if (!flag) {
        statusBarishLog(FNFormat("HTDaemonRequest: removing %@ for pid: %i (%@)", key, pid, name));
        HTDaemonHandler::removeRequestForKeyForDaemonPid(key, pid);
        return kHTMachResultSuccess;
    }
    auto request = HTDaemonRequest::requestWithEnablerDisabler(
        [key, pid, name, set] {
            statusBarishLog(FNFormat("HTDaemonRequest: enabling %@ for pid: %i (%@)", key, pid, name));
            (*HTStatusBarStateAggregator::sharedInstance().*set)(true);
        },
        [key, pid, name, set] {
            statusBarishLog(FNFormat("HTDaemonRequest: disabling %@ for pid: %i (%@)", key, pid, name));
            (*HTStatusBarStateAggregator::sharedInstance().*set)(false);
        });
    statusBarishLog(FNFormat("HTDaemonRequest: adding %@ for pid: %i (%@)", key, pid, name));
    return HTDaemonHandler::addRequestForKeyForDaemonPid(request, key, pid) ? kHTMachResultSuccess : kHTMachResultFailure;
}

} // namespace

int _HTXXSetAllApplicationsShowProgress(MPServerCall& call)
{
    return requestIndicator(call, "ShowProgress-all", &HTStatusBarStateAggregator::setShowsActivityIndicatorEverywhere,
                            call.int32(0) != 0);
}

int _HTXXSetShowsSyncIndicator(MPServerCall& call)
{
    return requestIndicator(call, "ShowSyncIndicator", &HTStatusBarStateAggregator::setShowsSyncActivityIndicator, call.int32(0) != 0);
}

int _HTXXSetShowsOverridesForRecording(MPServerCall& call)
{
    return requestIndicator(call, "SetOverridesForRecording", &HTStatusBarStateAggregator::setShowsOverridesForRecording,
                            call.uint8(0) != 0);
}
