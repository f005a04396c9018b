#pragma once

#include "toolkit/PWViewController.h"

// The root view controller of the window that holds the dock while the home screen turns under
// it: it keeps the dock in the orientation it had and never turns itself.
class HTRootFolderDockAnimationViewController : public PWViewController {
public:
    explicit HTRootFolderDockAnimationViewController(std::int32_t forcedInterfaceOrientation)
        : forcedInterfaceOrientation_(forcedInterfaceOrientation)
    {
    }

    std::int32_t forcedInterfaceOrientation() const { return forcedInterfaceOrientation_; }
    bool shouldAutorotate() const override { return false; }
    PWInterfaceOrientationMask supportedInterfaceOrientations() const override
    {
        return PWInterfaceOrientationMask(1u << forcedInterfaceOrientation_);
    }

private:
    std::int32_t forcedInterfaceOrientation_;
};
