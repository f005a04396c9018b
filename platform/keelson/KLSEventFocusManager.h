#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One end of a deferral of a display's events: the client (bundle identifier), its process, the
// display and the drawing context that gets them.
class KLSEventFocusDeferralProperties : public FNObject {
public:
    KLSEventFocusDeferralProperties(std::string clientID, std::int32_t pid, std::string displayUUID, std::uint32_t contextID)
        : clientID_(std::move(clientID)), pid_(pid), displayUUID_(std::move(displayUUID)), contextID_(contextID)
    {
    }
    static std::shared_ptr<KLSEventFocusDeferralProperties>
    propertiesWithClientIDPidDisplayUUIDContextID(std::string clientID, std::int32_t pid, std::string displayUUID,
                                                  std::uint32_t contextID)
    {
        return std::make_shared<KLSEventFocusDeferralProperties>(std::move(clientID), pid, std::move(displayUUID), contextID);
    }
    const std::string& clientID() const { return clientID_; }
    std::int32_t pid() const { return pid_; }
    const std::string& displayUUID() const { return displayUUID_; }
    std::uint32_t contextID() const { return contextID_; }
    // The same end: the same client, process, display and context.
    bool operator==(const KLSEventFocusDeferralProperties& other) const
    {
        return clientID_ == other.clientID_ && pid_ == other.pid_ && displayUUID_ == other.displayUUID_ &&
               contextID_ == other.contextID_;
    }
    // "client:pid:display:context".
    std::string description() const override;

private:
    std::string clientID_;
    std::int32_t pid_;
    std::string displayUUID_;
    std::uint32_t contextID_;
};

// Which process receives the hardware events of the main display: the shell keeps them while
// it shows something over the applications.
// Every call is recorded by the simulated server.
class KLSEventFocusManager : public FNObject {
public:
    static std::shared_ptr<KLSEventFocusManager> sharedInstance();
    void setSystemAppControlsFocusOnMainDisplay(bool controls);
    bool systemAppControlsFocusOnMainDisplay() const;
    // From now on the events the source would get go to the target; no target ends the
    // source's deferral at that priority. Of one source's deferrals the highest priority wins, so
    // one that ends gives the events back to a lower one still held. Recorded as
    // "KLSEventFocusDeferEvents" with both descriptions (an empty text for no target) and the priority.
    void deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(
        const std::shared_ptr<KLSEventFocusDeferralProperties>& source,
        const std::shared_ptr<KLSEventFocusDeferralProperties>& target, int priority);
    // At priority 0.
    void deferEventsForClientWithPropertiesToClientWithProperties(
        const std::shared_ptr<KLSEventFocusDeferralProperties>& source,
        const std::shared_ptr<KLSEventFocusDeferralProperties>& target)
    {
        deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(source, target, 0);
    }
    // The target the source's events on its display go to (its highest-priority deferral), or nullptr.
    std::shared_ptr<KLSEventFocusDeferralProperties>
    deferralTargetForSource(const KLSEventFocusDeferralProperties& source) const;
    // The target of the keyboard events on the display (an empty identifier stands for any
    // display, the main one included); nullptr while nobody defers them.
    std::shared_ptr<KLSEventFocusDeferralProperties> keyboardFocusTargetForDisplay(const std::string& displayUUID) const;
    // A keyboard event that went to a deferral's target rather than its source: recorded as
    // "<clientID>:<pid> <usage> <down|up>".
    void noteKeyboardEventDeliveredToTarget(const KLSEventFocusDeferralProperties& target, int usage, bool down);
    std::vector<std::string> deliveredKeyboardEvents() const;

private:
    std::shared_ptr<KLSEventFocusDeferralProperties> _topTargetLocked(const std::string& source) const;

    mutable std::mutex mutex_;
    bool systemAppControlsFocus_ = false;
    // By source description, then priority.
    std::map<std::string, std::map<int, std::shared_ptr<KLSEventFocusDeferralProperties>>> deferrals_;
    std::map<std::string, std::string> deferralDisplays_;
    std::vector<std::string> deliveredKeyboardEvents_;
};
