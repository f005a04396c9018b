#pragma once

#include "hearthwallpaper/HTFWallpaperView.h"

#include <string>

// A live wallpaper: a still that plays a short video when touched on the lock screen. Here the
// video is not decoded; the view keeps the still, its mode and a playback state (0 stopped, 1
// playing) that tests drive.
class HTFFlickerWallpaperView : public HTFWallpaperView {
public:
    HTFFlickerWallpaperView(const FNRect& frame, const std::shared_ptr<HTFWallpaperConfiguration>& configuration,
                            std::string videoURL, double stillTimeInVideo, bool treatWallpaper, int variant,
                            bool prewireMemory, bool useRewindPlaybackStyle);

    const std::string& videoURL() const { return videoURL_; }
    double stillTimeInVideo() const { return stillTimeInVideo_; }
    bool useRewindPlaybackStyle() const { return useRewindPlaybackStyle_; }
    bool isInFlickerMode() const { return flickerMode_; }
    void switchToFlickerMode(bool flag) { flickerMode_ = flag; }
    int flickerPlaybackState() const { return playbackState_; }
    void setFlickerPlaybackStateForTesting(int state);

    bool wantsRasterization() const override { return playbackState_ == 0; }

private:
    std::string videoURL_;
    double stillTimeInVideo_;
    bool useRewindPlaybackStyle_;
    bool flickerMode_ = false;
    int playbackState_ = 0;
};
