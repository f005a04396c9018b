#pragma once

#include "workspace/HTWorkspaceHome.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FNObject;
class FNValue;
class HTApplication;
class HTExtensionPointHandler;
class PWAction;
class UESLocalNotification;

// The workspace's functions on the road of every launch: activating an application, whether it may
// be launched now, and whether the workspace is busy. Main thread only.

// Activation result codes, as requesters (other processes among them) receive them.
enum HTActivationResult : int {
    HTActivationResultSuccess = 0,
    HTActivationResultNotSupported = 1,
    HTActivationResultInvalidRequest = 2,
    HTActivationResultSecurity = 3,
    HTActivationResultUnknownApplication = 4,
    HTActivationResultRestricted = 5,
    HTActivationResultNotNow = 6,
    HTActivationResultSetupIncomplete = 7,
};

bool HTWorkspaceActivateApplication(const std::shared_ptr<HTApplication>& application);
// A background activation of an application that has no process.
void HTWorkspaceLaunchApplicationSuspendedIfNotRunning(const std::shared_ptr<HTApplication>& application);
// Builds and executes the activation request; the result block hears exactly one code. Answers
// whether the main workspace accepted the request.
bool HTWorkspaceActivateApplicationWithActions(const std::shared_ptr<HTApplication>& application,
                                               const std::vector<std::shared_ptr<PWAction>>& actions,
                                               std::function<void(int)> result);
// The local notification archived in a launch request or a bulletin's context (data of another
// process), when it may reach the application: one a region triggers only while the application
// may watch regions. Nothing for anything else.
std::shared_ptr<UESLocalNotification> HTWorkspaceLocalNotificationToDeliver(const FNValue& archived,
                                                                             const std::string& bundleIdentifier);
// Whether the application may be activated now; otherwise the code says why.
bool HTWorkspaceCanLaunchApplication(const std::shared_ptr<HTApplication>& application, bool background,
                                     const std::optional<std::string>& url, int* code);
bool HTWorkspaceIsApplicationBlockedByDeviceLock(const std::shared_ptr<HTApplication>& application,
                                                 const std::optional<std::string>& url);
bool HTWorkspaceIsApplicationAllowedWhileLocked(const std::shared_ptr<HTApplication>& application);
bool HTWorkspaceIsInternalApplicationAllowedWhileLocked(const std::shared_ptr<HTApplication>& application);
// Not usable on the connected car display: none attached, not paired, or neither full screen nor audio there.
bool HTWorkspaceIsApplicationUnsupportedByAuriga(const std::shared_ptr<HTApplication>& application);
std::shared_ptr<HTApplication> HTWorkspaceApplicationForIdentifier(const std::string& bundleIdentifier);
// Whether the registry restricts the bundle identifier (the carrier's disabled applications).
bool HTWorkspaceIsBundleIdentifierRestricted(const std::string& bundleIdentifier);

// The application that opens the URL, or none with a negative code: -1 no application object,
// -2 no scheme, -3 nobody handles the scheme, -4 the handler is restricted. The resolved URL is
// given only with an application.
std::shared_ptr<HTApplication> HTWorkspaceApplicationForURL(const std::string& url, int* code = nullptr,
                                                            std::string* resolvedURL = nullptr);
// The same, keeping the resolved URL as the application's activation URL.
std::shared_ptr<HTApplication> HTWorkspaceApplicationForURLWithActivationURL(const std::string& url);
// The handler of the scheme when it has a home-screen icon; public-only asks only the public schemes.
std::optional<std::string> HTWorkspaceDisplayIdentifierForURLScheme(const std::string& scheme, bool publicOnly);

bool HTWorkspaceHasRunningTransaction();
bool HTWorkspaceIsBusy();
bool HTWorkspaceIsIdle();
bool HTWorkspaceAllowsApplicationLaunch();
bool HTWorkspaceInterruptCurrentTransaction(const std::string& reason);
std::string HTWorkspaceBusyDescription();
bool HTWorkspaceCanUserLaunchIcon(bool fromCarDisplay);
// Launches the store-demo application, or the demo application when a demo movie is present.
bool HTWorkspaceLaunchDemoApp();

// The status-bar style overrides hidden now (0 before the main workspace exists).
unsigned HTWorkspaceStatusBarStyleOverridesToCancel();
unsigned HTWorkspaceStatusBarStyleOverridesToCancelWithoutAlerts();

// What the telephony library says of a URL.
bool HTIsTelephonyURL(const std::string& url);
bool HTIsTelephonyPromptURL(const std::string& url);
bool HTIsVistelURL(const std::string& url);
bool HTIsVistelAudioURL(const std::string& url);
// Video calls and their audio-only form that ask the user first ("vistelprompt", "vistel-audioprompt").
bool HTIsVistelPromptURL(const std::string& url);
bool HTIsVistelAudioPromptURL(const std::string& url);
bool HTIsEmergencyCallURL(const std::string& url);

// Forwards to the main workspace.
void HTWorkspaceRegisterExtensionPointHandler(const std::shared_ptr<HTExtensionPointHandler>& handler,
                                              const std::string& extensionPoint);
void HTWorkspaceUnregisterExtensionPointHandler(const std::shared_ptr<HTExtensionPointHandler>& handler,
                                                const std::string& extensionPoint);
// The pids in front when the display's secure mode came on; nothing without a main workspace.
std::optional<std::set<std::int32_t>> HTWorkspaceForegroundPidsWhenDisplaySecureModeWasEnabled();
