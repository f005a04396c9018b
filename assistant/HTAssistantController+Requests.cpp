#include "assistant/HTAssistantController.h"

#include "toolkit/PWView.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "assistant/HTAssistantWindow.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "lockscreen/HTPasscodeLockDisableAssertion.h"
#include "toolkit/PWView.h"
#include "workspace/HTWorkspaceActivation.h"

#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"

namespace {

constexpr const char* kHTAssistantUnlockAttemptIdentifier = "Vesper unlock attempt";
constexpr int kHTAssistantUnlockAssertionType = 0;
constexpr int kHTAssistantUnlockAttemptAssertionType = 2;
constexpr double kHTAssistantScreenDimInterval = 30.0;

} // namespace

void HTAssistantController::setUnlockedDevice(bool unlocked)
{
    if (unlocked) {
        if (!disableAssertion_) {
            auto plugin = pluginController();
            disableAssertion_ = std::make_shared<HTPasscodeLockDisableAssertion>(
                FNFormat("Vesper unlock %@", plugin ? plugin->description() : std::string("(null)")), kHTAssistantUnlockAssertionType);
        }
    } else if (auto assertion = std::exchange(disableAssertion_, nullptr)) {
        assertion->invalidate();
    }
    unlockedDevice_ = unlocked;
}

std::shared_ptr<HTActivationSettings> HTAssistantController::_activationSettingsWithDismissalDisallowed(bool dismissalDisallowed) const
{
    auto settings = std::make_shared<HTActivationSettings>();
    settings->setFlagForActivationSetting(GWSettingFlagForBool(!dismissalDisallowed), HTActivationSettingFromAssistant);
    if (launchedInAuriga_)
        settings->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromAuriga);
    return settings;
}

bool HTAssistantController::uiPluginAttemptDeviceUnlockWithPasswordLockViewOwner(HTUIPluginController& plugin, const std::string& password,
                                                                               HTUIPluginLockViewOwner* owner)
{
    // The passcode lock stays off while the attempt runs, and after it when it unlocked.
    auto attempt = std::make_shared<HTPasscodeLockDisableAssertion>(kHTAssistantUnlockAttemptIdentifier,
                                                                    kHTAssistantUnlockAttemptAssertionType);
    const bool unlocked = HTUIPluginHost::uiPluginAttemptDeviceUnlockWithPasswordLockViewOwner(plugin, password, owner);
    setUnlockedDevice(unlocked);
    attempt->invalidate();
    return unlocked;
}

bool HTAssistantController::uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(HTUIPluginController&,
                                                                                     const std::string& bundleIdentifier,
                                                                                     const std::optional<std::string>& url,
                                                                                     bool allowDismissal)
{
    if (url && HTIsTelephonyURL(*url) && (!isPluginRunning() || !dismissingReasons_.empty())) {
        FNLogDebug("%s Ignoring assisted tel: URL because assistant is dismissing or not visible",
                   "-[HTAssistantController uiPlugin:launchApplicationWithBundleID:openURL:allowDismissal:]");
        return false;
    }
    std::shared_ptr<HTApplication> application;
    if (!bundleIdentifier.empty())
        application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
    if (!(bundleIdentifier.empty() && url) && !application)
        return false;
    if (launchedInAuriga_)
        _borrowAurigaScreenForLaunch();
    if (auto shell = Hearth::sharedApplicationIfExists())
        shell->applicationOpenURLWithApplicationSenderPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
            url.value_or(std::string()), application, std::nullopt, false, true, true,
            _activationSettingsWithDismissalDisallowed(!allowDismissal), nullptr);
    return true;
}

bool HTAssistantController::uiPluginOpenURL(HTUIPluginController& plugin, const std::optional<std::string>& url)
{
    if (!url)
        return false;
    return uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(plugin, std::string(), url, true);
}

void HTAssistantController::uiPluginUserEventOccurred(HTUIPluginController&)
{
    if (!isPluginVisible())
        return;
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->resetIdleTimerAndUndim(true);
}

bool HTAssistantController::pluginWantsInterfaceOrientation(int* orientation)
{
    auto shell = Hearth::sharedApplicationIfExists();
    if (!isPluginVisible() || (shell && shell->homeScreenRotationStyle() != 0))
        return false;
    if (orientation)
        *orientation = assistantWindow_ ? assistantWindow_->interfaceOrientation() : 1;
    return true;
}

void HTAssistantController::uiPluginForceUpdateToInterfaceOrientationAnimated(HTUIPluginController&, int orientation, bool animated)
{
    auto shell = Hearth::sharedApplicationIfExists();
    if (!shell)
        return;
    shell->_setStatusBarOrientationAnimated(orientation, animated);
    shell->noteInterfaceOrientationChanged(orientation);
}

bool HTAssistantController::pluginWantsScreenDimInterval(double* interval)
{
    if (!isPluginVisible())
        return false;
    if (interval)
        *interval = kHTAssistantScreenDimInterval;
    return true;
}
