#include "hearthwallpaper/HTFFlickerWallpaperView.h"

#include "hearthwallpaper/HTFWallpaperConfiguration.h"

HTFFlickerWallpaperView::HTFFlickerWallpaperView(const FNRect& frame,
                                                 const std::shared_ptr<HTFWallpaperConfiguration>& configuration,
                                                 std::string videoURL, double stillTimeInVideo, bool, int variant,
                                                 bool, bool useRewindPlaybackStyle)
    : HTFWallpaperView(frame, variant), videoURL_(std::move(videoURL)), stillTimeInVideo_(stillTimeInVideo),
      useRewindPlaybackStyle_(useRewindPlaybackStyle)
{
    setConfiguration(configuration, configuration ? configuration->wallpaperImage() : nullptr);
}

void HTFFlickerWallpaperView::setFlickerPlaybackStateForTesting(int state)
{
    if (state == playbackState_)
        return;
    playbackState_ = state;
    notifyWantsRasterizationChanged();
}
