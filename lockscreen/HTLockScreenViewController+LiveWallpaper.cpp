#include "lockscreen/HTLockScreenViewController.h"

#include "aggregation/AGClient.h"
#include "core/HTDefaults.h"
#include "device/HTBacklightController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWDateFormatterCache.h"
#include "hearthfoundation/HTWallpaperDefaults.h"
#include "settings/HTFlickerWallpaperSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "wallpaper/HTWallpaperController.h"

#include <array>
#include <utility>

namespace {

constexpr const char* kFlickerIdleTimerReason = "HTLockScreenPlayingFlickerIdleTimerDisabledReason";
constexpr const char* kFlickerScrollingRequester = "FlickerPlaying";
constexpr const char* kFlickerFadeRequester = "Flicker Playing";
constexpr const char* kFlickerPlayCountKey = "com.varnel.hearth.flickerwallpaper.playcount";
// The elements come back this long after the finger leaves a playing wallpaper.
constexpr double kFlickerNotPlayingDelay = 0.3;
constexpr double kFlickerFadeDuration = 0.5;

std::shared_ptr<HTFFlickerWallpaperView> liveWallpaperView()
{
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    return wallpaper ? std::dynamic_pointer_cast<HTFFlickerWallpaperView>(wallpaper->flickerWallpaperView()) : nullptr;
}

std::shared_ptr<HTFlickerWallpaperSettings> currentFlickerSettings()
{
    auto root = HTPrototypeController::sharedInstance()->rootSettings();
    return root ? root->flickerWallpaperSettings() : nullptr;
}

// The reported count is coarse: the largest step not above it.
std::int64_t playCountBucket(std::int64_t count)
{
    constexpr std::array<std::int64_t, 7> kBuckets{1, 10, 20, 50, 100, 500, 1000};
    std::int64_t bucket = kBuckets.front();
    for (const std::int64_t step : kBuckets)
        if (count >= step)
            bucket = step;
    return bucket;
}

} // namespace

void HTLockScreenViewController::_attachFlickerWallpaperView()
{
    if (!flickerWallpaperSettings_)
        flickerWallpaperSettings_ = currentFlickerSettings();
    auto live = liveWallpaperView();
    if (!live)
        return;
    auto self = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    live->setFlickerDelegate(self);
    auto recognizer = live->flickerGestureRecognizer();
    recognizer->setDelegate(self);
    if (auto view = lockScreenView(); view && flickerGestureDisabledReasons_.empty())
        view->setFlickerGestureRecognizer(recognizer);
}

void HTLockScreenViewController::flickerWallpaperViewPlaybackStateDidChange(HTFFlickerWallpaperView& view)
{
    auto backlight = HTBacklightController::sharedInstance();
    switch (view.flickerPlaybackState()) {
    case HTFFlickerPlaybackStateUnknown:
        FN_ASSERT(false, "unknown is not a valid state");
        break;
    case HTFFlickerPlaybackStateStill:
        // An unlock that came while it played left the still for now.
        if (shouldTransitionFlickerWallpaperToStillWhenPlaybackFinishes_)
            _prepareWallpaperForUnlockedMode();
        [[fallthrough]];
    case HTFFlickerPlaybackStateSettling:
        backlight->setIdleTimerDisabledForReason(false, kFlickerIdleTimerReason);
        _updateUIForPlayingImmediately(false, true);
        break;
    case HTFFlickerPlaybackStateLoading:
    case HTFFlickerPlaybackStateReady:
    case HTFFlickerPlaybackStateStarting:
        backlight->setIdleTimerDisabledForReason(true, kFlickerIdleTimerReason);
        break;
    case HTFFlickerPlaybackStatePlaying:
        backlight->setIdleTimerDisabledForReason(true, kFlickerIdleTimerReason);
        _incrementFlickerPlayCount();
        _updateUIForPlayingImmediately(true, true);
        break;
    default:
        break;
    }
}

void HTLockScreenViewController::flickerWallpaperViewIsInteractingDidChange(HTFFlickerWallpaperView& view)
{
    const bool interacting = view.isFlickerInteracting();
    if (view.flickerPlaybackState() == HTFFlickerPlaybackStatePlaying) {
        if (interacting && !flickerPlayerIsInteracting_)
            _updateUIForPlayingImmediately(true, true);
        else if (!interacting && flickerPlayerIsInteracting_)
            _updateUIForPlayingImmediately(false, false);
    }
    flickerPlayerIsInteracting_ = interacting;
}

void HTLockScreenViewController::flickerWallpaperViewDidReplaceGestureRecognizerWithGestureRecognizer(
    HTFFlickerWallpaperView&, const std::shared_ptr<PWGestureRecognizer>& oldRecognizer,
    const std::shared_ptr<PWGestureRecognizer>& newRecognizer)
{
    if (oldRecognizer)
        oldRecognizer->setDelegate(nullptr);
    if (newRecognizer)
        newRecognizer->setDelegate(std::static_pointer_cast<HTLockScreenViewController>(shared_from_this()));
    if (auto view = lockScreenView(); view && flickerGestureDisabledReasons_.empty())
        view->setFlickerGestureRecognizer(newRecognizer);
}

bool HTLockScreenViewController::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>&,
                                                                     const std::shared_ptr<PWTouch>& touch)
{
    auto view = lockScreenView();
    return view && touch && view->_flickerGestureZone().containsPoint(touch->locationInView(view));
}

bool HTLockScreenViewController::gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>&)
{
    // Rows, the media controls or an overlay lie over the picture: a press is theirs.
    if (hasNotifications())
        return false;
    auto view = lockScreenView();
    return view && view->mediaControlsHidden() && prioritizedOverlays_.empty();
}

void HTLockScreenViewController::_setFlickerGestureDisabledForRequester(bool disabled, const char* requester)
{
    FN_PARAMETER_ASSERT(requester);
    auto view = lockScreenView();
    if (disabled) {
        flickerGestureDisabledReasons_.insert(requester);
        if (view)
            view->setFlickerGestureRecognizer(nullptr);
        return;
    }
    if (flickerGestureDisabledReasons_.erase(requester) == 0 || !flickerGestureDisabledReasons_.empty())
        return;
    auto live = liveWallpaperView();
    if (view && live)
        view->setFlickerGestureRecognizer(live->flickerGestureRecognizer());
}

void HTLockScreenViewController::_updateUIForPlayingImmediately(bool playing, bool immediately)
{
    if (auto pending = std::exchange(pendingFlickerNotPlayingUpdate_, nullptr))
        pending->cancel();
    if (immediately) {
        _actuallyUpdateUIForFlickerPlaying(playing);
        return;
    }
    if (playing)
        return;
    std::weak_ptr<HTLockScreenViewController> weak = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    pendingFlickerNotPlayingUpdate_ = FNQueue::main()->asyncAfter(kFlickerNotPlayingDelay, [weak] {
        if (auto self = weak.lock()) {
            self->pendingFlickerNotPlayingUpdate_ = nullptr;
            self->_actuallyUpdateUIForFlickerNotPlaying();
        }
    });
}

void HTLockScreenViewController::_actuallyUpdateUIForFlickerPlaying(bool playing)
{
    if (!flickerWallpaperSettings_)
        flickerWallpaperSettings_ = currentFlickerSettings();
    const auto& settings = flickerWallpaperSettings_;
    if (!settings || settings->flickerLoopFadesOutUI()) {
        std::weak_ptr<HTLockScreenViewController> weak = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
        PWView::animateWithDurationDelayOptionsAnimationsCompletion(
            kFlickerFadeDuration, 0, PWViewAnimationOptionBeginFromCurrentState,
            [weak, playing] {
                if (auto self = weak.lock())
                    self->_fadeViewsForFlickerPlaying(playing);
            },
            nullptr);
    }
    if (!settings || settings->knollCancelsScroll())
        if (auto view = lockScreenView())
            view->setScrollingDisabledForRequester(playing, kFlickerScrollingRequester);
}

void HTLockScreenViewController::_fadeViewsForFlickerPlaying(bool playing)
{
    if (auto view = lockScreenView()) {
        view->setSlideToUnlockHiddenForRequester(playing, kFlickerFadeRequester);
        view->setStatusTextHiddenForRequester(playing, kFlickerFadeRequester);
        view->setDeviceInformationTextHiddenForRequester(playing, kFlickerFadeRequester);
        view->setMediaControlsHiddenForRequester(playing, kFlickerFadeRequester);
    }
    _updateDateTimerStatusBarAndLockSlider();
}

void HTLockScreenViewController::_incrementFlickerPlayCount()
{
    HTWallpaperDefaults& defaults = *HTDefaults::localDefaults()->wallpaperDefaults();
    const FNDate now = FNDate::now();
    const auto last = defaults.dateFlickerWallpaperLastPlayed();
    const bool today = last && GWDateFormatterCache::startOfDayForDate(*last).timeIntervalSinceReferenceDate ==
                                   GWDateFormatterCache::startOfDayForDate(now).timeIntervalSinceReferenceDate;
    std::int64_t count = defaults.flickerWallpaperPlayCount();
    FNDate date = last.value_or(now);
    if (today) {
        ++count;
    } else {
        count = 1;
        date = now;
    }
    defaults.setDateFlickerWallpaperLastPlayed(date);
    defaults.setFlickerWallpaperPlayCount(count);
    AGClientSetValueForScalarKey(kFlickerPlayCountKey, playCountBucket(count));
}
