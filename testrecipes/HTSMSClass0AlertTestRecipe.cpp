#include "testrecipes/HTSMSClass0AlertTestRecipe.h"

#include "foundation/FNFormat.h"
#include "telephony/HTSMSClass0Alert.h"
#include "workspace/HTWorkspaceAlerts.h"

void HTSMSClass0AlertTestRecipe::handleVolumeIncrease()
{
    ++count_;
    HTSMSClass0Alert::alertWithStringAddress(FNFormat("This is a test of the Class 0 SMS alert - count=%i", count_), "Test Address");
}

void HTSMSClass0AlertTestRecipe::handleVolumeDecrease()
{
    auto active = HTWorkspaceActiveAlert();
    if (active && active->isKindOf<HTSMSClass0Alert>())
        HTWorkspaceDeactivateAlert(active);
}
