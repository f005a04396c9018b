#include "keelson/KLSEventFocusManager.h"

#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "keelson/KLSServerSimulation.h"

std::shared_ptr<KLSEventFocusManager> KLSEventFocusManager::sharedInstance()
{
    static FNProcessWide<KLSEventFocusManager> manager;
    return manager.get();
}

void KLSEventFocusManager::setSystemAppControlsFocusOnMainDisplay(bool controls)
{
    KLSServerSimulation::recordingCall("KLSEventFocusSetSystemAppControlsFocusOnMainDisplay", {controls});
    std::lock_guard lock(mutex_);
    systemAppControlsFocus_ = controls;
}

bool KLSEventFocusManager::systemAppControlsFocusOnMainDisplay() const
{
    std::lock_guard lock(mutex_);
    return systemAppControlsFocus_;
}

std::string KLSEventFocusDeferralProperties::description() const
{
    return FNFormat("%@:%d:%@:%u", clientID_, static_cast<int>(pid_), displayUUID_, static_cast<unsigned>(contextID_));
}

void KLSEventFocusManager::deferEventsForClientWithPropertiesToClientWithProperties(
    const std::shared_ptr<KLSEventFocusDeferralProperties>& source,
    const std::shared_ptr<KLSEventFocusDeferralProperties>& target)
{
    if (!source)
        return;
    KLSServerSimulation::recordingCall("KLSEventFocusDeferEvents",
                                       {source->description(), target ? target->description() : std::string()});
    std::lock_guard lock(mutex_);
    if (target) {
        deferrals_[source->description()] = target;
        deferralDisplays_[source->description()] = source->displayUUID();
    } else {
        deferrals_.erase(source->description());
        deferralDisplays_.erase(source->description());
    }
}

std::shared_ptr<KLSEventFocusDeferralProperties> KLSEventFocusManager::keyboardFocusTargetForDisplay(const std::string& displayUUID) const
{
    std::lock_guard lock(mutex_);
    for (const auto& [source, display] : deferralDisplays_)
        if (display.empty() || display == displayUUID || (displayUUID.empty() && display == "main"))
            return deferrals_.at(source);
    return nullptr;
}

void KLSEventFocusManager::noteKeyboardEventDeliveredToTarget(const KLSEventFocusDeferralProperties& target, int usage, bool down)
{
    std::lock_guard lock(mutex_);
    deliveredKeyboardEvents_.push_back(
        FNFormat("%@:%d %d %@", target.clientID(), static_cast<int>(target.pid()), usage, down ? "down" : "up"));
}

std::vector<std::string> KLSEventFocusManager::deliveredKeyboardEvents() const
{
    std::lock_guard lock(mutex_);
    return deliveredKeyboardEvents_;
}

std::shared_ptr<KLSEventFocusDeferralProperties>
KLSEventFocusManager::deferralTargetForSource(const KLSEventFocusDeferralProperties& source) const
{
    std::lock_guard lock(mutex_);
    auto found = deferrals_.find(source.description());
    return found == deferrals_.end() ? nullptr : found->second;
}
