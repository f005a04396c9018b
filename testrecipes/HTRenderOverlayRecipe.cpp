#include "testrecipes/HTRenderOverlayRecipe.h"

#include "core/Hearth.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "stagehand/SHSystemService.h"

void HTRenderOverlayRecipe::_presentOverlayAndRelaunch(const std::string& name)
{
    auto descriptor = std::make_shared<KLSDisplayRenderOverlayDescriptor>(name, "main");
    if (auto shell = Hearth::sharedApplicationIfExists())
        descriptor->setInterfaceOrientation(shell->activeInterfaceOrientation());
    auto overlay = std::make_shared<KLSDisplayRenderOverlay>(descriptor);
    overlay->present();
    overlay->freeze();
    SHSystemService::sharedInstance()->prepareForExitAndRelaunch(true);
}
