/*
 * Adds one step to the commit of an application transition: just before the base class commits, it
 * reports the new orientation and its duration to the shell.
 */
#include "workspace/HTRotateScenesWorkspaceTransaction.h"

#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

void HTRotateScenesWorkspaceTransaction::synchronizedTransactionReadyToCommit(const std::shared_ptr<GWTransaction>& transaction)
{
    // Zero means the context names no orientation, and the shell is then told nothing.
    const int orientation = _transitionContext().interfaceOrientation();
    if (orientation)
        if (auto hearth = Hearth::sharedApplicationIfExists()) {
            auto backlight = HTBacklightController::sharedInstanceIfExists();
            const bool screenOn = backlight && backlight->screenIsOn();
            // A missing backlight controller counts as screen off, giving duration 0.
            hearth->noteInterfaceOrientationChangedDuration(orientation, screenOn ? hearth->windowRotationDuration() : 0);
        }
    HTAppToAppWorkspaceTransaction::synchronizedTransactionReadyToCommit(transaction);
}
