#pragma once

#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class HTActivationSettings;
class HTApplication;
class SHProcessHandle;

// The workspace's functions for other processes' URL requests, background launches, returning to
// an application, taps on a double-height status bar and per-application process flags. Main
// thread only.

// Logs the request and queues the workspace event that handles it; the result block hears one
// activation result code.
void HTWorkspaceHandleOpenURLRequest(const std::string& url, const std::optional<std::string>& bundleIdentifier,
                                     const FNValue& options, const std::shared_ptr<HTActivationSettings>& activationSettings,
                                     const std::shared_ptr<SHProcessHandle>& origin, std::function<void(int)> result);

void HTWorkspaceUpdateFrontmostApplicationEventPort();
// Activates the application in the background; answers whether the workspace took the request.
bool HTWorkspaceLaunchApplicationSuspended(const std::shared_ptr<HTApplication>& application);
// Launches the music application in the background when nothing is in the way and it is not
// already in front or running.
void HTWorkspacePrelaunchMusicApplication();

// While set, the in-call alert always comes up obscured.
void HTWorkspaceSetInCallLaunchesObscured(bool obscured);
bool HTWorkspaceInCallLaunchesObscured();
// Brings the application in front: over another application as a panel, or from the home
// screen without a launch image.
void HTWorkspaceReturnToApplication(const std::string& bundleIdentifier);
// A tap on the double-height status bar of the application (nil: the shell's own) with its style.
void HTWorkspaceHandleDoubleHeightStatusBarTap(const std::shared_ptr<HTApplication>& application, int style);
void HTWorkspaceClearLockInterrupted();

// Per-application process flags, over every process of the application's bundle identifier.
void HTWorkspaceSetApplicationRecordingAudio(const std::shared_ptr<HTApplication>& application, bool recording);
void HTWorkspaceSetApplicationNowPlayingWithAudio(const std::shared_ptr<HTApplication>& application, bool playing);
bool HTWorkspaceIsApplicationRecordingAudio(const std::shared_ptr<HTApplication>& application);
bool HTWorkspaceIsApplicationConnectedToWiredAccessory(const std::shared_ptr<HTApplication>& application);

// Posted in process.
inline constexpr const char* HTStatusBarReturnToHearingAidNotification = "HTStatusBarReturnToHearingAidNotification";
inline constexpr const char* HTWorkspaceDidShowSetupLogoNotification = "HTWorkspaceDidShowSetupLogoNotification";
inline constexpr const char* HTWorkspaceDidHideSetupLogoNotification = "HTWorkspaceDidHideSetupLogoNotification";
inline constexpr const char* HTWorkspaceDidFinishLaunchingForSetupLanguageChangeNotification =
    "HTWorkspaceDidFinishLaunchingForSetupLanguageChangeNotification";
