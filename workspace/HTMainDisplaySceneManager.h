#pragma once

#include "foundation/FNObject.h"

#include <memory>

class HTSideAppState;
class HTWorkspaceDefaults;

// The main display's scene manager, as far as the split screen needs it: it remembers the user's
// side-application state across transitions and runs, in the workspace defaults.
class HTMainDisplaySceneManager : public FNObject {
public:
    // Reads the remembered state from the defaults (the shell's own when none are given); a
    // stored value that is not a side-application state is logged and ignored.
    explicit HTMainDisplaySceneManager(std::shared_ptr<HTWorkspaceDefaults> defaults = nullptr);
    // The main display's manager, made on first use.
    static std::shared_ptr<HTMainDisplaySceneManager> sharedInstance();

    // The remembered state; one naming an application that cannot be shown in the side role
    // reads as the initial state.
    std::shared_ptr<HTSideAppState> sideAppState();
    // Keeps a copy and writes it to the defaults when it differs from the remembered one.
    void setSideAppState(const std::shared_ptr<HTSideAppState>& state);

private:
    std::shared_ptr<HTWorkspaceDefaults> defaults_;
    std::shared_ptr<HTSideAppState> sideAppState_;
};
