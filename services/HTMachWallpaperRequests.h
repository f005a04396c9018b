#pragma once

#include <memory>

class GXImage;
class MPServerCall;

// Handlers of other processes' wallpaper requests: a still picture from an archive or a shared
// surface, the current
// variant, a variant's options and legibility settings, scaled previews and the animation suspension a client holds while
// its port lives.
// The identifier that asks for no procedural wallpaper.
inline constexpr const char* kHTProceduralWallpaperUnsetIdentifier = "com.varnel.hearth.unset-procedural-wallpaper";

int _HTXXSetProceduralWallpaper(MPServerCall& call);
int _HTXXSetWallpaperImage(MPServerCall& call);
int _HTXXSetWallpaperVideo(MPServerCall& call);
int _HTXXRemoveWallpaperVideo(MPServerCall& call);
int _HTXXSetWallpaperImageSurface(MPServerCall& call);
int _HTXXSetWallpaperVariant(MPServerCall& call);
int _HTXXGetWallpaperOptions(MPServerCall& call);
int _HTXXGetWallpaperLegibilitySettings(MPServerCall& call);
int _HTXXAddWallpaperAnimationSuspensionAssertion(MPServerCall& call);
int _HTXXGetHomeScreenWallpaperPreview(MPServerCall& call);
int _HTXXGetLockScreenWallpaperPreview(MPServerCall& call);

// The image redrawn at the factor, at the main screen's scale; nothing for a factor that is not
// positive and finite or a result past the pictures' pixel bound.
std::shared_ptr<GXImage> HTScaledWallpaperPreviewImage(const std::shared_ptr<GXImage>& image, double factor);
