#pragma once

#include "hearthwallpaper/HTFWallpaperView.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class FNCancellable;
class GXImage;
class HTFFlickerWallpaperView;
class MDVideoReader;
class PWGestureRecognizer;
class PWImageView;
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
// A press held for a moment loads the video (a file URL inside the device), starts it and shows
// its frames over the still, each at its time on the shell's clock, from the first to the last;
// then it settles back to the still. In the rewind style the video plays only while the finger
// stays (holding its last frame until the finger goes) and, once the finger is lifted, runs back
// over the frames it showed, each for as long as it showed, before it settles. A video that
// cannot be read plays nothing, with a log line. Only the frame shown and the next are held, and
// in the rewind style the frames shown up to kRewindFrameBytes (past that the oldest go, and the
// run back ends at the oldest left). A press while it plays is told as interaction.
// Each arrival in the locked mode brings a fresh press recognizer, announced to the delegate.
// Main thread.
class HTFFlickerWallpaperView : public HTFWallpaperView {
public:
    // How long the press must last, and the steps of a playback around the video's own length.
    static constexpr double kPressDuration = 0.25;
    static constexpr double kLoadDuration = 0.1;
    static constexpr double kStartDuration = 0.05;
    static constexpr double kSettleDuration = 0.25;
    static constexpr std::size_t kRewindFrameBytes = 64u * 1024 * 1024;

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
    // Whether the video runs back over its frames now (rewind style).
    bool isRewinding() const { return rewinding_; }
    // The length of the video loaded for the playback under way (0 when none is loaded).
    double videoDuration() const { return videoDuration_; }
    // The video's frame shown over the still while it plays; nullptr otherwise.
    std::shared_ptr<GXImage> displayedVideoFrame() const;

    std::shared_ptr<HTFFlickerWallpaperViewDelegate> flickerDelegate() const { return flickerDelegate_.lock(); }
    void setFlickerDelegate(const std::shared_ptr<HTFFlickerWallpaperViewDelegate>& delegate) { flickerDelegate_ = delegate; }
    // The press recognizer, for whichever view the presses land on (made on first use).
    std::shared_ptr<PWGestureRecognizer> flickerGestureRecognizer();

    bool wantsRasterization() const override { return playbackState_ == HTFFlickerPlaybackStateStill; }
    void layoutSubviews() override;

private:
    std::shared_ptr<PWLongPressGestureRecognizer> makeRecognizer();
    void _handlePress(PWGestureRecognizer& recognizer);
    void _setInteracting(bool interacting);
    void _setPlaybackState(int state);
    // Runs the next step after the delay, replacing any step pending.
    void _scheduleStep(double delay, int state);
    void _advancePlayback(int state);
    void _stopPlayback();
    // Reads the video; false (and a log line) when it cannot be played.
    bool _loadVideo();
    // Shows the frame read ahead and reads the one after it, then waits for that one's time; after
    // the last frame the video settles.
    void _showNextFrame();
    // The next frame (or, running back, the previous one) after the delay.
    void _scheduleFrame(double delay, bool backwards = false);
    // Rewind style: keeps the frame just shown for the run back.
    void _keepFrameForRewind(const std::shared_ptr<GXImage>& frame, double time);
    void _beginRewind();
    // Shows the frame before the one shown, or settles when none is left.
    void _showPreviousFrame();
    void _closeVideo();

    std::string videoURL_;
    double stillTimeInVideo_;
    bool useRewindPlaybackStyle_;
    bool flickerMode_ = false;
    int playbackState_ = HTFFlickerPlaybackStateStill;
    bool interacting_ = false;
    std::shared_ptr<PWLongPressGestureRecognizer> recognizer_;
    std::shared_ptr<FNCancellable> pendingStep_;
    std::shared_ptr<MDVideoReader> reader_;
    std::shared_ptr<GXImage> nextFrame_;
    double nextFrameTime_ = 0;
    double videoDuration_ = 0;
    struct KeptFrame {
        std::shared_ptr<GXImage> image;
        double time = 0;
    };
    std::vector<KeptFrame> rewindFrames_;
    std::size_t rewindBytes_ = 0;
    bool rewinding_ = false;
    std::shared_ptr<PWImageView> videoView_;
    std::weak_ptr<HTFFlickerWallpaperViewDelegate> flickerDelegate_;
};
