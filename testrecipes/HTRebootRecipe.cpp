#include "testrecipes/HTRebootRecipe.h"

#include "core/Hearth.h"

void HTRebootRecipe::handleVolumeIncrease()
{
    if (auto shell = Hearth::sharedApplicationIfExists())
        shell->reboot(true);
}

void HTRebootRecipe::handleVolumeDecrease()
{
    if (auto shell = Hearth::sharedApplicationIfExists())
        shell->reboot();
}
