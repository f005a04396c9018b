/*
 * Answers two search switches out of the settings tree that the prototype controller holds. Each
 * function keeps its own fact, so asking for one does not read the other, and both reach the
 * settings through one helper.
 */
#include "core/HTLumenFeatureSwitches.h"

#include "foundation/FNProcessState.h"
#include "settings/HTLumenSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"

namespace {

std::shared_ptr<HTLumenSettings> lumenSettings()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->lumenSettings();
}

} // namespace

bool HTLumenOnMinusPageEnabled()
{
    static FNProcessFact<bool> enabled([] { return lumenSettings()->enableLumenOnMinusPage(); });
    return enabled.get();
}

bool HTLumenHomeScreenGestureEnabled()
{
    static FNProcessFact<bool> enabled([] { return lumenSettings()->enableLumenHomeScreenGesture(); });
    return enabled.get();
}
