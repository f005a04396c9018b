#pragma once

#include "toolkit/PWPopoverController.h"

#include <memory>

class MYRoutingViewController;

// The route list in a popover, for tablets: type 2 lists audio and video routes, with mirroring
// included when asked.
class MYAudioVideoRoutingPopoverController : public PWPopoverController {
public:
    MYAudioVideoRoutingPopoverController(int type, bool includeMirroring);
    int type() const { return type_; }
    bool includeMirroring() const { return includeMirroring_; }
    std::shared_ptr<MYRoutingViewController> routingViewController() const;

private:
    const int type_;
    const bool includeMirroring_;
};
