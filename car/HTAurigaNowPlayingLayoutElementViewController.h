#pragma once

#include "layout/HTLayoutElementViewController.h"

// The layout element of the car's now-playing screen: it publishes the display-layout element
// that tells other processes which application's now playing fills the car display.
class HTAurigaNowPlayingLayoutElementViewController : public HTLayoutElementViewController {
public:
    using HTLayoutElementViewController::HTLayoutElementViewController;

    // Makes the class known to the scene layouts under its name, once.
    static void registerViewControllerClass();

    // The entity must be a now-playing entity (a programming error otherwise).
    void configureWithEntityForElementLayoutState(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                  const std::shared_ptr<HTLayoutElement>& element,
                                                  const std::shared_ptr<HTLayoutState>& layoutState) override;
};
