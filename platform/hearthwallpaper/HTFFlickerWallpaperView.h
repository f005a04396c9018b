#pragma once

#include "hearthwallpaper/HTFWallpaperView.h"

#include <memory>
#include <string>

class FNCancellable;
class HTFFlickerWallpaperView;
class PWGestureRecognizer;
class PWLongPressGestureRecognizer;

// Told how a live wallpaper's playback and the finger on it change, and when it starts
// answering presses with a new recognizer.
class HTFFlickerWallpaperViewDelegate {
public:
    virtual ~HTFFlickerWallpaperViewDelegate() = default;
    virtual void flickerWallpaperViewPlaybackStateDidChange(HTFFlickerWallpaperView& view) = 0;
    virtual void flickerWallpaperViewIsInteractingDidChange(HTFFlickerWallpaperView& view) = 0;
    virtual void flickerWallpaperViewDidReplaceGestureRecognizerWithGestureRecognizer(
        HTFFlickerWallpaperView& view, const std::shared_ptr<PWGestureRecognizer>& oldRecognizer,
        const std::shared_ptr<PWGestureRecognizer>& newRecognizer) = 0;
};

// Playback states of a live wallpaper.
enum HTFFlickerPlaybackState : int {
    HTFFlickerPlaybackStateUnknown = -1,
    HTFFlickerPlaybackStateStill = 0,
    HTFFlickerPlaybackStateLoading = 1,
    HTFFlickerPlaybackStateReady = 2,
    HTFFlickerPlaybackStateStarting = 3,
    HTFFlickerPlaybackStatePlaying = 4,
    HTFFlickerPlaybackStateSettling = 5,
};

// A live wallpaper: a still that plays its short video once when pressed on the lock screen.
// Here the video is not decoded: a press held for a moment loads it, starts it and plays it
// for its length on the shell's clock, then it settles back to the still; the view keeps
// showing the still meanwhile. A press while it plays is told as interaction. Each arrival in
// the locked mode brings a fresh press recognizer, announced to the delegate. Main thread.
class HTFFlickerWallpaperView : public HTFWallpaperView {
public:
    // How long the press must last, and the steps of a playback.
    static constexpr double kPressDuration = 0.25;
    static constexpr double kLoadDuration = 0.1;
    static constexpr double kStartDuration = 0.05;
    static constexpr double kVideoDuration = 3.0;
    static constexpr double kSettleDuration = 0.25;

    HTFFlickerWallpaperView(const FNRect& frame, const std::shared_ptr<HTFWallpaperConfiguration>& configuration,
                            std::string videoURL, double stillTimeInVideo, bool treatWallpaper, int variant,
                            bool prewireMemory, bool useRewindPlaybackStyle);
    ~HTFFlickerWallpaperView() override;

    const std::string& videoURL() const { return videoURL_; }
    double stillTimeInVideo() const { return stillTimeInVideo_; }
    bool useRewindPlaybackStyle() const { return useRewindPlaybackStyle_; }
    // Yes: the still of the unlocked device (presses do nothing); no: the locked, playable mode.
    bool isInFlickerMode() const { return flickerMode_; }
    void switchToFlickerMode(bool flag);
    int flickerPlaybackState() const { return playbackState_; }
    bool isFlickerInteracting() const { return interacting_; }

    std::shared_ptr<HTFFlickerWallpaperViewDelegate> flickerDelegate() const { return flickerDelegate_.lock(); }
    void setFlickerDelegate(const std::shared_ptr<HTFFlickerWallpaperViewDelegate>& delegate) { flickerDelegate_ = delegate; }
    // The press recognizer, for whichever view the presses land on (made on first use).
    std::shared_ptr<PWGestureRecognizer> flickerGestureRecognizer();

    bool wantsRasterization() const override { return playbackState_ == HTFFlickerPlaybackStateStill; }

private:
    std::shared_ptr<PWLongPressGestureRecognizer> makeRecognizer();
    void _handlePress(PWGestureRecognizer& recognizer);
    void _setInteracting(bool interacting);
    void _setPlaybackState(int state);
    // Runs the next step after the delay, replacing any step pending.
    void _scheduleStep(double delay, int state);
    void _advancePlayback(int state);
    void _stopPlayback();

    std::string videoURL_;
    double stillTimeInVideo_;
    bool useRewindPlaybackStyle_;
    bool flickerMode_ = false;
    int playbackState_ = HTFFlickerPlaybackStateStill;
    bool interacting_ = false;
    std::shared_ptr<PWLongPressGestureRecognizer> recognizer_;
    std::shared_ptr<FNCancellable> pendingStep_;
    std::weak_ptr<HTFFlickerWallpaperViewDelegate> flickerDelegate_;
};
