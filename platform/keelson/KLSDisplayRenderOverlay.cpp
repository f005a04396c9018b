#include "keelson/KLSDisplayRenderOverlay.h"

#include "groundwork/GWDescriptionBuilder.h"
#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSServerSimulation.h"

KLSDisplayRenderOverlay::KLSDisplayRenderOverlay(std::string name, std::string displayIdentifier)
    : name_(std::move(name)), displayIdentifier_(std::move(displayIdentifier))
{
}

KLSDisplayRenderOverlay::KLSDisplayRenderOverlay(std::shared_ptr<KLSDisplayRenderOverlayDescriptor> descriptor)
    : name_(descriptor->name()), displayIdentifier_(descriptor->displayIdentifier()), descriptor_(std::move(descriptor))
{
}

void KLSDisplayRenderOverlay::present()
{
    KLSServerSimulation::recordingCall("KLSDisplayRenderOverlay::present", {name_, displayIdentifier_})
        ->display()
        ->presentOverlay(std::static_pointer_cast<KLSDisplayRenderOverlay>(shared_from_this()));
}

std::shared_ptr<KLSDisplayRenderOverlay>
KLSDisplayRenderOverlay::existingOverlayForDisplay(const std::string& displayIdentifier)
{
    return KLSServerSimulation::recordingCall("KLSDisplayRenderOverlay::existingOverlayForDisplay", {displayIdentifier})
        ->display()
        ->existingOverlayForDisplay(displayIdentifier);
}

void KLSDisplayRenderOverlay::dismissAllOverlays()
{
    KLSServerSimulation::recordingCall("KLSDisplayRenderOverlay::dismissAllOverlays")->display()->dismissAllOverlays();
}

void KLSDisplayRenderOverlay::dismiss()
{
    KLSServerSimulation::recordingCall("KLSDisplayRenderOverlay::dismiss", {name_, displayIdentifier_})
        ->display()
        ->dismissOverlay(*this, 0);
}

void KLSDisplayRenderOverlay::dismissWithAnimation(double duration)
{
    KLSServerSimulation::recordingCall("KLSDisplayRenderOverlay::dismissWithAnimation",
                                       {name_, displayIdentifier_, duration})
        ->display()
        ->dismissOverlay(*this, duration);
}

std::string KLSDisplayRenderOverlay::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(name_, "name");
    builder->appendString(displayIdentifier_, "display");
    builder->appendBoolIfYes(isDismissed(), "dismissed");
    return builder->build();
}

bool KLSDisplayRenderOverlay::markDismissed(double duration)
{
    if (dismissed_.exchange(true))
        return false;
    dismissalDuration_.store(duration);
    return true;
}
