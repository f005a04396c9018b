/*
 * Reacts to changes of what is in front and offers a range of shell services: launching,
 * tear-down, media and location bookkeeping, number formatting and test hooks. A layout update on
 * the main display leads to the front-display handler, which refreshes the input settings that
 * depend on the foreground and then posts a notification. The other methods are mostly independent
 * of each other, though the two location methods share one ordered list.
 */
#include "core/Hearth.h"

#include "alerts/HTUserNotificationCenter.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTNotifications.h"
#include "core/HTUIController.h"
#include "core/HTUserAgent.h"
#include "device/HTBacklightController.h"
#include "device/HTMediaController.h"
#include "layout/HTLayoutState.h"
#include "layout/HTPIPController.h"
#include "layout/HTSceneLayoutViewController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNNumberFormatter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimer.h"
#include "stagehand/SHSDisplay.h"
#include "telephony/HTConferenceManager.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "services/HTSheetController.h"

#include <algorithm>
#include <string>

// The front-most display

void Hearth::noteSceneLayoutDidUpdateOnDisplay(const std::shared_ptr<SHSDisplay>& display)
{
    // Updates that arrive before launching has finished, or from another display, are ignored.
    if (!hasFinishedLaunching_ || !display || !display->isMainDisplay())
        return;
    // An active alert holds back the front-display handling, but the orientation below is still
    // taken from the layout.
    if (!HTWorkspaceActiveAlert())
        frontDisplayDidChange(HTWorkspacePrimaryApplication());
    // With an application in front, the shell stands as its layout does.
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto controller = manager ? manager->layoutController() : nullptr;
    auto state = controller ? controller->layoutState() : nullptr;
    // Only a layout with a primary element sets the shell's orientation; without one, the shell
    // keeps its own.
    if (state && state->elementWithRole(HTLayoutRolePrimary))
        noteInterfaceOrientationChangedDuration(state->interfaceOrientation(), 0);
}

namespace {

// What a person sees in front, for the terminal: said when it changes.
void sayWhatIsInFront(const std::shared_ptr<HTApplication>& application)
{
    static std::string said;
    // Registered on the first call; clearing the text means the same front is announced again
    // after a reset.
    static const FNProcessStateReset reset([] { said.clear(); });
    std::string front;
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    if (application)
        front = application->displayName();
    else if (lockScreen && lockScreen->isUILocked())
        front = "the lock screen";
    else if (HTWorkspaceActiveAlert())
        front = "an alert";
    else
        front = "the home screen";
    if (front != said)
        FNLog("In front: %@", front);
    said = std::move(front);
}

} // namespace

// Runs for every accepted layout update without an active alert, even if the application is the
// same as before, so each step has to tolerate repetition. A null application means that none is
// in front.
void Hearth::frontDisplayDidChange(const std::shared_ptr<HTApplication>& application)
{
    sayWhatIsInFront(application);
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->resetIdleTimerAndUndim(backlight->screenIsOn());
    updateRejectedInputSettings();
    // This and the proximity update read the foreground scenes afresh, and both come before the
    // notification, so its observers find the event clients already chosen.
    updateOrientationDetectionSettings();
    updateProximitySettings();
    HTSheetController::sharedInstance()->dismissAllSheets();
    noteSubstantialTransitionOccured();
    // Without an application the notification carries an empty value instead of a dictionary, so
    // observers must not count on the key. The home-screen presence update listens for this name
    // too.
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTFrontmostDisplayChangedNotification, nullptr,
        application ? FNValue::dictionary({{HTFrontmostDisplayKey, FNValueWithObject(application)}}) : FNValue());
}

void Hearth::noteSubstantialTransitionOccured()
{
    FNQueue::global()->async([] { FCNotifyCenter::sharedInstance()->post("com.varnel.mobile.SubstantialTransition"); });
}

// Launching and tear-down

bool Hearth::launchApplicationWithIdentifierSuspended(const std::string& bundleIdentifier, bool suspended)
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
    auto registry = HTApplicationController::sharedInstanceIfExists();
    auto application = registry ? registry->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
    if (!application)
        return false;
    // The flag has to be on the application before the activation is requested, as the request
    // itself says nothing about suspension.
    if (suspended)
        application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingSuspended);
    return HTWorkspaceActivateApplication(application);
}

// Interaction is shut off first so that nothing new is started while the applications are being
// ended. The exit and relaunch follow from a timer after 4 seconds, whether or not every
// application has gone by then.
void Hearth::tearDown()
{
    beginIgnoringInteractionEvents();
    HTWorkspaceTerminateAllApplications(5, false, "Hearth tear down");
    _performAfterDelayCancellingPrevious(tearDownTimer_, 4.0, &Hearth::_tearDownNow);
}

void Hearth::_tearDownNow()
{
    HTWorkspaceExitAndRelaunch();
}

// Media

bool Hearth::isNowPlayingAppPlaying() const
{
    // A playing media controller is not enough: without a known now-playing process the answer is
    // false.
    return nowPlayingProcessPID_ != 0 && HTMediaController::sharedInstance()->isPlaying();
}

// Keeps a set, not a count. Disabling twice for the same identifier lists it once, and a single
// enable removes it.
void Hearth::setAppDisabledNowPlayingHUDBundleIdentifier(bool disabled, const std::string& bundleIdentifier)
{
    auto& identifiers = disableNowPlayingHUDAssertionBundleIds_;
    const bool listed = std::find(identifiers.begin(), identifiers.end(), bundleIdentifier) != identifiers.end();
    if (disabled && !listed)
        identifiers.push_back(bundleIdentifier);
    else if (!disabled)
        std::erase(identifiers, bundleIdentifier);
}

// Location

void Hearth::nowLocatingAppDidEnterForeground(const std::shared_ptr<HTApplication>& application)
{
    const auto foreground = HTWorkspaceForegroundApplications();
    auto inForeground = [&foreground](const std::shared_ptr<HTApplication>& candidate) {
        return std::find(foreground.begin(), foreground.end(), candidate) != foreground.end();
    };
    if (std::find(nowLocatingApps_.begin(), nowLocatingApps_.end(), application) == nowLocatingApps_.end() ||
        !inForeground(application))
        return;
    // The loop erases from the list and appends to it, so it walks a copy.
    const auto walked = nowLocatingApps_;
    for (const auto& listed : walked) {
        if (!inForeground(listed))
            continue;
        std::erase(nowLocatingApps_, listed);
        if (listed != application)
            nowLocatingApps_.push_back(listed);
    }
    nowLocatingApps_.push_back(application);
}

std::shared_ptr<HTApplication> Hearth::leastRecentlyForegroundLocatingApp() const
{
    const auto foreground = HTWorkspaceForegroundApplications();
    // The list order set on entering the foreground decides here: in B, D, C, A with C and A in
    // front, the answer is B. Null means that the list is empty or every listed application is in
    // front.
    for (const auto& listed : nowLocatingApps_)
        if (std::find(foreground.begin(), foreground.end(), listed) == foreground.end())
            return listed;
    return nullptr;
}

// Formatting

std::string Hearth::formattedDecimalStringForNumber(double number) const
{
    return decimalFormatter_ ? decimalFormatter_->stringFromNumber(number) : std::string();
}

std::string Hearth::formattedPercentStringForNumber(double number) const
{
    if (!percentFormatter_)
        return {};
    const std::string formatted = percentFormatter_->stringFromNumber(number);
    // A locale's own percent sign reads right to left; the plain one left to right.
    const bool plainSign = formatted.find('%') != std::string::npos;
    // Wraps the number in an invisible direction mark and its closing mark, so "50%" comes back
    // two characters longer and does not compare equal to the plain text.
    return (plainSign ? "\u202A" : "\u202B") + formatted + "\u202C";
}

// Testing hooks for the voice recognisers

bool Hearth::setNextVoiceRecognitionAudioInputPaths(const std::vector<std::string>& paths)
{
    auto files = FNFileManager::defaultManager();
    // All or nothing: one missing file returns false before anything is posted. An empty list
    // passes and posts an empty array.
    for (const std::string& path : paths)
        if (!files->fileExistsAtPath(path))
            return false;
    FNValue::Array values(paths.begin(), paths.end());
    FNNotificationCenter::defaultCenter()->postNotificationName(
        "HTTestingConfigureNextVoiceRecognitionAudioInputPathsNotification", nullptr, FNValue(std::move(values)));
    return true;
}

void Hearth::setNextAssistantRecognitionStrings(const std::vector<std::string>& strings)
{
    // Posted as given, without a check, so an empty list goes out too.
    FNValue::Array values(strings.begin(), strings.end());
    FNNotificationCenter::defaultCenter()->postNotificationName("HTTestingConfigureNextAssistantRecognitionStrings", nullptr,
                                                                FNValue(std::move(values)));
}

void Hearth::_launchInstallUserAgent()
{
    HTUISetUserAgent(HTUserAgent::sharedUserAgent());
    HTUserNotificationCenter::startUserNotificationCenter();
    // Video calls are followed from launch on, before any telephony.
    HTConferenceManager::initialize();
}

void Hearth::_launchCreatePictureInPictureController()
{
    // Called only so that the instance comes into being at launch; the result is not needed.
    // Devices without support never get one from here.
    if (HTPIPController::isPictureInPictureSupported())
        HTPIPController::sharedInstance();
}
