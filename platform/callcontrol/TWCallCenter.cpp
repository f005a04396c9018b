/*
 * Simulates the call service with a list of calls, a record of the commands given and
 * notifications queued on the main queue. Commands and the simulated service's status changes meet
 * in changeStatus, which updates the call and the list before it queues the announcement. New
 * calls enter the list already dialling or ringing and are announced directly. The other setters
 * change a call's details silently. The audio controller at the end keeps its own route list and
 * announces its replacement in the same deferred way.
 */
#include "callcontrol/TWCallCenter.h"

#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <algorithm>

// Counts from the first time the call became active, and time on hold is included: connected at
// uptime 100 and asked at 130, it gives 30.
double TWCall::callDuration() const
{
    return connectedAt_ ? FNClock::current().uptime() - *connectedAt_ : 0;
}

std::string TWCall::description() const
{
    return FNFormat("<TWCall %@ status=%d service=%d>", handle_, status_, service_);
}

std::shared_ptr<TWCallCenter> TWCallCenter::sharedInstance()
{
    static FNProcessWide<TWCallCenter> shared;
    return shared.get();
}

std::shared_ptr<TWCall> TWCallCenter::callWithStatus(int status) const
{
    auto found = std::find_if(calls_.begin(), calls_.end(), [status](const auto& call) { return call->status() == status; });
    return found == calls_.end() ? nullptr : *found;
}

bool TWCallCenter::anyCallIsEndpointOnCurrentDevice() const
{
    return std::any_of(calls_.begin(), calls_.end(), [](const auto& call) { return call->isEndpointOnCurrentDevice(); });
}

std::shared_ptr<TWCall> TWCallCenter::displayedCallFromCalls(const std::vector<std::shared_ptr<TWCall>>* calls) const
{
    const auto& among = calls ? *calls : calls_;
    // The status order decides before the list order, so a ringing call wins over an active one
    // that stands earlier in the list. Among calls of one status the first in the list is taken.
    // Null entries in a caller's list are passed over.
    for (int status : {TWCallStatusRinging, TWCallStatusSending, TWCallStatusActive, TWCallStatusHeld}) {
        auto found = std::find_if(among.begin(), among.end(), [status](const auto& call) { return call && call->status() == status; });
        if (found != among.end())
            return *found;
    }
    return nullptr;
}

void TWCallCenter::post(const char* name, const std::shared_ptr<TWCall>& call)
{
    // The name is copied and the call held by the block, because both are used after this method
    // has returned.
    FNQueue::main()->async([name = std::string(name), call] {
        FNNotificationCenter::defaultCenter()->postNotificationName(name, call);
    });
}

void TWCallCenter::postStatus(const std::shared_ptr<TWCall>& call)
{
    // The status is read now, not at delivery. A call that goes from 3 to 1 to 6 in one turn is
    // announced with each of the three, though the call itself already says 6 when the first
    // arrives.
    FNQueue::main()->async([call, status = call->status()] {
        FNNotificationCenter::defaultCenter()->postNotificationName(
            TWCallCenterCallStatusChangedNotification, call, FNValue::dictionary({{TWCallStatusKey, status}}));
    });
}

// A null call, or one no longer in the list, is ignored without an announcement, so a disconnected
// call cannot change status again. Setting the status a listed call already has is still
// announced.
void TWCallCenter::changeStatus(const std::shared_ptr<TWCall>& call, int status)
{
    if (!call || std::find(calls_.begin(), calls_.end(), call) == calls_.end())
        return;
    call->status_ = status;
    // Only the first activation sets the start time; coming back from hold must not restart the
    // duration.
    if (status == TWCallStatusActive && !call->connectedAt_)
        call->connectedAt_ = FNClock::current().uptime();
    if (status == TWCallStatusDisconnected)
        std::erase(calls_, call);
    postStatus(call);
}

void TWCallCenter::disconnectCall(const std::shared_ptr<TWCall>& call)
{
    // The command is recorded before any check, so one that has no effect still shows in the
    // record; a missing call is recorded with an empty handle.
    recorder_.record("disconnectCall", {FNValue(call ? call->handle() : std::string())});
    changeStatus(call, TWCallStatusDisconnected);
}

void TWCallCenter::resumeCall(const std::shared_ptr<TWCall>& call)
{
    recorder_.record("resumeCall", {FNValue(call ? call->handle() : std::string())});
    if (!call || call->status() != TWCallStatusHeld)
        return;
    // The active call is held first, so that two calls are not active at once. With A active and B
    // held, resuming B announces A with 2 and then B with 1.
    if (auto active = callWithStatus(TWCallStatusActive))
        changeStatus(active, TWCallStatusHeld);
    changeStatus(call, TWCallStatusActive);
}

void TWCallCenter::disconnectAllCalls()
{
    recorder_.record("disconnectAllCalls");
    // Walks a copy, because each disconnect erases the call from calls_ and would invalidate the
    // loop's iterators.
    for (const auto& call : std::vector(calls_))
        changeStatus(call, TWCallStatusDisconnected);
}

void TWCallCenter::disconnectCurrentCallAndActivateHeld()
{
    recorder_.record("disconnectCurrentCallAndActivateHeld");
    auto held = callWithStatus(TWCallStatusHeld);
    // Either call may be missing, as changeStatus ignores null: with no active call the held one
    // is just activated, and with no held call the active one is just ended.
    changeStatus(callWithStatus(TWCallStatusActive), TWCallStatusDisconnected);
    changeStatus(held, TWCallStatusActive);
}

void TWCallCenter::answerCall(const std::shared_ptr<TWCall>& call)
{
    recorder_.record("answerCall", {FNValue(call ? call->handle() : std::string())});
    if (!call || call->status() != TWCallStatusRinging)
        return;
    // As in resumeCall, the active call gives way before the ringing one becomes active.
    if (auto active = callWithStatus(TWCallStatusActive))
        changeStatus(active, TWCallStatusHeld);
    changeStatus(call, TWCallStatusActive);
}

std::shared_ptr<TWCall> TWCallCenter::dialCall(const std::string& handle, int service)
{
    auto call = std::make_shared<TWCall>(handle, service, TWCallStatusSending);
    // The call joins the list before its status is posted, so an observer can find it there. It
    // has no start time until it becomes active.
    calls_.push_back(call);
    postStatus(call);
    return call;
}

std::shared_ptr<TWCall> TWCallCenter::receiveCall(const std::string& handle, int service)
{
    auto call = std::make_shared<TWCall>(handle, service, TWCallStatusRinging);
    calls_.push_back(call);
    postStatus(call);
    return call;
}

void TWCallCenter::setCallStatus(const std::shared_ptr<TWCall>& call, int status)
{
    changeStatus(call, status);
}

void TWCallCenter::setCallConferenced(const std::shared_ptr<TWCall>& call, bool conferenced)
{
    if (call)
        call->conferenced_ = conferenced;
}

void TWCallCenter::setCallDisplayName(const std::shared_ptr<TWCall>& call, std::string name)
{
    if (call)
        call->displayName_ = std::move(name);
}

void TWCallCenter::setCallEmergency(const std::shared_ptr<TWCall>& call, bool emergency)
{
    if (call)
        call->emergency_ = emergency;
}

void TWCallCenter::setCallEndpointOnCurrentDevice(const std::shared_ptr<TWCall>& call, bool onCurrentDevice)
{
    if (call)
        call->endpointOnCurrentDevice_ = onCurrentDevice;
}

void TWCallCenter::setCallAudio(const std::shared_ptr<TWCall>& call, std::optional<std::string> category,
                                std::optional<std::string> mode)
{
    if (!call)
        return;
    call->audioCategory_ = std::move(category);
    call->audioMode_ = std::move(mode);
}

void TWCallCenter::repostCallStatus(const std::shared_ptr<TWCall>& call)
{
    postStatus(call);
}

void TWCallCenter::simulateControlFailure()
{
    post(TWCallCenterControlFailureNotification);
}

void TWCallCenter::simulateRestart()
{
    post(TWCallCenterRestartNotification);
}

void TWCallCenter::simulateModelStateChanged()
{
    post(TWCallCenterModelStateChangedNotification);
}

void TWCallCenter::restoreCall(const std::shared_ptr<TWCall>& call)
{
    // A call already in the list is not added a second time.
    if (call && std::find(calls_.begin(), calls_.end(), call) == calls_.end())
        calls_.push_back(call);
}

std::shared_ptr<TWAudioSystemController> TWAudioSystemController::sharedAudioSystemController()
{
    static FNProcessWide<TWAudioSystemController> shared;
    return shared.get();
}

// The category and mode are ignored: the same routes are offered for every call.
std::vector<FNValue> TWAudioSystemController::pickableRoutesForCategoryAndMode(const std::optional<std::string>&,
                                                                               const std::optional<std::string>&) const
{
    return routes_;
}

void TWAudioSystemController::setPickableRoutes(const std::vector<std::string>& names, const std::string& picked)
{
    routes_.clear();
    for (const auto& name : names) {
        // Picked is decided by comparing names: for the names A and B with B picked, A gets false
        // and B true. A picked name that is not among them leaves no route picked.
        routes_.emplace_back(FNValue::Dictionary{{AQController_RouteDescriptionKey_AQAudioRouteName, FNValue(name)},
                                              {AQController_RouteDescriptionKey_RouteCurrentlyPicked, FNValue(name == picked)}});
    }
    FNQueue::main()->async([] {
        FNNotificationCenter::defaultCenter()->postNotificationName(TWAudioSystemAudioPickableRoutesChanged);
    });
}
