#pragma once

class MPServerCall;

// Handlers of other processes' wallpaper requests: a still picture from an archive, the current
// variant, a variant's options and the animation suspension a client holds while its port lives.
int _HTXXSetWallpaperImage(MPServerCall& call);
int _HTXXSetWallpaperVariant(MPServerCall& call);
int _HTXXGetWallpaperOptions(MPServerCall& call);
int _HTXXAddWallpaperAnimationSuspensionAssertion(MPServerCall& call);
