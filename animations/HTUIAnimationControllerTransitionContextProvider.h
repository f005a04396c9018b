#pragma once

#include <memory>
#include <vector>

class HTWorkspaceApplication;

// What an animation controller animates: the applications coming to the front and those going
// away. Adopted by the workspace transition request.
class HTUIAnimationControllerTransitionContextProvider {
public:
    virtual ~HTUIAnimationControllerTransitionContextProvider() = default;

    virtual std::vector<std::shared_ptr<HTWorkspaceApplication>> activatingApps() const = 0;
    virtual std::vector<std::shared_ptr<HTWorkspaceApplication>> deactivatingApps() const = 0;
};
