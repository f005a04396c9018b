/*
 * Works out what a phone call interrupts when a transition leads to a phone-like application. The
 * URL and the from-locked flag on the target choose between the lock, the outgoing application and
 * nothing.
 */
#include "workspace/HTMainWorkspace.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceCallInterruption.h"

void HTMainWorkspace::updateInterruptedByCallSettingsFromTo(const std::shared_ptr<HTApplication>& from,
                                                            const std::shared_ptr<HTApplication>& to)
{
    if (!to || !to->behavesLikePhone()) {
        HTWorkspaceSetApplicationInterruptedByCall(nullptr, false);
        return;
    }
    const bool fromLocked = to->boolForActivationSetting(HTActivationSettingFromLocked);
    const FNValue urlValue = to->objectForActivationSetting(HTActivationSettingUrl);
    const std::string url = urlValue.isString() ? urlValue.stringValue() : std::string();
    // A missing or non-string URL has become the empty string by now, so it counts as no call
    // without reaching the URL tests.
    const bool callURL = !url.empty() && (HTIsTelephonyURL(url) || HTIsVistelURL(url) || HTIsVistelAudioURL(url));
    bool lockInterrupted = false;
    if (fromLocked && callURL) {
        HTLockScreenManager::sharedInstance()->lockScreenViewController()->noteStartingPhoneCallWhileUILocked();
        HTWorkspaceSetApplicationInterruptedByCall(nullptr, true);
        HTWorkspaceSetLockInterrupted(true);
        lockInterrupted = true;
    } else if (from && (callURL || (!url.empty() && HTIsEmergencyCallURL(url))) &&
               (from->isSystemApplication() || HTIsTelephonyPromptURL(url))) {
        // Emergency URLs are accepted only in this branch. An outgoing application that is not a
        // system one is recorded only for a telephony prompt URL.
        HTWorkspaceSetApplicationInterruptedByCall(from, true);
        HTWorkspaceSetLockInterrupted(fromLocked);
        lockInterrupted = fromLocked;
    } else {
        HTWorkspaceSetApplicationInterruptedByCall(nullptr, false);
    }
    // Coming from the lock screen there is no application to go back to, only the lock.
    if (fromLocked) {
        // This replaces what the branches stored. An emergency call from a system application
        // while locked first records that application, then ends with null and true, the lock
        // still marked as interrupted.
        HTWorkspaceSetApplicationInterruptedByCall(nullptr, true);
        HTWorkspaceSetLockInterrupted(lockInterrupted);
    }
}
