#pragma once

class MPServerCall;

// Handlers of the application queries and process-control requests of other processes.
int _HTXXDisplayIdentifierForPID(MPServerCall& call);
int _HTXXFrontmostApplicationDisplayIdentifier(MPServerCall& call);
// Bundle identifiers as a property-list array: of the application with the process id (none: an
// empty array), and of all or of the running applications.
int _HTXXDisplayIdentifiersForPID(MPServerCall& call);
int _HTXXApplicationDisplayIdentifiers(MPServerCall& call);
int _HTXXBundlePathForDisplayIdentifier(MPServerCall& call);
// The name an application or web clip shows under; 4 for an identifier of neither.
int _HTXXLocalizedApplicationNameForDisplayIdentifier(MPServerCall& call);
int _HTXXSuspendFrontmostApp(MPServerCall& call);
// The calling application goes home when it is in front.
int _HTXXSuspend(MPServerCall& call);
// The calling application's network-usage flags; a caller that is no application changes nothing,
// reads 0 and gets 0.
int _HTXXDataReset(MPServerCall& call);
int _HTXXInterruptKeybagRefetch(MPServerCall& call);
int _HTXXNoteNetworkUsage(MPServerCall& call);
int _HTXXSetUsesBackgroundNetwork(MPServerCall& call);
int _HTXXGetUsesBackgroundNetwork(MPServerCall& call);
int _HTXXSetApplicationNetworkFlags(MPServerCall& call);
int _HTXXGetApplicationNetworkFlags(MPServerCall& call);
// The wired-accessory protocols an application declares, and the applications that declare one,
// as property-list arrays; no value for an identifier no application has or a protocol that is no
// text.
int _HTXXWiredAccessoryProtocolsForDisplayIdentifier(MPServerCall& call);
int _HTXXDisplayIdentifiersForWiredAccessoryProtocol(MPServerCall& call);
// An entitled accessory service marks a process (by its pid) as connected to a wired accessory.
int _HTXXSetAppIsConnectedToEA(MPServerCall& call);
int _HTXXReboot(MPServerCall& call);
int _HTXXShutDown(MPServerCall& call);
int _HTXXGetRingerSwitchState(MPServerCall& call);
int _HTXXSetWantsVolumeButtonEvents(MPServerCall& call);
int _HTXXSetWantsLockButtonEvents(MPServerCall& call);
int _HTXXAppSwitcherServiceRegister(MPServerCall& call);
// The reachability setting, read and changed on the main thread; leaving reachability mode and
// the caller's background fetch interval are handed to the main queue and answered at once.
int _HTXXSetReachabilitySupported(MPServerCall& call);
int _HTXXGetReachabilityEnabled(MPServerCall& call);
int _HTXXSetReachabilityEnabled(MPServerCall& call);
int _HTXXDeactivateReachability(MPServerCall& call);
int _HTXXSetMinimumBackgroundFetchInterval(MPServerCall& call);
// The margin within which the calling application's touches near the bottom edge are ambiguous
// for the control centre, handed to the main queue and answered at once.
int _HTXXSetControlCenterAmbiguousActivationMargin(MPServerCall& call);
// The typing-active state, for an entitled caller that is no application.
int _HTXXSetTypingActive(MPServerCall& call);
// The calling application's deactivation animation delay in seconds.
int _HTXXSetDeactivationAnimationDelay(MPServerCall& call);
// The shell's active interface orientation (two messages, one answer).
int _HTXXActiveInterfaceOrientation(MPServerCall& call);
int _HTXXGetActiveInterfaceOrientation(MPServerCall& call);
// Accepted from the calling application; its default orientation stays as it is.
int _HTXXOverrideDefaultInterfaceOrientation(MPServerCall& call);
int _HTXXRemoveDefaultInterfaceOrientationOverride(MPServerCall& call);
// A system application switches voice control off while it runs, or takes the home button's
// presses (until it asks no more, or for good); anyone else changes nothing and gets 0.
int _HTXXSetVoiceControlEnabled(MPServerCall& call);
int _HTXXSetMenuButtonIntercept(MPServerCall& call);
// Accepted and without effect: the first two answer 0, the other three 5.
int _HTXXIgnoredStringAndInteger(MPServerCall& call);
int _HTXXIgnoredPropertyList(MPServerCall& call);
int _HTXXUnsupportedTwoStrings(MPServerCall& call);
int _HTXXUnsupportedThreeStrings(MPServerCall& call);
int _HTXXUnsupportedDouble(MPServerCall& call);
