#pragma once

#include "toolkit/PWPresentationController.h"

// The stage of what clients present inside the bulletin window: over the whole window, leaving
// the presenter's view in place and taking touches during transitions, with an empty container
// that lets touches through to the screen below.
class HTBulletinWindowPresentationController : public PWPresentationController {
public:
    HTBulletinWindowPresentationController(const std::shared_ptr<PWViewController>& presented,
                                           const std::shared_ptr<PWViewController>& presenting);

    // PWPresentationController
    bool shouldPresentInFullscreen() const override { return true; }
    bool shouldRemovePresentersView() const override { return false; }
    bool _shouldDisableInteractionDuringTransitions() const override { return false; }
    FNRect _frameForTransitionViewInPresentationSuperview(const std::shared_ptr<PWView>& superview) override;
};
