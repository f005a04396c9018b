#pragma once

class MPServerCall;

// Handlers of other processes' volume, media, visibility and screen-flash requests: the volume HUD
// an application allows per audio category, its now-playing HUD, the media volume, the now-playing
// application, whether the lock screen's media controls or the control centre show, the operator
// name, and a flash of the screen.
int _HTXXShowsSystemVolumeHUDForCategory(MPServerCall& call);
int _HTXXSetSystemVolumeHUDEnabled(MPServerCall& call);
int _HTXXSetNowPlayingHUDDisabled(MPServerCall& call);
int _HTXXGetMediaVolume(MPServerCall& call);
int _HTXXSetMediaVolume(MPServerCall& call);
int _HTXXNowPlayingApplicationDisplayIdentifier(MPServerCall& call);
int _HTXXIsShowingLockScreenMediaControls(MPServerCall& call);
int _HTXXIsControlCenterVisible(MPServerCall& call);
int _HTXXGetOperatorName(MPServerCall& call);
int _HTXXFlashScreenColor(MPServerCall& call);
