/*
 * Plays a short video over a still as a chain of delayed main-queue steps, started by a long
 * press. The press handler moves the state from still to loading; later steps set the next state
 * and schedule their successor, and while playing the frames schedule one another. State steps and
 * frame steps share pendingStep_, so one chain runs at a time and cancelling it halts the
 * playback. Forward play reads one frame ahead; the rewind style also stacks the frames shown and
 * pops them once the finger lifts. Both directions end in settling, which closes the video before
 * the state returns to still.
 */
#include "hearthwallpaper/HTFFlickerWallpaperView.h"

#include "compositing/GXImage.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "media/MDVideoReader.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLongPressGestureRecognizer.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view kHTFFileURLPrefix = "file://";
// How long a last frame shows when the video declares no length past it.
constexpr double kHTFLastFrameFallbackDuration = 1.0 / 30;

} // namespace

HTFFlickerWallpaperView::HTFFlickerWallpaperView(const FNRect& frame,
                                                 const std::shared_ptr<HTFWallpaperConfiguration>& configuration,
                                                 std::string videoURL, double stillTimeInVideo, bool, int variant,
                                                 bool, bool useRewindPlaybackStyle)
    : HTFWallpaperView(frame, variant), videoURL_(std::move(videoURL)), stillTimeInVideo_(stillTimeInVideo),
      useRewindPlaybackStyle_(useRewindPlaybackStyle)
{
    setConfiguration(configuration, configuration ? configuration->wallpaperImage() : nullptr);
}

HTFFlickerWallpaperView::~HTFFlickerWallpaperView()
{
    if (pendingStep_)
        pendingStep_->cancel();
}

// Uses shared_from_this(), which needs a shared_ptr owner, so it cannot run in the constructor;
// the first recognizer is made on request instead.
std::shared_ptr<PWLongPressGestureRecognizer> HTFFlickerWallpaperView::makeRecognizer()
{
    auto recognizer = std::make_shared<PWLongPressGestureRecognizer>();
    recognizer->setMinimumPressDuration(kPressDuration);
    // The finger may rest anywhere on the picture; a drag is the lock screen's.
    recognizer->setCancelsTouchesInView(false);
    // The view owns the recognizer, so a strong capture in its handler would keep the view alive
    // in a cycle.
    std::weak_ptr<HTFFlickerWallpaperView> weak = std::static_pointer_cast<HTFFlickerWallpaperView>(shared_from_this());
    recognizer->addTargetAction(shared_from_this(), [weak](const std::shared_ptr<PWGestureRecognizer>& pressed) {
        if (auto self = weak.lock())
            self->_handlePress(*pressed);
    });
    return recognizer;
}

std::shared_ptr<PWGestureRecognizer> HTFFlickerWallpaperView::flickerGestureRecognizer()
{
    if (!recognizer_)
        recognizer_ = makeRecognizer();
    return recognizer_;
}

void HTFFlickerWallpaperView::switchToFlickerMode(bool flag)
{
    if (flag == flickerMode_)
        return;
    flickerMode_ = flag;
    // Only the change from true to false swaps recognizers, and with none handed out yet there is
    // nothing to replace.
    if (flag || !recognizer_)
        return;
    // A new lock starts with a recognizer that remembers nothing of the last one.
    auto old = std::exchange(recognizer_, makeRecognizer());
    // recognizer_ is already the new one here, while the local keeps the old one alive until the
    // delegate has detached it.
    if (auto delegate = flickerDelegate())
        delegate->flickerWallpaperViewDidReplaceGestureRecognizerWithGestureRecognizer(*this, old, recognizer_);
}

void HTFFlickerWallpaperView::_handlePress(PWGestureRecognizer& recognizer)
{
    switch (recognizer.state()) {
    case PWGestureRecognizerState::Began:
        _setInteracting(true);
        // A press in flicker mode or during a playback counts as interaction but starts nothing,
        // so a running video is not restarted.
        if (!flickerMode_ && playbackState_ == HTFFlickerPlaybackStateStill) {
            _setPlaybackState(HTFFlickerPlaybackStateLoading);
            // Frames begin 0.1 + 0.05 = 0.15 after the press is recognized, once loading and
            // starting have passed.
            _scheduleStep(kLoadDuration, HTFFlickerPlaybackStateReady);
        }
        break;
    case PWGestureRecognizerState::Cancelled:
        // Taken away before it played (the lock screen began to scroll): nothing plays.
        if (playbackState_ >= HTFFlickerPlaybackStateLoading && playbackState_ <= HTFFlickerPlaybackStateStarting)
            _stopPlayback();
        _setInteracting(false);
        break;
    case PWGestureRecognizerState::Ended:
    case PWGestureRecognizerState::Failed:
        // Lifting before the video plays leaves the pending step running; the rewind style then
        // turns back at its first frame.
        _setInteracting(false);
        break;
    default:
        break;
    }
}

void HTFFlickerWallpaperView::_setInteracting(bool interacting)
{
    if (interacting == interacting_)
        return;
    interacting_ = interacting;
    if (auto delegate = flickerDelegate())
        delegate->flickerWallpaperViewIsInteractingDidChange(*this);
    // The state becomes playing just before the first frame is shown. Without a view there is
    // nothing to run back yet, and _showNextFrame() sees the lifted finger itself.
    if (!interacting && useRewindPlaybackStyle_ && playbackState_ == HTFFlickerPlaybackStatePlaying && videoView_)
        _beginRewind();
}

void HTFFlickerWallpaperView::_setPlaybackState(int state)
{
    if (state == playbackState_)
        return;
    const bool wasStill = playbackState_ == HTFFlickerPlaybackStateStill;
    playbackState_ = state;
    // wantsRasterization() depends on being still or not, so loading to ready is silent here while
    // still to loading is announced. The state is stored first, so callbacks read the new value.
    if (wasStill != (state == HTFFlickerPlaybackStateStill))
        notifyWantsRasterizationChanged();
    if (auto delegate = flickerDelegate())
        delegate->flickerWallpaperViewPlaybackStateDidChange(*this);
}

void HTFFlickerWallpaperView::_scheduleStep(double delay, int state)
{
    if (pendingStep_)
        pendingStep_->cancel();
    std::weak_ptr<HTFFlickerWallpaperView> weak = std::static_pointer_cast<HTFFlickerWallpaperView>(shared_from_this());
    pendingStep_ = FNQueue::main()->asyncAfter(delay, [weak, state] {
        if (auto self = weak.lock())
            self->_advancePlayback(state);
    });
}

void HTFFlickerWallpaperView::_advancePlayback(int state)
{
    pendingStep_ = nullptr;
    // Loading comes before the state is announced, so an unplayable video goes from loading back
    // to still and never reports ready.
    if (state == HTFFlickerPlaybackStateReady && !_loadVideo()) {
        _stopPlayback();
        return;
    }
    _setPlaybackState(state);
    switch (state) {
    case HTFFlickerPlaybackStateReady:
        // Ready is passed through at once: the delegate hears ready and starting in the same step.
        _setPlaybackState(HTFFlickerPlaybackStateStarting);
        _scheduleStep(kStartDuration, HTFFlickerPlaybackStatePlaying);
        break;
    case HTFFlickerPlaybackStatePlaying:
        _showNextFrame();
        break;
    case HTFFlickerPlaybackStateSettling:
        // The video view goes at the start of settling, so the still is already uncovered during
        // the delay.
        _closeVideo();
        _scheduleStep(kSettleDuration, HTFFlickerPlaybackStateStill);
        break;
    default:
        break;
    }
}

void HTFFlickerWallpaperView::_stopPlayback()
{
    // Cancelled first, so no step left over can act on the closed video.
    if (auto step = std::exchange(pendingStep_, nullptr))
        step->cancel();
    _closeVideo();
    _setPlaybackState(HTFFlickerPlaybackStateStill);
}

bool HTFFlickerWallpaperView::_loadVideo()
{
    std::string error = "not a file inside the device";
    const std::string_view url = videoURL_;
    if (url.starts_with(kHTFFileURLPrefix))
        reader_ = MDVideoReader::readerWithContentsOfFile(std::string(url.substr(kHTFFileURLPrefix.size())), &error);
    std::optional<MDVideoReader::Frame> first = reader_ ? reader_->nextFrame(&error) : std::nullopt;
    if (!first) {
        if (reader_ && error.empty())
            error = "it has no frames";
        FNLog("Live wallpaper video %@ cannot be played (%@)", videoURL_, error);
        reader_ = nullptr;
        return false;
    }
    nextFrame_ = std::move(first->image);
    nextFrameTime_ = first->time;
    // Guarantees a length past the first frame: a declared 0 with a first frame at 0 becomes 1/30.
    videoDuration_ = std::max(reader_->duration(), first->time + kHTFLastFrameFallbackDuration);
    return true;
}

void HTFFlickerWallpaperView::_showNextFrame()
{
    // Guards against a step that finds no frame read ahead.
    if (!nextFrame_)
        return;
    if (!videoView_) {
        videoView_ = std::make_shared<PWImageView>();
        if (const auto& content = contentView()) {
            content->addSubview(videoView_);
            videoView_->setFrame(content->bounds());
        }
    }
    auto frame = std::exchange(nextFrame_, nullptr);
    videoView_->setImage(PWImage::imageWithBitmap(frame));
    // Saved before nextFrameTime_ is overwritten below: frames at 0.10 and 0.14 give a wait of
    // 0.04. Times that run backwards wait 0.
    const double shownAt = nextFrameTime_;
    if (useRewindPlaybackStyle_) {
        _keepFrameForRewind(frame, shownAt);
        // Lifted before the video began: it goes back at once.
        if (!interacting_) {
            _beginRewind();
            return;
        }
    }
    std::string error;
    if (std::optional<MDVideoReader::Frame> next = reader_->nextFrame(&error)) {
        nextFrame_ = std::move(next->image);
        nextFrameTime_ = next->time;
        _scheduleFrame(std::max(0.0, nextFrameTime_ - shownAt));
        return;
    }
    if (!error.empty())
        FNLog("Live wallpaper video %@ ends early (%@)", videoURL_, error);
    // The last frame stays under the finger; its lifting runs the video back.
    if (useRewindPlaybackStyle_)
        return;
    // With a length of 2.0 and a last frame at 1.96 it rests for 0.04; a last frame at or past the
    // end gets the fallback.
    const double rest = videoDuration_ > shownAt ? videoDuration_ - shownAt : kHTFLastFrameFallbackDuration;
    _scheduleStep(rest, HTFFlickerPlaybackStateSettling);
}

void HTFFlickerWallpaperView::_keepFrameForRewind(const std::shared_ptr<GXImage>& frame, double time)
{
    if (!frame)
        return;
    // Counts four bytes a pixel, widened before multiplying. A 1080 by 1920 frame is 8,294,400
    // bytes, so eight fit in the 64 MiB limit and a ninth pushes out the oldest.
    const auto bytesOf = [](const GXImage& image) {
        return static_cast<std::size_t>(image.pixelWidth()) * static_cast<std::size_t>(image.pixelHeight()) * 4;
    };
    rewindFrames_.push_back({frame, time});
    rewindBytes_ += bytesOf(*frame);
    std::size_t dropped = 0;
    // The newest frame stays even when it alone exceeds the limit, because it is the one on screen
    // and the run back starts from it.
    while (rewindBytes_ > kRewindFrameBytes && rewindFrames_.size() - dropped > 1)
        rewindBytes_ -= bytesOf(*rewindFrames_[dropped++].image);
    rewindFrames_.erase(rewindFrames_.begin(), rewindFrames_.begin() + static_cast<std::ptrdiff_t>(dropped));
}

void HTFFlickerWallpaperView::_beginRewind()
{
    // The state stays playing during the run back, so another press and lift can arrive here; it
    // must not skip a frame.
    if (rewinding_)
        return;
    rewinding_ = true;
    if (auto step = std::exchange(pendingStep_, nullptr))
        step->cancel();
    // Nothing more is read: the run back shows only what was shown.
    reader_ = nullptr;
    nextFrame_ = nullptr;
    _showPreviousFrame();
}

void HTFFlickerWallpaperView::_showPreviousFrame()
{
    // With frames at 0, 0.04 and 0.10 and the last on screen, this shows 0.04 for 0.06, then 0 for
    // 0.04, then settles. A lone frame settles at once.
    const double shownAt = rewindFrames_.empty() ? 0 : rewindFrames_.back().time;
    if (!rewindFrames_.empty())
        rewindFrames_.pop_back();
    if (rewindFrames_.empty() || !videoView_) {
        _advancePlayback(HTFFlickerPlaybackStateSettling);
        return;
    }
    const KeptFrame& previous = rewindFrames_.back();
    videoView_->setImage(PWImage::imageWithBitmap(previous.image));
    _scheduleFrame(std::max(0.0, shownAt - previous.time), true);
}

void HTFFlickerWallpaperView::_scheduleFrame(double delay, bool backwards)
{
    if (pendingStep_)
        pendingStep_->cancel();
    std::weak_ptr<HTFFlickerWallpaperView> weak = std::static_pointer_cast<HTFFlickerWallpaperView>(shared_from_this());
    pendingStep_ = FNQueue::main()->asyncAfter(delay, [weak, backwards] {
        if (auto self = weak.lock()) {
            // Cleared before the call, since this step has fired and the call may store the next
            // one.
            self->pendingStep_ = nullptr;
            if (backwards)
                self->_showPreviousFrame();
            else
                self->_showNextFrame();
        }
    });
}

// Resets all that belongs to one playback, so the next press starts afresh. It leaves pendingStep_
// alone: callers have cleared or cancelled it before.
void HTFFlickerWallpaperView::_closeVideo()
{
    if (auto view = std::exchange(videoView_, nullptr))
        view->removeFromSuperview();
    reader_ = nullptr;
    nextFrame_ = nullptr;
    videoDuration_ = 0;
    rewindFrames_.clear();
    rewindBytes_ = 0;
    rewinding_ = false;
}

std::shared_ptr<GXImage> HTFFlickerWallpaperView::displayedVideoFrame() const
{
    return videoView_ && videoView_->image() ? videoView_->image()->bitmap() : nullptr;
}

void HTFFlickerWallpaperView::layoutSubviews()
{
    // The base lays out first, so the video takes the content view's bounds as that layout leaves
    // them.
    HTFWallpaperView::layoutSubviews();
    if (videoView_ && contentView())
        videoView_->setFrame(contentView()->bounds());
}
