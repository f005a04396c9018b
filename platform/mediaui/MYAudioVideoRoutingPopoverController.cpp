/*
 * Makes the route list with mirroring already settled and gives it to a popover as its content.
 */
#include "mediaui/MYAudioVideoRoutingPopoverController.h"

#include "mediaui/MYRoutingViewController.h"

namespace {

std::shared_ptr<MYRoutingViewController> makeList(int type, bool includeMirroring)
{
    auto list = MYRoutingViewController::make(type);
    // Set before the view loads, because the setter does not rebuild rows already made.
    list->setAllowMirroring(includeMirroring);
    return list;
}

} // namespace

MYAudioVideoRoutingPopoverController::MYAudioVideoRoutingPopoverController(int type, bool includeMirroring)
    : PWPopoverController(makeList(type, includeMirroring)), type_(type), includeMirroring_(includeMirroring)
{
}

std::shared_ptr<MYRoutingViewController> MYAudioVideoRoutingPopoverController::routingViewController() const
{
    // Unchecked cast: it relies on the content still being the list made in the constructor.
    return std::static_pointer_cast<MYRoutingViewController>(contentViewController());
}
