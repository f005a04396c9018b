/*
 * Takes a URL someone asked to open and carries it to a permission prompt, a system service, a
 * document picker or an application transition. The public entry asks permission first, then sends
 * file URLs without a target through a coordinated read and a container lookup, and finds an
 * application for the rest. An inner step refuses some calls and hands service URLs to their
 * owners before the application is launched through the workspace. Outcomes travel back through an
 * optional callback, and document lookups hop between queues but finish on the main one. A refused
 * telephony URL also takes back an unlock that is still under way.
 */
#include "core/Hearth.h"

#include "accounts/ACAccountStore.h"
#include "alerts/HTAlertItemsController.h"
#include "alerts/HTDocumentAccessAlertItem.h"
#include "alerts/HTManyApplicationsAlertItem.h"
#include "alerts/HTNoLocalApplicationAlertItem.h"
#include "alerts/HTTelephonyAirplaneModeAlertItem.h"
#include "alerts/HTUnsupportedURLAlertItem.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applicationregistry/ARApplicationWorkspace.h"
#include "applicationregistry/ARDocumentProxy.h"
#include "assistant/HTAssistantController.h"
#include "core/HTNotifications.h"
#include "dataaccess/DADConnection.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFileCoordinator.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimer.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "skyvault/CDExternalDocuments.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "storeservices/SJURLConnectionRequest.h"
#include "telephony/HTCallPermissionAlertItem.h"
#include "telephony/HTConferenceManager.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/TYServerConnection.h"
#include "telephony/HTVideoPermissionAlertItem.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>

namespace {

// Zero is the success code, so a result must be compared with these constants and not read as a
// boolean.
constexpr int kURLOpened = 0;
constexpr int kURLNotOpened = 1;
constexpr std::size_t kUnhandledURLShownLength = 100;
// Long enough for a relock to have put the lock screen back up.
constexpr double kAirplaneAlertAfterUnlockDelay = 1.0;
// A read that is granted sooner opens without showing the wait.
constexpr double kDocumentAccessAlertDelay = 0.75;

// Callers may pass an empty callback, as applicationOpenURL does, and calling an empty
// std::function would throw.
void answer(const std::function<void(int)>& result, int code)
{
    if (result)
        result(code);
}

std::string localized(const std::string& key)
{
    return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, std::nullopt, "Hearth");
}

// A number a web page may dial: digits and the usual separators, nothing that reaches the
// network's service codes (star, hash) or waits and pauses.
bool isWebSafeTelephonyURL(const std::string& url)
{
    const auto colon = url.find(':');
    if (colon == std::string::npos)
        return false;
    std::string number = url.substr(colon + 1);
    if (number.rfind("//", 0) == 0)
        number.erase(0, 2);
    number = number.substr(0, number.find('?'));
    if (number.empty())
        return false;
    return std::all_of(number.begin(), number.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == '(' || c == ')' || c == ' ';
    });
}

// In airplane mode a call is tried only when the telephony service says it can be.
bool callsBlockedByAirplaneMode()
{
    // Asking must not bring the telephony manager into being; when there is none yet, the call
    // counts as not blocked.
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    if (!telephony || !telephony->isInAirplaneMode())
        return false;
    const FNValue capabilities = telephony->copyTelephonyCapabilities();
    // A capability that is missing or not a boolean reads as false, so in airplane mode the call
    // is blocked unless the service plainly says otherwise.
    return !capabilities[kTYCapabilityCanAttemptCallInAirplaneMode].asBoolean().value_or(false);
}

bool isFileURL(const std::string& url)
{
    return url.rfind("file://", 0) == 0;
}

// The document goes to a kept application its container names, else is added to the one kept
// application, else the user chooses among the kept ones or learns there is none.
void openDocumentURLInContainer(Hearth& hearth, const std::string& url, const std::optional<CDContainer>& container,
                                const std::function<void(bool)>& completion)
{
    // Reports to the completion if there is one. The two alerts at the end of this function get
    // the completion itself instead, because the outcome is not known until the user has answered.
    const auto finish = [&completion](bool success) {
        if (completion)
            completion(success);
    };
    if (!container) {
        FNLog("Unable to find the container associated with the given URL (url: %@).", url);
        hearth.showAlertForUnhandledURLError(url, 0);
        finish(false);
        return;
    }
    // Applications that open the document and may keep documents in the store, in the registry's order.
    auto library = SHApplicationLibrary::sharedInstance();
    std::vector<std::shared_ptr<HTApplication>> kept;
    auto document = ARDocumentProxy::documentProxyForNameTypeMIMEType(url, std::nullopt, std::nullopt);
    for (const auto& proxy : document->applicationsAvailableForOpening()) {
        auto info = library->installedApplicationWithBundleIdentifier(proxy->applicationIdentifier());
        // An application stays a candidate only if it is installed, was built before the 8.0 SDK
        // and carries the container entitlement. One that fails any of the three is passed over
        // without a log entry.
        if (!info || !info->builtOnOrAfterSDKVersion("8.0") || info->entitlements()[kCDContainerIdentifiersEntitlement].isNull())
            continue;
        if (auto application = HTWorkspaceApplicationForIdentifier(proxy->applicationIdentifier()))
            kept.push_back(std::move(application));
    }
    // Naming the application matters: the public entry sends a file URL without a target to the
    // coordinated read, which would lead back here. No result callback is passed, so completion
    // reports that the open was asked for, not how it ended.
    const auto open = [&hearth, &url](const std::shared_ptr<HTApplication>& application) {
        hearth.applicationOpenURLWithApplicationSenderPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
            url, application, std::nullopt, true, true, true, nullptr, nullptr);
    };
    // Candidates keep the registry's order, so if the container names two of them, the earlier one
    // gets the document.
    const auto owner = std::ranges::find_if(kept, [&](const std::shared_ptr<HTApplication>& application) {
        return std::ranges::find(container->bundleIdentifiers, application->bundleIdentifier()) != container->bundleIdentifiers.end();
    });
    if (owner != kept.end()) {
        open(*owner);
        finish(true);
        return;
    }
    // The container did not name this application, so the document has to be added to its bundle
    // before the open. If adding fails, the user sees the unhandled URL alert and nothing is
    // launched.
    if (kept.size() == 1) {
        if (auto error = CDAddExternalDocumentToBundle(url, kept.front()->bundleIdentifier())) {
            FNLog("Unable to add external document (error: %@).", *error);
            hearth.showAlertForUnhandledURLError(url, 0);
            finish(false);
            return;
        }
        open(kept.front());
        finish(true);
        return;
    }
    std::shared_ptr<HTAlertItem> alert;
    if (kept.empty())
        alert = std::make_shared<HTNoLocalApplicationAlertItem>(url, completion);
    else
        alert = std::make_shared<HTManyApplicationsAlertItem>(url, std::move(kept), completion);
    HTAlertItemsController::sharedInstance()->activateAlertItem(alert);
}

} // namespace

void Hearth::applicationOpenURL(const std::string& url)
{
    applicationOpenURLWithApplicationSenderPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
        url, nullptr, std::nullopt, false, true, true, nullptr, nullptr);
}

// Permission comes first, then the choice of a target, then the hand-over to the inner step. A
// caller that names an application skips the lookup and the document path, so its URL goes on
// unchanged even when it is a file URL.
void Hearth::applicationOpenURLWithApplicationSenderPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
    const std::string& url, const std::shared_ptr<HTApplication>& application, const std::optional<std::string>& sender,
    bool publicURLsOnly, bool animating, bool needsPermission,
    const std::shared_ptr<HTActivationSettings>& activationSettings, std::function<void(int)> result)
{
    // A permission alert opens the URL itself when the user agrees.
    if (needsPermission && _requestPermissionToOpenURLWithApplicationSender(url, application, sender)) {
        // The answer is "opened" as soon as the prompt is up; a later refusal by the user does not
        // reach this callback.
        answer(result, kURLOpened);
        return;
    }
    const bool handledByHearth = _URLIsHandledByHearth(url);
    std::string resolved = url;
    auto target = application;
    int error = 0;
    // This has to come before the general lookup, which would otherwise pick an application
    // without asking the document store about the container.
    if (!target && !handledByHearth && isFileURL(url)) {
        _openDocumentURLWithResult(url, std::move(result));
        return;
    }
    // The lookup may also replace the URL and set an error code. Both start with usable defaults,
    // the URL as given and zero, for the paths that skip it.
    if (!target && !handledByHearth)
        target = HTWorkspaceApplicationForURL(url, &error, &resolved);
    // A URL Hearth handles itself passes with a null target; the inner step copes with that.
    if (!handledByHearth && !target) {
        showAlertForUnhandledURLError(url, error);
        answer(result, kURLNotOpened);
        return;
    }
    _applicationOpenURLWithApplicationSenderPublicURLsOnlyAnimatingActivationSettingsWithResult(
        resolved, target, sender, publicURLsOnly, animating, activationSettings, std::move(result));
}

void Hearth::_openDocumentURLWithResult(const std::string& url, std::function<void(int)> result)
{
    // Another process may still be writing the document; the wait shows only when it lasts.
    auto coordinator = std::make_shared<FNFileCoordinator>();
    auto alert = std::make_shared<HTDocumentAccessAlertItem>(url, coordinator);
    // The wait is scheduled before access is requested, and the accessor stops its timer. A grant
    // after 0.3 seconds therefore beats the 0.75 second delay and no alert appears, while one
    // after 2 seconds comes when the alert is already due.
    alert->scheduleToShowWithTimeInterval(kDocumentAccessAlertDelay);
    const auto intent = FNFileAccessIntent::readingIntentWithURLOptions(url, 0);
    // Held weakly so that a read that stays pending does not keep Hearth alive. The alert is
    // captured strongly, because its timer must still be reachable when the accessor runs.
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    coordinator->coordinateAccessWithIntentsQueueByAccessor(
        {intent}, FNQueue::main(), [weakSelf, alert, intent, result](const std::optional<FNError>& error) {
            if (const auto& timer = alert->timer())
                timer->invalidate();
            if (error) {
                // A cancelled wait is the user's own choice and is not logged, but the caller
                // still hears that the URL was not opened.
                if (error->code != kFNUserCancelledError)
                    FNLog("Unable to get coordinated access (error: %@).", error->description);
                answer(result, kURLNotOpened);
                return;
            }
            auto self = weakSelf.lock();
            if (!self)
                return;
            self->handleDocumentsAndDataURLCompletion(intent.URL(), [result](bool success) {
                answer(result, success ? kURLOpened : kURLNotOpened);
            });
        });
}

void Hearth::handleDocumentsAndDataURLCompletion(const std::string& url, std::function<void(bool)> completion)
{
    // The store reads the device; its answer comes back to the main queue.
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    // The lambda is mutable so that the inner capture can really move the completion; in a const
    // lambda the same std::move would quietly make a copy.
    FNQueue::global()->async([weakSelf, url, completion = std::move(completion)]() mutable {
        auto container = CDContainerForURL(url);
        FNQueue::main()->async([weakSelf, url, container = std::move(container), completion = std::move(completion)] {
            if (auto self = weakSelf.lock())
                openDocumentURLInContainer(*self, url, container, completion);
        });
    });
}

// The order of the tests decides who gets the URL: telephony refusals, then the three services,
// then test URLs, then the application. A telephony URL that passes its checks is not opened in
// that block; it falls through and is launched like any other.
void Hearth::_applicationOpenURLWithApplicationSenderPublicURLsOnlyAnimatingActivationSettingsWithResult(
    const std::string& url, const std::shared_ptr<HTApplication>& application, const std::optional<std::string>& sender,
    bool publicURLsOnly, bool animating, const std::shared_ptr<HTActivationSettings>& activationSettings,
    std::function<void(int)> result)
{
    if (HTIsTelephonyURL(url) || HTIsEmergencyCallURL(url)) {
        // A source limited to public URLs dials only numbers a web page may dial.
        if (publicURLsOnly && !isWebSafeTelephonyURL(url)) {
            FNLog("Ignoring unsafe request to open URL %@", url);
            answer(result, kURLNotOpened);
            _relockUIIfNecessaryAfterTelephonyURLFailed();
            return;
        }
        if (callsBlockedByAirplaneMode()) {
            // The alert offers to turn airplane mode off; asked for locked, it waits out a lock.
            auto alert = std::make_shared<HTTelephonyAirplaneModeAlertItem>();
            const bool passcodeLocked = HTDeviceLockController::sharedController()->isPasscodeLocked();
            alert->setWasDeviceLocked(passcodeLocked);
            auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
            // This is the same condition under which the relock below acts, so the alert is
            // delayed exactly when a relock will follow. Shown at once, it would come up just
            // before the lock screen returns.
            if (passcodeLocked && lockScreen && lockScreen->isUIUnlocking()) {
                // An unlock that skipped the passcode is about to be taken back: the alert comes
                // once the relock below has put the lock screen up again.
                FNQueue::main()->asyncAfter(kAirplaneAlertAfterUnlockDelay, [alert] {
                    HTAlertItemsController::sharedInstance()->activateAlertItem(alert);
                });
            } else {
                HTAlertItemsController::sharedInstance()->activateAlertItem(alert);
            }
            answer(result, kURLNotOpened);
            _relockUIIfNecessaryAfterTelephonyURLFailed();
            return;
        }
    }
    // The services beside the shell take their own URLs.
    if (DADIsWebCalendarURL(url)) {
        DADConnection::sharedConnection()->handleURL(url);
        answer(result, kURLOpened);
        return;
    }
    if (SJIsStoreServicesURL(url)) {
        std::make_shared<SJURLConnectionRequest>(url)->start();
        answer(result, kURLOpened);
        return;
    }
    if (ACIsAccountURL(url)) {
        std::make_shared<ACAccountStore>()->handleURL(url);
        answer(result, kURLOpened);
        return;
    }
    // Unlike the services above, a test URL is taken here only when no application was named.
    if (!application && _shouldHandleTestURL(url)) {
        handleTestURL(url);
        answer(result, kURLOpened);
        return;
    }
    // Everything below dereferences the application, so a null one must stop here.
    if (!application) {
        answer(result, kURLNotOpened);
        return;
    }
    if (!HTAssistantController::isAssistantVisible()) {
        _openURLCoreDisplayAnimatingSenderActivationSettingsWithResult(url, application, animating, sender,
                                                                       activationSettings, std::move(result));
        return;
    }
    // Which rule can block the open depends on a flag already set on the application, so that flag
    // must be in place before this point.
    const bool blocked = application->boolForActivationSetting(HTActivationSettingFromAuriga)
                             ? HTWorkspaceIsApplicationUnsupportedByAuriga(application)
                             : HTWorkspaceIsApplicationBlockedByDeviceLock(application, url);
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    // Captures copies because it may run at once or after a passcode prompt. The assistant's
    // settings go on first and the caller's are applied later, in the core step.
    auto openWithAssistantSettings = [weakSelf, url, application, animating, sender, activationSettings, result] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        if (auto assistantSettings = HTAssistantController::activationSettings())
            application->applyActivationSettings(assistantSettings.get());
        self->_openURLCoreDisplayAnimatingSenderActivationSettingsWithResult(url, application, animating, sender,
                                                                             activationSettings, result);
    };
    if (!blocked) {
        openWithAssistantSettings();
        return;
    }
    // When the unlock is taken, the answer comes from this completion. A cancel also clears the
    // activation settings, so they do not linger on the application for a later launch.
    const bool taken = HTAssistantPluginHandledPasscodeUnlockWithCompletion(
        [application, result, openWithAssistantSettings](bool cancelled) {
            if (!cancelled) {
                openWithAssistantSettings();
                return;
            }
            application->clearActivationSettings();
            answer(result, kURLNotOpened);
        });
    // Not taken means the open goes ahead with the caller's settings alone. Moving the result is
    // fine here, since the lambdas hold their own copies.
    if (!taken)
        _openURLCoreDisplayAnimatingSenderActivationSettingsWithResult(url, application, animating, sender,
                                                                       activationSettings, std::move(result));
}

// Writes the launch details onto the application object first, then builds the transition request
// for it. Settings changed after the request has been executed would come too late for the source
// choice made here.
void Hearth::_openURLCoreDisplayAnimatingSenderActivationSettingsWithResult(
    const std::string& url, const std::shared_ptr<HTApplication>& application, bool animating,
    const std::optional<std::string>& sender, const std::shared_ptr<HTActivationSettings>& activationSettings,
    std::function<void(int)> result)
{
    FN_ASSERT(application != nullptr, "_openURLCore: called with no display");
    application->setFlagForActivationSetting(GWSettingFlagNo, HTActivationSettingSuspended);
    application->setObjectForActivationSetting(FNValue(url), HTActivationSettingUrl);
    // A missing sender is written as an empty value instead of being skipped, so a sender from an
    // earlier open does not stay behind.
    application->setObjectForActivationSetting(sender ? FNValue(*sender) : FNValue(),
                                               HTActivationSettingOriginatingURLBundleIdentifier);
    application->setFlagForActivationSetting(animating ? GWSettingFlagNo : GWSettingFlagYes, HTActivationSettingNoAnimate);
    // Applied after the defaults above and before the source is chosen, so a banner flag among the
    // caller's settings can still count below.
    if (activationSettings)
        application->applyActivationSettings(activationSettings.get());
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTApplicationURLWillOpenNotification, nullptr,
        FNValue::dictionary({{kHTNotificationKeyApplicationURL, url},
                             {kHTNotificationKeyDisplayIdentifier, application->bundleIdentifier()}}));

    auto workspace = HTMainWorkspace::sharedInstance();
    auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(
        workspace->createRequestForApplicationActivationOptions(HTWorkspaceApplication::entityForApplication(application), 0));
    // The banner flag is tested first: with both flags set the source is 6, with the bulletin list
    // flag alone it is 4, and with neither it is 14.
    if (application->boolForActivationSetting(HTActivationSettingFromBanner))
        request->setSource(6);
    else if (application->boolForActivationSetting(HTActivationSettingFromBulletinList))
        request->setSource(4);
    else
        request->setSource(14);
    // From here the transition owns the callback, and the result code comes from it rather than
    // from this code.
    request->applicationContext()->setResultBlock(std::move(result));
    workspace->executeTransitionRequest(request);
}

namespace {

// One prompt of a kind at a time: the newest request replaces any other still waiting.
template <typename Item>
bool activateOnlyPermissionItem(const std::string& url, const std::shared_ptr<HTApplication>& application,
                                const std::optional<std::string>& sender)
{
    auto alerts = HTAlertItemsController::sharedInstance();
    // Must come before the activation, or the new prompt would be dismissed along with the old
    // ones. The constant true lets the caller return this call directly as "a prompt is up".
    alerts->deactivateAlertItemsOfClass<Item>();
    alerts->activateAlertItem(std::make_shared<Item>(url, application, sender));
    return true;
}

} // namespace

bool Hearth::_requestPermissionToOpenURLWithApplicationSender(const std::string& url,
                                                             const std::shared_ptr<HTApplication>& application,
                                                             const std::optional<std::string>& sender)
{
    if (HTIsTelephonyPromptURL(url) || HTIsVistelAudioPromptURL(url))
        return activateOnlyPermissionItem<HTCallPermissionAlertItem>(url, application, sender);
    auto conference = HTConferenceManager::sharedInstance();
    // A video prompt URL that cannot start a call now gets no prompt; false sends it down the
    // ordinary path, where an application is looked up.
    if (HTIsVistelPromptURL(url) && conference->hasVistelCapability() && conference->canStartVistel())
        return activateOnlyPermissionItem<HTVideoPermissionAlertItem>(url, application, sender);
    return false;
}

bool Hearth::_URLIsHandledByHearth(const std::string& url) const
{
    // Keep this list in step with the branches of the inner open. A kind added only here would
    // reach that step without a target and be refused with no alert; one added only there would
    // first go through the application lookup and could end in the unhandled URL alert.
    return SJIsStoreServicesURL(url) || DADIsWebCalendarURL(url) || ACIsAccountURL(url) || _shouldHandleTestURL(url);
}

void Hearth::showAlertForUnhandledURLError(const std::string& url, int error)
{
    // A URL of 130 characters is cut to its first 100, while one of exactly 100 is shown whole.
    const std::string shown = url.size() > kUnhandledURLShownLength ? url.substr(0, kUnhandledURLShownLength) : url;
    // Only -4 selects the restricted wording; the zero passed by the document path gets the
    // general one.
    const bool restricted = error == -4;
    const std::string title = localized(restricted ? "RESTRICTED_URL_TITLE" : "UNHANDLED_URL_TITLE");
    const std::string body = FNFormat(localized(restricted ? "RESTRICTED_URL_BODY" : "UNHANDLED_URL_BODY"), shown);
    auto alerts = HTAlertItemsController::sharedInstance();
    alerts->deactivateAlertItemsOfClass<HTUnsupportedURLAlertItem>();
    alerts->activateAlertItem(std::make_shared<HTUnsupportedURLAlertItem>(title, body));
}

void Hearth::_relockUIIfNecessaryAfterTelephonyURLFailed()
{
    // Only an unlock still under way with the passcode unasked is taken back; a refused call
    // must not leave the device open behind it.
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    if (!HTDeviceLockController::sharedController()->isPasscodeLocked() || !lockScreen || !lockScreen->isUIUnlocking())
        return;
    HTWorkspaceActivateHearth();
    // Deferred twice, to a later turn of the main queue and then to the workspace event queue, so
    // the lock does not run inside the call that refused the URL.
    FNQueue::main()->async([] {
        SHWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
            SHWorkspaceEvent::eventWithNameHandler("Relock After Telephony URL Failed", [] {
                HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(
                    7, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}, {HTUILockOptionsForceLockKey, true}}));
            }));
    });
}
