#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

// Tells other processes of shell events (dimmed, undimmed, unlocked, carry-over suggestions) by
// system-wide notifications, and keeps the system-wide states; also keeps observer tokens per
// event name. Posting and states go to a global queue. Main thread.
class HTEventObserverRegistry : public FNObject {
public:
    static std::shared_ptr<HTEventObserverRegistry> sharedInstance();

    void postEventToInterestedObservers(const std::string& event);
    void setValueForState(bool value, const std::string& state);
    void addObserverWithTokenForEvent(std::uint64_t token, const std::string& event);
    void removeObserverWithTokenForEvent(std::uint64_t token, const std::string& event);
    // Action 1 adds the token for the dictionary's event name; any other removes it.
    void handleEventTokenAction(const FNValue& event, std::uint64_t token, int action);

    // The tokens kept for an event (only their low 32 bits count).
    std::set<std::uint32_t> observersForEvent(const std::string& event) const;

private:
    std::map<std::string, std::set<std::uint32_t>> observers_;
    mutable std::mutex stateTokensMutex_;
    std::map<std::string, int> stateTokens_;
};
