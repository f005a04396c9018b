#pragma once

class MPServerCall;

// Handlers of other processes' remote alerts, remote views and sheets.
int _HTXXPresentRemoteAlert(MPServerCall& call);
int _HTXXIsNamedRemoteAlertCurrentlyActive(MPServerCall& call);
int _HTXXRegisterRemoteView(MPServerCall& call);
int _HTXXUnregisterRemoteView(MPServerCall& call);
int _HTXXPresentRemoteViewAsSheet(MPServerCall& call);
int _HTXXDismissRemoteViewSheet(MPServerCall& call);
