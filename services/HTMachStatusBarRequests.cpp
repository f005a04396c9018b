#include "services/HTMachStatusBarRequests.h"

#include "applications/HTApplication.h"
#include "core/HTCommon.h"
#include "core/HTStatusBarishLogger.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAuditToken.h"
#include "ports/MPServerTable.h"
#include "services/HTDaemonHandler.h"
#include "services/HTMachServiceSupport.h"
#include "statusbar/HTStatusBarStateAggregator.h"
#include "workspace/HTWorkspaceActivation.h"

#include <functional>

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
int requestIndicator(MPServerCall& call, const std::string& key, std::function<void(bool)> set, bool flag)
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
            set(true);
        },
        [key, pid, name, set] {
            statusBarishLog(FNFormat("HTDaemonRequest: disabling %@ for pid: %i (%@)", key, pid, name));
            set(false);
        });
    statusBarishLog(FNFormat("HTDaemonRequest: adding %@ for pid: %i (%@)", key, pid, name));
    return HTDaemonHandler::addRequestForKeyForDaemonPid(request, key, pid) ? kHTMachResultSuccess : kHTMachResultFailure;
}

// One of the aggregator's counted indicators.
std::function<void(bool)> aggregatorIndicator(void (HTStatusBarStateAggregator::*set)(bool))
{
    return [set](bool flag) { (*HTStatusBarStateAggregator::sharedInstance().*set)(flag); };
}

} // namespace

int _HTXXSetShowsProgress(MPServerCall& call)
{
    // Held by the application itself, not tied to the life of its process's request.
    if (auto caller = HTApplicationForAuditToken(call.token()))
        caller->setShowsProgress(call.int32(0) != 0);
    return kHTMachResultSuccess;
}

int _HTXXSetApplicationShowsProgress(MPServerCall& call)
{
    auto identifier = call.string(0);
    auto application = identifier ? HTWorkspaceApplicationForIdentifier(*identifier) : nullptr;
    if (!application)
        return kHTMachResultFailure;
    std::weak_ptr<HTApplication> weakApplication = application;
    return requestIndicator(
        call, FNFormat("ShowProgress-%@", *identifier),
        [weakApplication](bool flag) {
            if (auto held = weakApplication.lock())
                held->setShowsProgress(flag);
        },
        call.int32(1) != 0);
}

int _HTXXSetAllApplicationsShowProgress(MPServerCall& call)
{
    return requestIndicator(call, "ShowProgress-all", aggregatorIndicator(&HTStatusBarStateAggregator::setShowsActivityIndicatorEverywhere),
                            call.int32(0) != 0);
}

int _HTXXSetShowsSyncIndicator(MPServerCall& call)
{
    return requestIndicator(call, "ShowSyncIndicator", aggregatorIndicator(&HTStatusBarStateAggregator::setShowsSyncActivityIndicator),
                            call.int32(0) != 0);
}

int _HTXXSetShowsOverridesForRecording(MPServerCall& call)
{
    return requestIndicator(call, "SetOverridesForRecording", aggregatorIndicator(&HTStatusBarStateAggregator::setShowsOverridesForRecording),
                            call.uint8(0) != 0);
}
