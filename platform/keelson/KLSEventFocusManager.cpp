/*
 * Keeps, in memory, which target gets the events that a source would otherwise receive. Deferrals
 * are stored by the source's description and then by priority, with a second map giving the
 * display of each source. Lookups by source or by display both end in _topTargetLocked, which
 * picks the highest priority. One mutex guards all of the manager's fields.
 */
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
    // Also serves as the map key for a source, so two objects with equal fields, such as
    // "shell:42:main:7", share their deferrals.
    return FNFormat("%@:%d:%@:%u", clientID_, static_cast<int>(pid_), displayUUID_, static_cast<unsigned>(contextID_));
}

void KLSEventFocusManager::deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(
    const std::shared_ptr<KLSEventFocusDeferralProperties>& source,
    const std::shared_ptr<KLSEventFocusDeferralProperties>& target, int priority)
{
    // A call without a source returns before it is recorded.
    if (!source)
        return;
    KLSServerSimulation::recordingCall("KLSEventFocusDeferEvents",
                                       {source->description(), target ? target->description() : std::string(), priority});
    std::lock_guard lock(mutex_);
    const std::string key = source->description();
    if (target) {
        // A second target at the same priority replaces the first.
        deferrals_[key][priority] = target;
        deferralDisplays_[key] = source->displayUUID();
        return;
    }
    auto found = deferrals_.find(key);
    if (found == deferrals_.end())
        return;
    found->second.erase(priority);
    // Both maps drop the source together; otherwise a keyboard lookup could stop at a source with
    // no target left.
    if (found->second.empty()) {
        deferrals_.erase(found);
        deferralDisplays_.erase(key);
    }
}

// The caller must already hold mutex_, which is not recursive, so locking here would deadlock.
std::shared_ptr<KLSEventFocusDeferralProperties> KLSEventFocusManager::_topTargetLocked(const std::string& source) const
{
    auto found = deferrals_.find(source);
    if (found == deferrals_.end() || found->second.empty())
        return nullptr;
    // The map sorts priorities upwards, so the last entry wins: with 0 and 10 held it is 10, and
    // once 10 is erased it is 0.
    return found->second.rbegin()->second;
}

std::shared_ptr<KLSEventFocusDeferralProperties> KLSEventFocusManager::keyboardFocusTargetForDisplay(const std::string& displayUUID) const
{
    std::lock_guard lock(mutex_);
    // Sources are tried in the order of their descriptions and the first match answers. A source
    // with no display matches any request, and an empty request also matches "main".
    for (const auto& [source, display] : deferralDisplays_)
        if (display.empty() || display == displayUUID || (displayUUID.empty() && display == "main"))
            return _topTargetLocked(source);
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
    return _topTargetLocked(source.description());
}
