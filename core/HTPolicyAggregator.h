#pragma once

#include "foundation/FNObject.h"

#include <memory>

class HTUserSessionController;
class HTWorkspaceApplication;
class HTWorkspaceTransitionRequest;
class SHSDisplay;

// The capability policy of one display: whether the workspace may run a transition request now.
// Nothing of its own is kept beyond the display; every answer comes from the live state of the
// user sessions.
class HTPolicyAggregator : public FNObject {
public:
    explicit HTPolicyAggregator(std::shared_ptr<SHSDisplay> display);

    const std::shared_ptr<SHSDisplay>& display() const { return display_; }

    // Every request outside the login session; in it only a background launch of an application
    // the login window allows, or a request that activates an alert.
    bool allowsTransitionRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request);
    bool _isWhitelistedApplicationAllowedToLaunchInLoginWindow(const std::shared_ptr<HTWorkspaceApplication>& entity) const;

    // Taken from the application object on first use.
    std::shared_ptr<HTUserSessionController> _userSessionController();
    void _setUserSessionController(std::shared_ptr<HTUserSessionController> controller);

private:
    const std::shared_ptr<SHSDisplay> display_;
    std::shared_ptr<HTUserSessionController> lazyUserSessionController_;
};
