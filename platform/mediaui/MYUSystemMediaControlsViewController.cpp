/*
 * Draws a now-playing panel and keeps it in step with the media service and the system volume.
 * Notifications lead to fresh queries, whose answers leave a position, the moment it was taken and
 * a rate; the position shown is worked out from these when it is needed. Taps and the end of a
 * scrub go out as commands. One delayed call on the main queue moves the times on, and it is set
 * up anew after a change to playing, visibility, the update switch, the length or the stamp.
 */
#include "mediaui/MYUSystemMediaControlsViewController.h"

#include "audio/AQSystemController.h"
#include "compositing/GXSymbolGlyph.h"
#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNDate.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "medialink/MQMediaLink.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWSlider.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The media-remote command each button sends.
unsigned myuMediaControlsCommand(long controlType)
{
    // Any type other than previous and next falls to the toggle, so the caller checks first that
    // the type has a button.
    switch (controlType) {
    case MYUSystemMediaControlTypePrevious:
        return kMQMediaLinkCommandPreviousTrack;
    case MYUSystemMediaControlTypeNext:
        return kMQMediaLinkCommandNextTrack;
    default:
        return kMQMediaLinkCommandTogglePlayPause;
    }
}

// Artwork is outside input: a picture past this is not shown.
constexpr double kMYUMaximumArtworkPixels = 2048.0 * 2048.0;

double myuScreenScale()
{
    auto screen = PWScreen::mainScreen();
    return screen ? screen->scale() : 2;
}

// The controls' glyphs, drawn in the ink at the screen's scale in their own boxes.
std::shared_ptr<PWImage> myuGlyphImage(GXSymbolGlyph glyph, const GXColor& ink)
{
    return PWImage::imageWithBitmap(GXSymbolGlyphImage(glyph, GXSymbolGlyphDesignSize(glyph), myuScreenScale(), ink));
}

// "1:05", "12:40" or "1:02:03"; a time not known is "--:--".
std::string myuTimeText(double seconds)
{
    // Tested before the cast below, because converting an infinite, NaN or far too large double to
    // an integer is undefined.
    if (!std::isfinite(seconds) || seconds < 0)
        return "--:--";
    // Fractions are dropped, not rounded: 3723.9 becomes 3723, which gives 1 hour, 62 % 60 = 2
    // minutes and 3 seconds, "1:02:03".
    const auto whole = static_cast<long long>(std::floor(seconds));
    if (whole >= 3600)
        return FNFormat("%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return FNFormat("%lld:%02lld", whole / 60, whole % 60);
}

// Reads a number from a record that may lack it or hold something else. NaN and infinity also give
// the fallback, so the clamps and divisions done later work on finite values.
double myuNumber(const FNValue& value, double fallback = 0)
{
    if (!value.isNumber())
        return fallback;
    const double number = value.doubleValue();
    return std::isfinite(number) ? number : fallback;
}

} // namespace

MYUSystemMediaControlsViewController::~MYUSystemMediaControlsViewController()
{
    // The controls can outlive the controller if something else holds them, so their handlers are
    // taken off here. The raw pointer names the target because shared_from_this() no longer works
    // in a destructor; ~0u covers every event bit.
    for (const auto& entry : buttons_)
        entry.second->removeTargetForControlEvents(this, ~0u);
    for (const auto& slider : {scrubber_, volumeSlider_})
        if (slider)
            slider->removeTargetForControlEvents(this, ~0u);
    if (pendingTimeUpdate_)
        pendingTimeUpdate_->cancel();
}

std::shared_ptr<PWButton> MYUSystemMediaControlsViewController::buttonForControlType(long controlType) const
{
    auto found = buttons_.find(controlType);
    return found == buttons_.end() ? nullptr : found->second;
}

void MYUSystemMediaControlsViewController::loadView()
{
    auto view = std::make_shared<PWView>();
    // Style 1 sits on the control centre's dark frost: light ink.
    const double inkWhite = style_ == 1 ? 1 : 0;
    auto ink = PWColor::colorWithWhiteAlpha(inkWhite, 0.9);
    auto faint = PWColor::colorWithWhiteAlpha(inkWhite, 0.55);
    // Makes a label and adds it to the view at once, so the order of the calls is also the
    // stacking order.
    auto label = [&](double size, const std::shared_ptr<PWColor>& colour, PWLabel::Alignment alignment) {
        auto made = std::make_shared<PWLabel>();
        made->setFont(PWFont::systemFontOfSize(size));
        made->setTextColor(colour);
        made->setTextAlignment(alignment);
        view->addSubview(made);
        return made;
    };
    artworkView_ = std::make_shared<PWImageView>();
    artworkView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(inkWhite, 0.12));
    artworkView_->setClipsToBounds(true);
    artworkView_->layer()->setCornerRadius(3);
    view->addSubview(artworkView_);
    titleLabel_ = label(15, ink, PWLabel::Alignment::Center);
    titleLabel_->setText("Not Playing");
    detailLabel_ = label(12, faint, PWLabel::Alignment::Center);
    elapsedLabel_ = label(11, faint, PWLabel::Alignment::Left);
    remainingLabel_ = label(11, faint, PWLabel::Alignment::Right);

    // The handlers below are held by controls that this controller owns; a strong pointer in them
    // would form a cycle and keep the controller from being destroyed.
    std::weak_ptr<MYUSystemMediaControlsViewController> weakSelf =
        std::static_pointer_cast<MYUSystemMediaControlsViewController>(shared_from_this());
    scrubber_ = PWSlider::make();
    // Stays off until a record with a length above zero arrives, as there is nothing to seek in
    // before that.
    scrubber_->setEnabled(false);
    // While the finger moves, only the time texts follow it. The seek command waits for the touch
    // to end, so one drag sends one command and not a stream of them.
    scrubber_->addTargetActionForControlEvents(
        shared_from_this(),
        [weakSelf](const std::shared_ptr<PWControl>&) {
            if (auto self = weakSelf.lock())
                self->updateTimes();
        },
        PWControlEventValueChanged);
    scrubber_->addTargetActionForControlEvents(
        shared_from_this(),
        [weakSelf](const std::shared_ptr<PWControl>&) {
            if (auto self = weakSelf.lock())
                self->scrubberDidEndTracking();
        },
        PWControlEventTouchUpInside | PWControlEventTouchUpOutside | PWControlEventTouchCancel);
    view->addSubview(scrubber_);

    const GXColor glyphInk{inkWhite, inkWhite, inkWhite, 0.9};
    const GXColor pressedInk{inkWhite, inkWhite, inkWhite, 0.4};
    for (const auto& [type, glyph] : {std::pair{MYUSystemMediaControlTypePrevious, GXSymbolGlyph::Previous},
                                      std::pair{MYUSystemMediaControlTypePlayPause, GXSymbolGlyph::Play},
                                      std::pair{MYUSystemMediaControlTypeNext, GXSymbolGlyph::Next}}) {
        auto button = std::make_shared<PWButton>(FNRect::make(0, 0, kButtonSize, kButtonSize));
        button->setImageForState(myuGlyphImage(glyph, glyphInk), PWControlStateNormal);
        button->setImageForState(myuGlyphImage(glyph, pressedInk), PWControlStateHighlighted);
        const long controlType = type;
        button->addTargetActionForControlEvents(
            shared_from_this(),
            [weakSelf, controlType](const std::shared_ptr<PWControl>&) {
                if (auto self = weakSelf.lock())
                    self->receiveTapOnControlType(controlType);
            },
            PWControlEventTouchUpInside);
        buttons_[type] = button;
        view->addSubview(button);
    }

    volumeSlider_ = PWSlider::make();
    volumeSlider_->setMinimumValueImage(myuGlyphImage(GXSymbolGlyph::QuietSpeaker, glyphInk));
    volumeSlider_->setMaximumValueImage(myuGlyphImage(GXSymbolGlyph::LoudSpeaker, glyphInk));
    // The value is read from the slider that sent the event; the weak pointer only tells whether
    // the controller is still there.
    volumeSlider_->addTargetActionForControlEvents(
        shared_from_this(),
        [weakSelf](const std::shared_ptr<PWControl>& control) {
            if (weakSelf.lock())
                AQSystemController::sharedInstance()->setVolumeToForCategory(std::static_pointer_cast<PWSlider>(control)->value(),
                                                                             kVolumeCategory);
        },
        PWControlEventValueChanged);
    view->addSubview(volumeSlider_);
    setView(view);

    auto center = FNNotificationCenter::defaultCenter();
    // What plays, and whether it plays; off, a change is caught up with once updates come back on.
    observations_.push_back(center->addObserverForNames(
        {kMQMediaLinkNowPlayingInfoDidChangeNotification, kMQMediaLinkNowPlayingApplicationIsPlayingDidChangeNotification}, nullptr,
        nullptr, [weakSelf](const auto&) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            if (self->persistentUpdatesEnabled_)
                self->refreshNowPlaying();
            else
                self->missedNowPlayingChange_ = true;
        }));
    observations_.push_back(center->addObserverForNames(
        {AQSystemController_SystemVolumeDidChangeNotification, AQSystemController_EffectiveVolumeDidChangeNotification}, nullptr,
        FNQueue::main(), [weakSelf](const auto&) {
            if (auto self = weakSelf.lock())
                self->refreshVolume();
        }));
    // The observers report later changes only, so the present state is asked for once here, after
    // all the views that the answers fill have been made.
    refreshNowPlaying();
    refreshVolume();
}

void MYUSystemMediaControlsViewController::setPersistentUpdatesEnabled(bool enabled)
{
    if (enabled == persistentUpdatesEnabled_)
        return;
    persistentUpdatesEnabled_ = enabled;
    // The order of the tests matters: the missed mark is cleared only when updates come on, and
    // then even without a loaded view, since loadView() does a refresh of its own.
    if (enabled && std::exchange(missedNowPlayingChange_, false) && isViewLoaded())
        refreshNowPlaying();
    // Needed both ways: switching off cancels the pending tick, switching on starts ticking again
    // if something plays in sight.
    scheduleTimeUpdate();
}

void MYUSystemMediaControlsViewController::refreshNowPlaying()
{
    std::weak_ptr<MYUSystemMediaControlsViewController> weakSelf =
        std::static_pointer_cast<MYUSystemMediaControlsViewController>(shared_from_this());
    const double scale = myuScreenScale();
    // The service counts in pixels, so the side in points is scaled and rounded up: 50 points at
    // scale 3 would ask for 150.
    const int side = int(std::ceil(kArtworkSize * scale));
    MQMediaLinkGetNowPlayingInfoWithOptionalArtwork(side, side, true, FNQueue::main(), [weakSelf](const FNValue& info) {
        // The answer comes later on the main queue, when the controller may be gone; the label
        // test makes sure there are views to fill.
        if (auto self = weakSelf.lock(); self && self->titleLabel_)
            self->applyNowPlayingInfo(info);
    });
    MQMediaLinkGetNowPlayingApplicationIsPlaying(FNQueue::main(), [weakSelf](bool playing) {
        if (auto self = weakSelf.lock(); self && self->titleLabel_)
            self->setPlaying(playing);
    });
}

void MYUSystemMediaControlsViewController::applyNowPlayingInfo(const FNValue& info)
{
    // Each field is replaced, also by an empty value, so nothing of the previous item stays on
    // screen. An empty record ends as "Not Playing" with no detail, no artwork and a length of 0.
    const std::string title = info[kMQMediaLinkNowPlayingInfoTitle].stringValue();
    titleLabel_->setText(title.empty() ? std::string("Not Playing") : title);
    std::string detail = info[kMQMediaLinkNowPlayingInfoArtist].stringValue();
    // The dash appears only between two texts: with artist and album both are joined, with one of
    // them that one stands alone.
    if (const std::string album = info[kMQMediaLinkNowPlayingInfoAlbum].stringValue(); !album.empty())
        detail = detail.empty() ? album : detail + " \u2014 " + album;
    detailLabel_->setText(detail);

    std::shared_ptr<PWImage> artwork;
    if (const FNData* data = info[kMQMediaLinkNowPlayingInfoArtworkData].asData(); data && !data->empty()) {
        // A picture that cannot be read shows the empty plate.
        if (auto bitmap = GXImage::imageWithData(*data, myuScreenScale(), nullptr, kMYUMaximumArtworkPixels))
            artwork = PWImage::imageWithBitmap(std::move(bitmap));
    }
    artworkView_->setImage(artwork);

    // A negative length is raised to 0, and 0 means a length not known from here on. The rate
    // falls back to 1, so a record without one still advances while playing.
    duration_ = std::max(0.0, myuNumber(info[kMQMediaLinkNowPlayingInfoDuration]));
    elapsedAtStamp_ = std::max(0.0, myuNumber(info[kMQMediaLinkNowPlayingInfoElapsedTime]));
    rate_ = myuNumber(info[kMQMediaLinkNowPlayingInfoPlaybackRate], 1);
    const std::optional<FNDate> stamp = info[kMQMediaLinkNowPlayingInfoTimestamp].asDate();
    stampDate_ = (stamp ? *stamp : FNDate::now()).timeIntervalSinceReferenceDate;
    // Left alone under a finger, since a new range would change what the held position means. The
    // maximum is at least 1, which keeps the range from being empty when the length is 0.
    if (!scrubber_->isTracking()) {
        scrubber_->setEnabled(duration_ > 0);
        scrubber_->setMaximumValue(float(std::max(duration_, 1.0)));
    }
    updateTimes();
    scheduleTimeUpdate();
}

// Works out the position from the last stamp: 30 seconds at the stamp, rate 1 and 12 seconds since
// give 42, or 40 if the item is only 40 long. While paused the stamped position is returned as it
// is. A stamp that lies in the future counts as no time passed, and without a length only the
// lower bound applies.
double MYUSystemMediaControlsViewController::elapsedTime() const
{
    double elapsed = elapsedAtStamp_;
    if (playing_)
        elapsed += rate_ * std::max(0.0, FNDate::now().timeIntervalSinceReferenceDate - stampDate_);
    return duration_ > 0 ? std::clamp(elapsed, 0.0, duration_) : std::max(0.0, elapsed);
}

void MYUSystemMediaControlsViewController::setPlaying(bool playing)
{
    if (playing == playing_)
        return;
    // The time played so far is kept as the new stamp, so a pause holds the scrubber where it is.
    const double elapsed = elapsedTime();
    // The flag changes only after the position has been read, because elapsedTime() counts by it.
    // Pausing 12 seconds after a stamp of 30 thus stores 42; with the flag cleared first it would
    // fall back to 30.
    playing_ = playing;
    elapsedAtStamp_ = elapsed;
    stampDate_ = FNDate::now().timeIntervalSinceReferenceDate;
    updatePlayPauseGlyph();
    updateTimes();
    scheduleTimeUpdate();
}

void MYUSystemMediaControlsViewController::updatePlayPauseGlyph()
{
    auto button = buttonForControlType(MYUSystemMediaControlTypePlayPause);
    if (!button)
        return;
    const double inkWhite = style_ == 1 ? 1 : 0;
    const GXSymbolGlyph glyph = playing_ ? GXSymbolGlyph::Pause : GXSymbolGlyph::Play;
    // Both states are replaced together, or a press would flash the glyph of the former state.
    button->setImageForState(myuGlyphImage(glyph, GXColor{inkWhite, inkWhite, inkWhite, 0.9}), PWControlStateNormal);
    button->setImageForState(myuGlyphImage(glyph, GXColor{inkWhite, inkWhite, inkWhite, 0.4}), PWControlStateHighlighted);
}

void MYUSystemMediaControlsViewController::updateTimes()
{
    // Null until loadView() has run; the labels used below are made before the scrubber, so this
    // one test covers them too.
    if (!scrubber_)
        return;
    // With no length there is no place on the scrubber and no time left to tell, but the time
    // played still shows while something plays.
    if (duration_ <= 0) {
        scrubber_->setValue(0);
        elapsedLabel_->setText(duration_ > 0 || playing_ ? myuTimeText(elapsedTime()) : "--:--");
        remainingLabel_->setText("--:--");
        return;
    }
    // Under a finger the scrubber says where the player will go; else where it is.
    const double shown = scrubber_->isTracking() ? double(scrubber_->value()) : elapsedTime();
    // Written only when no finger is on it, otherwise the thumb would be pulled back to the
    // playing position in the middle of a drag.
    if (!scrubber_->isTracking())
        scrubber_->setValue(float(shown));
    elapsedLabel_->setText(myuTimeText(shown));
    // Both texts drop fractions: 65.4 seconds into an item of 200 shows "1:05" and, for the 134.6
    // left, "-2:14".
    remainingLabel_->setText("-" + myuTimeText(std::max(0.0, duration_ - shown)));
}

void MYUSystemMediaControlsViewController::scheduleTimeUpdate()
{
    // Cancelling first keeps at most one tick pending however often this is called, and makes the
    // call a plain stop when the conditions below do not hold.
    if (pendingTimeUpdate_) {
        pendingTimeUpdate_->cancel();
        pendingTimeUpdate_ = nullptr;
    }
    // The times move on only while something plays where someone can see it.
    if (!playing_ || !appeared_ || !persistentUpdatesEnabled_ || duration_ <= 0)
        return;
    const double elapsed = elapsedTime();
    // Aims at the moment the shown second changes: at 65.4 and rate 1 that is 0.6 seconds away, at
    // rate 2 it is 0.3. A rate of 0 or less would make the division useless, so it waits a second.
    const double toNextSecond = rate_ > 0 ? (std::floor(elapsed) + 1 - elapsed) / rate_ : 1;
    std::weak_ptr<MYUSystemMediaControlsViewController> weakSelf =
        std::static_pointer_cast<MYUSystemMediaControlsViewController>(shared_from_this());
    // The lower bound stops a burst of ticks just short of a whole second. The upper one makes
    // slow rates tick early: at rate 0.5 a full second takes 2, and the wait is cut to 1.
    pendingTimeUpdate_ = FNQueue::main()->asyncAfter(std::clamp(toNextSecond, 0.05, 1.0), [weakSelf] {
        if (auto self = weakSelf.lock()) {
            // Cleared before rescheduling, so the next call does not try to cancel the tick that
            // is running now.
            self->pendingTimeUpdate_ = nullptr;
            self->updateTimes();
            self->scheduleTimeUpdate();
        }
    });
}

void MYUSystemMediaControlsViewController::scrubberDidEndTracking()
{
    if (duration_ <= 0)
        return;
    // The clamp matters for items shorter than a second, where the scrubber still runs to 1: with
    // a length of 0.5, a thumb at the end gives 0.5.
    const double position = std::clamp(double(scrubber_->value()), 0.0, duration_);
    MQMediaLinkSendCommand(kMQMediaLinkCommandChangePlaybackPosition,
                           FNValue::dictionary({{kMQMediaLinkOptionPlaybackPosition, position}}));
    // Shown there until the player's next record says otherwise.
    elapsedAtStamp_ = position;
    stampDate_ = FNDate::now().timeIntervalSinceReferenceDate;
    // Restamping moved the second boundary, so the texts are redrawn and the old tick is replaced.
    updateTimes();
    scheduleTimeUpdate();
}

void MYUSystemMediaControlsViewController::refreshVolume()
{
    // A change of volume reported during a drag must not move the thumb away from the finger.
    if (!volumeSlider_ || volumeSlider_->isTracking())
        return;
    float volume = 0;
    // When the volume cannot be read, the slider rests in the middle; this sets only the picture,
    // not the system volume.
    if (AQSystemController::sharedInstance()->getVolumeForCategory(&volume, kVolumeCategory))
        volumeSlider_->setValue(volume);
    else
        volumeSlider_->setValue(0.5f);
}

void MYUSystemMediaControlsViewController::viewWillAppear(bool animated)
{
    PWViewController::viewWillAppear(animated);
    // Set before the scheduling below, which refuses to tick while it is false. The times are
    // redrawn as well, since no ticks ran while the view was out of sight.
    appeared_ = true;
    refreshVolume();
    updateTimes();
    scheduleTimeUpdate();
}

void MYUSystemMediaControlsViewController::viewDidDisappear(bool animated)
{
    PWViewController::viewDidDisappear(animated);
    appeared_ = false;
    // With the flag now false, this call only cancels the pending tick.
    scheduleTimeUpdate();
}

void MYUSystemMediaControlsViewController::viewDidLayoutSubviews()
{
    PWViewController::viewDidLayoutSubviews();
    const FNRect bounds = view()->bounds();
    const double width = bounds.size.width;
    const double margin = 12;
    // Four rows (scrubber, what plays, transport, volume), the height left shared out between them.
    const double rows = kScrubberRowHeight + kArtworkSize + kButtonSize + kVolumeRowHeight;
    // Four rows leave five gaps, counting those above the first and below the last, so 50 spare
    // points give 10 each. In a view too low for the rows the gap is 0 and they run past the
    // bottom edge.
    const double gap = std::max(0.0, (bounds.size.height - rows) / 5);
    double y = gap;
    const double inner = std::max(0.0, width - 2 * margin);
    elapsedLabel_->setFrame(FNRect::make(margin, y, kTimeLabelWidth, kScrubberRowHeight));
    remainingLabel_->setFrame(FNRect::make(width - margin - kTimeLabelWidth, y, kTimeLabelWidth, kScrubberRowHeight));
    // Takes what the two time labels leave, with 4 points of air beside each; a very narrow view
    // gives a width of 0 and not a negative one.
    scrubber_->setFrame(FNRect::make(margin + kTimeLabelWidth + 4, y, std::max(0.0, inner - 2 * (kTimeLabelWidth + 4)), kScrubberRowHeight));
    y += kScrubberRowHeight + gap;
    artworkView_->setFrame(FNRect::make(margin, y, kArtworkSize, kArtworkSize));
    // The text keeps clear of the artwork on both sides, so it stands centred.
    const double textInset = margin + kArtworkSize + 8;
    const double textWidth = std::max(0.0, width - 2 * textInset);
    const double textTop = std::round(y + (kArtworkSize - kTitleHeight - kDetailHeight) / 2);
    titleLabel_->setFrame(FNRect::make(textInset, textTop, textWidth, kTitleHeight));
    detailLabel_->setFrame(FNRect::make(textInset, textTop + kTitleHeight, textWidth, kDetailHeight));
    y += kArtworkSize + gap;
    const double midX = width / 2;
    const long order[] = {MYUSystemMediaControlTypePrevious, MYUSystemMediaControlTypePlayPause, MYUSystemMediaControlTypeNext};
    // The factor index - 1 runs over -1, 0 and 1, so play/pause sits in the middle with the others
    // at equal distances. The lookup would insert a null entry for a missing type, so it depends
    // on loadView() having made all three.
    for (int index = 0; index < 3; ++index)
        buttons_[order[index]]->setFrame(
            FNRect::make(std::round(midX + (index - 1) * kButtonSpacing - kButtonSize / 2), std::round(y), kButtonSize, kButtonSize));
    y += kButtonSize + gap;
    volumeSlider_->setFrame(FNRect::make(margin, std::round(y), inner, kVolumeRowHeight));
}

void MYUSystemMediaControlsViewController::receiveTapOnControlType(long controlType)
{
    // A type without a button sends no command, though the delegate is still told of it. For a
    // known type the command has gone out before the delegate hears of the tap.
    if (buttons_.contains(controlType))
        MQMediaLinkSendCommand(myuMediaControlsCommand(controlType), FNValue());
    if (auto delegate = this->delegate())
        delegate->systemMediaControlsViewControllerDidReceiveTapOnControlType(*this, controlType);
}
