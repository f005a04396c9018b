#pragma once

class MPServerCall;

// Handlers of other processes' lock-state questions, screen wakes and fingerprint assertions.
int _HTXXGetLockState(MPServerCall& call);
int _HTXXUndimScreen(MPServerCall& call);
int _HTXXAddBiometricAssertion(MPServerCall& call);
