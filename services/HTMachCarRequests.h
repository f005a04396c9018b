#pragma once

class MPServerCall;

// Handlers of other processes' car-screen requests: an application's car status bar and its
// unhandled back, and the car home screen's applications and their order for the accessory side.
int _HTXXWorkspaceCarStatusBarChange(MPServerCall& call);
int _HTXXCarHandleUnhandledBack(MPServerCall& call);
int _HTXXGetAurigaDisplayedAppInfo(MPServerCall& call);
int _HTXXSetAurigaDisplayedAppIdentifierOrder(MPServerCall& call);
