/*
 * Chooses where the shell goes at boot and takes it there. The boot method gathers the inputs,
 * consumes the saved one-time marks and writes that to disk, dismisses an overlay that does not
 * fit the session, and lets HTChooseBootDestination pick. The matching BootTransition procedure
 * then runs. Lock screen procedures finish on the spot, while the home screen, setup and a
 * relaunch URL finish in a completion. File-wide flags carry a language relaunch: one falls during
 * the boot, two last through it.
 */
#include "core/Hearth.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplicationController.h"
#include "bulletins/HTBannerController.h"
#include "core/HTBootDestination.h"
#include "core/HTDebugDefaults.h"
#include "core/HTDefaults.h"
#include "core/HTSetupManager.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "keelson/KLSHIDServices.h"
#include "kernel/KNKernel.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "login/HTUserSessionController.h"
#include "lostdevice/LFDLFTXManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceEntity.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "workspace/HTWorkspaceTransaction.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

constexpr const char* kMainDisplay = "main";

// Set while the shell boots after relaunching for a language change made in setup; cleared when
// the workspace reports it finished launching for it.
bool restartForLanguageSetup = false;
// Held here because the observer must outlast the boot method that adds it.
std::shared_ptr<FNNotificationObservation> setupLanguageChangeObservation;
// What this boot took of the saved marks of a language relaunch; they count for one boot only.
bool bootedForSetupLanguageChange = false;
bool bootedForLanguageChangeWhileLocked = false;
// Puts the language flags back to their starting values, so that a process state reset does not
// leave the next boot looking like a language relaunch.
const FNProcessStateReset kResetLanguageSetup([] {
    restartForLanguageSetup = false;
    setupLanguageChangeObservation = nullptr;
    bootedForSetupLanguageChange = false;
    bootedForLanguageChangeWhileLocked = false;
});

FNValue bootLockOptions()
{
    return FNValue::dictionary({{HTUILockOptionsLockAutomaticallyKey, true},
                                {HTUILockOptionsUseScreenOffModeKey, false},
                                {HTUILockOptionsForceLockKey, true}});
}

} // namespace

// The procedures every destination shares; one object per boot.
struct Hearth::BootTransition {
    Hearth& shell;
    bool afterLanguageRestart = false;
    // Read at the end of the boot method, which then leaves the relaunch overlay alone.
    bool urlHandled = false;
    bool setupChosen = false;

    // Each procedure ends with this call. It answers the will-begin note the boot method gives the
    // lock screen manager before the procedure starts.
    void began()
    {
        HTLockScreenManager::sharedInstance()->_noteStartupTransitionDidBegin();
        if (afterLanguageRestart)
            FCNotifyCenter::sharedInstance()->post("com.varnel.hearth.finishedstartup.afterlanguagechange");
        // The post above relies on the copy in afterLanguageRestart, so the shell's own mark can
        // go now.
        shell.clearLaunchedAfterLanguageRestart();
    }
    // Static, because completions call it after the BootTransition, a local of the boot method, is
    // gone.
    static void finished() { KNEmitTracePoint(0x2B840FA4); }
    static void bootLock()
    {
        // The passcode lock is asked for before the lock screen comes up, so the two are not seen
        // in the other order.
        HTDeviceLockController::sharedController()->enablePasscodeLockImmediatelyIfNecessary();
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(7, bootLockOptions());
    }

    void lockScreen()
    {
        HTFLog("Passcode locking if necessary, because we're transitioning at boot to the lockscreen .");
        // A language change made in setup skips the lock but not the two steps after it.
        if (!restartForLanguageSetup)
            bootLock();
        // No workspace transition is requested here, so there is no completion to wait for and the
        // end is marked at once, ahead of began().
        finished();
        began();
    }
    void lockScreenForLoginUser(bool logoutOverlayUp)
    {
        // The flag is put on the lock screen's controller before lockScreen() brings the lock up.
        if (logoutOverlayUp)
            HTLockScreenManager::sharedInstance()->lockScreenViewController()->setFlagForActivationSetting(GWSettingFlagYes,
                                                                                                   HTActivationSettingFromBoot);
        lockScreen();
    }
    void homeScreen(bool fromOverlay)
    {
        KLSHIDServicesAmbientLightSensorEnableAutoBrightness(true);
        // The completion may run long after this call, so it must neither keep the shell alive nor
        // count on it.
        std::weak_ptr<Hearth> weakShell = std::static_pointer_cast<Hearth>(shell.shared_from_this());
        HTMainWorkspace::sharedInstance()->requestTransitionWithOptionsBuilderValidator(
            1,
            [fromOverlay, weakShell](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
                request->setEventLabel("BootToHomeScreen");
                auto home = HTWorkspaceHomeScreenEntity::entity();
                home->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromBoot);
                request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
                    context.setEntityForLayoutRole(home, HTLayoutRolePrimary);
                });
                request->setTransitionCompletion([fromOverlay, weakShell](bool) {
                    // For a boot from an overlay, inUserTransition_ stays true until this runs,
                    // which keeps the boot method from dismissing the overlays before the home
                    // screen is there. The completion's result is ignored, so a failed transition
                    // ends the user transition too.
                    if (auto shell = weakShell.lock(); shell && fromOverlay)
                        shell->inUserTransition_ = false;
                    finished();
                });
            },
            [](const std::shared_ptr<HTWorkspaceTransitionRequest>&) { return true; });
        began();
    }
    void relaunchURL(const std::string& url)
    {
        urlHandled = true;
        KLSHIDServicesAmbientLightSensorEnableAutoBrightness(true);
        HTWorkspaceLaunchTargetAppAfterRelaunch(url, [] { finished(); });
        began();
    }
    void setup(bool forUserSwitch, bool* deferLaunchWork)
    {
        setupChosen = true;
        // Null is allowed, for a caller with no launch work to put off.
        if (deferLaunchWork)
            *deferLaunchWork = true;
        // Setup runs upright on a device whose home screen turns; the end of setup lets go.
        if (shell.homeScreenRotationStyleWantsPaneworksRotation()) {
            shell.noteInterfaceOrientationChangedForce(1, true);
            HTOrientationLockManager::sharedInstance()->enableLockOverrideForReasonForceOrientation(
                HTOrientationLockedForStewardReason, 1);
        }
        if (!forUserSwitch && !restartForLanguageSetup)
            HTWorkspaceShowSetupLogoWindow();
        auto setupApplication = HTApplicationController::sharedInstance()->setupApplication();
        // Without a setup application the entity stays null. The transition is still requested,
        // with no entity for the primary role, so that its completion can start what waits for it.
        auto entity = setupApplication ? HTWorkspaceApplication::entityForApplication(setupApplication) : nullptr;
        if (!entity)
            FNLog("No setup application is installed; booting to setup without it");
        if (forUserSwitch) {
            // Stays true until the completion below clears it.
            shell.bootingToSetupForUserSwitch_ = true;
            if (entity)
                entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromBoot);
        } else {
            // Right after a language change made in setup the assistant comes back unlocked.
            HTFLog("Passcode locking if necessary, because we're transitioning at boot to Setup.");
            if (!restartForLanguageSetup)
                bootLock();
            if (entity) {
                entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingNoAnimate);
                entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAnimateWithoutPNG);
            }
        }
        KLSHIDServicesAmbientLightSensorEnableAutoBrightness(true);
        std::weak_ptr<Hearth> weakShell = std::static_pointer_cast<Hearth>(shell.shared_from_this());
        HTMainWorkspace::sharedInstance()->requestTransitionWithOptionsBuilderValidator(
            1,
            [weakShell, entity](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
                request->setEventLabel("BootToSetup");
                if (entity) {
                    // This also covers the user switch, which did not set this flag above.
                    entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAnimateWithoutPNG);
                    request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
                        context.setEntityForLayoutRole(entity, HTLayoutRolePrimary);
                    });
                }
                // The unchecked cast relies on HTMainWorkspace handing its builder an
                // HTMainWorkspaceTransitionRequest.
                std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(request)->setTransactionProvider(
                    [](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request) {
                        return HTMainWorkspace::sharedInstance()->transactionForTransitionRequestDeactivatingAlerts(request);
                    });
                request->setTransitionCompletion([weakShell](bool) {
                    if (auto shell = weakShell.lock()) {
                        shell->bootingToSetupForUserSwitch_ = false;
                        // These two wait for the transition to complete. The banner controller is
                        // asked for only so that it exists from here on; the result is not used.
                        shell->_startPostwallServer();
                        HTBannerController::sharedInstance();
                    }
                    // Outside the check, so the end of the boot is marked even if the shell is
                    // gone.
                    finished();
                });
            },
            [](const std::shared_ptr<HTWorkspaceTransitionRequest>&) { return true; });
        began();
    }
};

// deferLaunchWork is set to true when setup is the destination and is otherwise left untouched, so
// the caller has to give it a starting value.
void Hearth::_transitionToBootDestination(bool* deferLaunchWork)
{
    auto deviceLock = HTDeviceLockController::sharedController();
    auto lockScreen = HTLockScreenManager::sharedInstance();
    auto boot = HTDefaults::localDefaults()->bootDefaults();
    HTBootDestinationInputs in;
    in.inSetup = HTSetupManager::sharedInstance()->isInSetupMode();
    in.lostMode = LFDLFTXManager::sharedInstance()->lostModeIsActive();
    in.blocked = deviceLock->isBlocked();
    in.passcodeLocked = deviceLock->isPasscodeLocked();
    BootTransition transition{*this};
    // Taken now, since began() clears the shell's mark.
    transition.afterLanguageRestart = launchedAfterLanguageRestart();
    // The marks of a language relaunch are taken here, so that they spare this boot alone.
    const bool languageSetupRestart = boot->restartForLanguageSetup();
    // Kept for the whole boot, as the saved marks are cleared just below and could not be asked
    // again.
    bootedForSetupLanguageChange = languageSetupRestart;
    bootedForLanguageChangeWhileLocked = boot->restartForLanguageWhileLocked();
    boot->setRestartForLanguageSetup(false);
    boot->setRestartForLanguageWhileLocked(false);
    // Without a session controller the boot counts as one for an ordinary user.
    in.loginUser = userSessionController_ && userSessionController_->user()->isLoginUser();
    auto overlay = KLSDisplayRenderOverlay::existingOverlayForDisplay(kMainDisplay);
    // Both tests read the name of one overlay, so at most one of the two inputs is true.
    in.loginOverlay = overlay && overlay->name() == "login";
    in.logoutOverlay = overlay && overlay->name() == "logout";

    // An overlay left by a user switch that does not belong to this session goes at once.
    inUserTransition_ = in.loginOverlay || in.logoutOverlay;
    // A login overlay does not fit a login session, nor a logout overlay an ordinary user's
    // session. Besides dismissing it, both its input and inUserTransition_ are cleared, so the
    // choice below and the overlay check at the end act as if it had not been up. A login overlay
    // over an ordinary user's session passes through and is left to the destination.
    if (in.loginOverlay && in.loginUser) {
        HTFLog("Dismissing overlay immediately due to being inside a login session and booting with the login "
               "overlay.");
        overlay->dismissWithAnimation(0.5);
        inUserTransition_ = false;
        in.loginOverlay = false;
    } else if (in.logoutOverlay && !in.loginUser) {
        HTFLog("Dismissing overlay immediately due to being inside a user session and booting with the logout "
               "overlay.");
        overlay->dismissWithAnimation(0.5);
        inUserTransition_ = false;
        in.logoutOverlay = false;
    }

    // A relaunch request is honoured once.
    const std::string relaunchURL = boot->urlToRelaunchToAfterBoot();
    // Judged from the local copy, which survives the clearing below and is what the RelaunchURL
    // case opens.
    in.hasRelaunchURL = !relaunchURL.empty();
    boot->setRelaunchReason(std::nullopt);
    boot->setUrlToRelaunchToAfterBoot({});
    // On disk at once: a crash during this boot must not replay what it consumed.
    boot->synchronize();

    if (languageSetupRestart) {
        // Has to be set before the switch, where lockScreen() and setup() read it to leave out the
        // lock. Unlike bootedForSetupLanguageChange, it falls when the notification arrives, so
        // later locks are not spared.
        restartForLanguageSetup = true;
        setupLanguageChangeObservation = FNNotificationCenter::defaultCenter()->addObserverForName(
            "HTWorkspaceDidFinishLaunchingForSetupLanguageChangeNotification", nullptr, FNQueue::main(),
            [](const std::shared_ptr<FNNotification>&) {
                restartForLanguageSetup = false;
                // Dropping the observation makes this a one-time observer.
                setupLanguageChangeObservation.reset();
            });
    }
    // Must come before the switch, whose procedures report that the transition did begin.
    lockScreen->_noteStartupTransitionWillBegin();

    in.dontLockAfterCrash = boot->dontLockAfterCrash();
    in.dontLockEver = HTDebugDontLockEver;
    // Sees the overlay inputs as corrected above, not as first read.
    const HTBootDestination destination = HTChooseBootDestination(in);
    FNLog("Boot destination: %s", HTBootDestinationName(destination));
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    switch (destination) {
    case HTBootDestination::LockScreenForLoginUser:
        transition.lockScreenForLoginUser(in.logoutOverlay);
        // Where an overlay had set inUserTransition_, the delay keeps it true past the check at
        // the end of this method, so the overlays are not all dismissed there.
        FNQueue::main()->asyncAfter(0.4, [weakSelf] {
            if (auto self = weakSelf.lock())
                self->inUserTransition_ = false;
        });
        break;
    case HTBootDestination::LockScreenThenDismissLoginOverlay:
        transition.lockScreen();
        if (overlay)
            overlay->dismissWithAnimation(1.0);
        // The same length as the overlay's fade, so the user transition ends when the overlay is
        // gone.
        FNQueue::main()->asyncAfter(1.0, [weakSelf] {
            if (auto self = weakSelf.lock())
                self->inUserTransition_ = false;
        });
        break;
    case HTBootDestination::SetupForUserSwitch:
        transition.setup(true, deferLaunchWork);
        break;
    case HTBootDestination::HomeScreenFromOverlay:
        transition.homeScreen(true);
        break;
    case HTBootDestination::Setup:
        transition.setup(false, deferLaunchWork);
        break;
    case HTBootDestination::LockScreen:
        transition.lockScreen();
        break;
    case HTBootDestination::RelaunchURL:
        transition.relaunchURL(relaunchURL);
        break;
    case HTBootDestination::HomeScreen:
        transition.homeScreen(false);
        break;
    }

    // For a relaunch URL the overlay is left to the launch of that URL.
    if (!transition.urlHandled)
        HTWorkspaceFadeOutRelaunchOverlay();
    // Setup, a user switch still under way and a relaunch still heading for its URL each keep the
    // overlays up; on other boots whatever is left goes now.
    if (!in.inSetup && !inUserTransition_ && !HTWorkspaceIsRelaunchingToTargetURL())
        KLSDisplayRenderOverlay::dismissAllOverlays();
}

bool Hearth::isRestartForLanguageSetup() const
{
    // Answers from the copy that lasts the whole boot. restartForLanguageSetup would turn false as
    // soon as the workspace reports its launch.
    return bootedForSetupLanguageChange;
}

bool Hearth::isRestartForLanguageWhileLocked() const
{
    // The saved mark is already cleared once the destination is chosen, so this copy is what
    // remembers it. Before the boot method has run, the answer is false.
    return bootedForLanguageChangeWhileLocked;
}
