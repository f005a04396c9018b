#include "core/Hearth.h"

#include "core/HTDefaults.h"
#include "core/HTSetupManager.h"
#include "foundation/FNClassRegistry.h"
#include "foundation/FNLog.h"
#include "groundwork/GWCommon.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthservices/HTSRelaunchAction.h"
#include "lockscreen/HTLockScreenManager.h"
#include "workspace/HTWorkspaceLifecycle.h"

void Hearth::registerClass()
{
    FNClassRegistry::registerClass("Hearth", [] { return std::static_pointer_cast<FNObject>(std::make_shared<Hearth>()); });
}

std::shared_ptr<Hearth> Hearth::sharedApplicationIfExists()
{
    return std::dynamic_pointer_cast<Hearth>(PWApplication::sharedApplication());
}

void Hearth::applicationDidFinishLaunching(const std::shared_ptr<PWApplication>&)
{
    FNLog("Hearth finished launching");
}

void Hearth::applicationWillTerminate(const std::shared_ptr<PWApplication>&)
{
    FNLogDebug("Hearth will terminate");
}

void Hearth::languageChanged()
{
    auto boot = HTDefaults::localDefaults()->bootDefaults();
    boot->setRestartForLanguageChanged(true);
    setupPreparingForLanguageReset_ = false;

    auto lockScreen = HTLockScreenManager::sharedInstance();
    const bool whileLocked = lockScreen->isUILocked();
    const bool forSetup = HTSetupManager::sharedInstance()->isInSetupMode() && !whileLocked;
    boot->setRestartForLanguageSetup(forSetup);
    boot->setRestartForLanguageWhileLocked(whileLocked);
    boot->synchronize();
    FNLogDebug("Language changed! while locked? %@; for Setup? %@", GWStringFromBOOL(whileLocked),
               GWStringFromBOOL(forSetup));

    if (forSetup)
        HTWorkspaceRelaunchWithAction(
            HTSRelaunchAction::actionWithReasonOptionsTargetURL("SetupLanguageChange", HTSRelaunchOptionsRenderOverlay),
            nullptr, 2.0);
    else
        HTWorkspaceRelaunchWithAction(HTSRelaunchAction::actionWithReasonOptionsTargetURL("LanguageChange", 0), nullptr,
                                      5.0);
}
