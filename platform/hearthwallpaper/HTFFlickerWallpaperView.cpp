#include "hearthwallpaper/HTFFlickerWallpaperView.h"

#include "foundation/FNCancellable.h"
#include "foundation/FNQueue.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "toolkit/PWLongPressGestureRecognizer.h"

#include <utility>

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

std::shared_ptr<PWLongPressGestureRecognizer> HTFFlickerWallpaperView::makeRecognizer()
{
    auto recognizer = std::make_shared<PWLongPressGestureRecognizer>();
    recognizer->setMinimumPressDuration(kPressDuration);
    // The finger may rest anywhere on the picture; a drag is the lock screen's.
    recognizer->setCancelsTouchesInView(false);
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
    if (flag || !recognizer_)
        return;
    // A new lock starts with a recognizer that remembers nothing of the last one.
    auto old = std::exchange(recognizer_, makeRecognizer());
    if (auto delegate = flickerDelegate())
        delegate->flickerWallpaperViewDidReplaceGestureRecognizerWithGestureRecognizer(*this, old, recognizer_);
}

void HTFFlickerWallpaperView::_handlePress(PWGestureRecognizer& recognizer)
{
    switch (recognizer.state()) {
    case PWGestureRecognizerState::Began:
        _setInteracting(true);
        if (!flickerMode_ && playbackState_ == HTFFlickerPlaybackStateStill) {
            _setPlaybackState(HTFFlickerPlaybackStateLoading);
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
}

void HTFFlickerWallpaperView::_setPlaybackState(int state)
{
    if (state == playbackState_)
        return;
    const bool wasStill = playbackState_ == HTFFlickerPlaybackStateStill;
    playbackState_ = state;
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
    _setPlaybackState(state);
    switch (state) {
    case HTFFlickerPlaybackStateReady:
        _setPlaybackState(HTFFlickerPlaybackStateStarting);
        _scheduleStep(kStartDuration, HTFFlickerPlaybackStatePlaying);
        break;
    case HTFFlickerPlaybackStatePlaying:
        _scheduleStep(kVideoDuration, HTFFlickerPlaybackStateSettling);
        break;
    case HTFFlickerPlaybackStateSettling:
        _scheduleStep(kSettleDuration, HTFFlickerPlaybackStateStill);
        break;
    default:
        break;
    }
}

void HTFFlickerWallpaperView::_stopPlayback()
{
    if (auto step = std::exchange(pendingStep_, nullptr))
        step->cancel();
    _setPlaybackState(HTFFlickerPlaybackStateStill);
}
