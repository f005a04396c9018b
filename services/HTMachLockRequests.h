#pragma once

class MPServerCall;

// Handlers of other processes' lock-state questions, locks, unlock requests, lock-screen plug-in
// bundles, screen wakes and fingerprint assertions.
int _HTXXGetLockState(MPServerCall& call);
int _HTXXUndimScreen(MPServerCall& call);
int _HTXXAddBiometricAssertion(MPServerCall& call);
int _HTXXLockDevice(MPServerCall& call);
int _HTXXLockDeviceWithOptions(MPServerCall& call);
int _HTXXEnableLockScreenBundle(MPServerCall& call);
int _HTXXRequestDeviceUnlock(MPServerCall& call);
