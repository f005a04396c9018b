#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Decides which of the views asking to show a scene live gets its layers: each requester
// registers under a name with a priority, and the one with the highest priority hosts (the
// latest registered among equals). Each change of host is recorded. Main thread only.
class PWView;

class SHSceneContextHostManager : public FNObject {
public:
    // Registering again changes the requester's priority and counts as its latest registration.
    void enableHostingForRequesterPriority(const std::string& requester, std::int64_t priority);
    // Unknown requesters are ignored.
    void disableHostingForRequester(const std::string& requester);

    // None while nobody asks.
    std::optional<std::string> hostingRequester() const;
    bool isHostingForRequester(const std::string& requester) const { return hostingRequester() == requester; }
    // The requesters, in the order they would host.
    std::vector<std::string> requesters() const;
    // The view that shows the scene live for a registered requester (the same one each time);
    // nil for a requester that is not registered. Only the hosting requester's view holds the
    // layers; the others stay empty.
    std::shared_ptr<PWView> hostViewForRequesterAppearanceStyle(const std::string& requester, int appearanceStyle);
    // Hides or shows one of the scene's contexts (the status bar's, say) in that requester's view.
    void setContextIdHiddenForRequester(std::uint32_t contextID, bool hidden, const std::string& requester);
    bool isContextIdHiddenForRequester(std::uint32_t contextID, const std::string& requester) const;

    // One line per change of host: "host <requester>" or "host none".
    const std::vector<std::string>& recordForTesting() const { return record_; }

    std::string description() const override;

private:
    struct Registration {
        std::string requester;
        std::int64_t priority;
    };

    void recordHostChange(const std::optional<std::string>& previous);

    std::vector<Registration> registrations_; // in the order they would host
    std::vector<std::string> record_;
    std::map<std::string, std::shared_ptr<PWView>> hostViews_;
    std::map<std::string, std::vector<std::uint32_t>> hiddenContexts_;
};
