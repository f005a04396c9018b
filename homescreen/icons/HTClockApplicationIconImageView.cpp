/*
 * Draws a live clock icon: three hands and two dots over a dial picture, turned to the current
 * time. The moving views share one repeating timer, which starts when the first view begins to
 * move and stops when the last one leaves. Each fire works out the time once and passes it to the
 * views with flags saying which hands are due. Icon assignment, override dates, significant time
 * changes and icon editing feed into the same drawing path, either by pausing a view, redrawing
 * all its hands or thinning out the ticks. Shared state is built on first use and can be dropped
 * by a process state reset.
 */
#include "homescreen/icons/HTClockApplicationIconImageView.h"

#include "compositing/LYActionScope.h"
#include "compositing/LYLayer.h"
#include "compositing/LYTransform3D.h"
#include "core/HTNotifications.h"
#include "device/HTDateTimeController.h"
#include "foundation/FNBundle.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimeZone.h"
#include "foundation/FNTimer.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListDeviceFacts.h"
#include "homescreen/icons/HTIconImageFormats.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconSupport.h"
#include "tessera/TZBitmap.h"
#include "tessera/TZIconRendering.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWIconImages.h"
#include "toolkit/PWImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kClockTickInterval = 0.1;
// Counter units added per fire. Ten fires make a second, so 60 units stand for one second in the
// three limits below.
constexpr int kClockTickStep = 6;
// 21600 units are 3600 fires, about six minutes, in which the hour hand travels 3 degrees.
constexpr int kClockTickCounterWrap = 21600;
// 360 units are 60 fires, about six seconds, in which the minute hand travels 0.6 degrees. The
// wrap above must stay a multiple of this, because the hour hand is turned only on a fire that
// also turns the minute hand.
constexpr int kClockMinuteTickPeriod = 360;
constexpr int kClockEditingCounterWrap = 60;
constexpr const char* kClockDialResource = "ClockIconBackgroundSquare";

// Sizes of the hands and dots, in points, per device.
struct HTClockHandGeometry {
    FNSize hours;
    FNSize minutes;
    FNSize seconds;
    // A fraction of the hand's width: 0 puts the left edge on the clock's centre, 1 the right
    // edge.
    double secondsAnchorX = 0;
    double centreDot = 0;
    double secondsDot = 0;
    // How far the seconds hand reaches past the centre, on the side away from its tip.
    double tail = 0;
};

// Tablets are split by reference height first and by scale second, so a tall tablet gets the
// largest set whatever its scale. Other devices are split by scale alone. The thirds used above
// scale 2 fall on whole pixels at scale 3: 71/3 points is 71 pixels, and the 1/3 point seconds
// hand is one pixel wide.
HTClockHandGeometry clockHandGeometryForDevice()
{
    const HTIconListDeviceFacts facts = HTIconListDeviceFacts::current();
    const double scale = facts.screenScale;
    if (facts.isTabletClass()) {
        if (facts.referenceHeight > 1024)
            return {{1.65, 22.5}, {1.65, 30.1}, {0.5, 36.0}, 0, 4.4, 2.2, 5};
        if (scale > 1)
            return {{1.5, 20.5}, {1.5, 28.0}, {0.5, 33.0}, 0, 4.0, 2.0, 5};
        return {{2.0, 20.0}, {2.0, 29.0}, {1.0, 33.0}, 1.0, 6.0, 2.0, 5};
    }
    if (scale > 2)
        return {{1.0, 16.0}, {1.0, double(71.0f / 3.0f)}, {double(1.0f / 3.0f), double(83.0f / 3.0f)}, 1.0,
                double(8.0f / 3.0f), double(4.0f / 3.0f), 4};
    return {{1.0, 16.0}, {1.0, 23.5}, {0.5, 27.5}, 1.0, 3.0, 1.0, 4};
}

// Chosen once per process, at the class's first use.
HTClockHandGeometry clockHandGeometry()
{
    static FNProcessFact<HTClockHandGeometry> geometry(clockHandGeometryForDevice);
    return geometry.get();
}

// A clock view whose hands move, kept weakly: the timer moving them keeps no view alive.
struct HTClockMovingView {
    // Used only to compare identity, never dereferenced. In a view's destructor the weak handle
    // has already expired, and this pointer is what still finds the entry to remove.
    const HTClockApplicationIconImageView* view;
    std::weak_ptr<HTClockApplicationIconImageView> handle;
};

// What every clock view shares: the views that move, their one timer, the zone the components
// are read in, the tick counters and the editing state.
struct HTClockSharedState {
    HTClockSharedState();
    ~HTClockSharedState()
    {
        if (timer)
            timer->invalidate();
    }
    std::vector<HTClockMovingView> animating;
    std::shared_ptr<FNTimer> timer;
    std::shared_ptr<FNTimeZone> zone = FNTimeZone::systemTimeZone();
    int tickCounter = 0;
    bool editing = false;
    int editingCounter = 0;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations;
};

// Gives access without creating anything. Queries and the stopping path use this, so that
// destroying a view after a reset does not build the shared state again; the slot may therefore be
// null.
std::unique_ptr<HTClockSharedState>& clockSharedSlot()
{
    static std::unique_ptr<HTClockSharedState> slot;
    return slot;
}
const FNProcessStateReset kResetClockShared([] { clockSharedSlot().reset(); });

// The views that move and are still alive; a view may leave the set while it is told, so a round
// goes over this copy.
std::vector<std::shared_ptr<HTClockApplicationIconImageView>> clockMovingViews(const HTClockSharedState& shared)
{
    std::vector<std::shared_ptr<HTClockApplicationIconImageView>> views;
    for (const HTClockMovingView& moving : shared.animating)
        if (auto view = moving.handle.lock())
            views.push_back(std::move(view));
    // The strong references also keep each view alive until the round is over, even if its last
    // other owner lets go meanwhile.
    return views;
}

HTClockSharedState& clockShared()
{
    std::unique_ptr<HTClockSharedState>& slot = clockSharedSlot();
    if (!slot)
        slot = std::make_unique<HTClockSharedState>();
    return *slot;
}

// Runs before the slot is filled, so nothing here may call clockShared: it would find the slot
// empty and start building another state, without end. The handlers may use it because they run
// later.
HTClockSharedState::HTClockSharedState()
{
    auto center = FNNotificationCenter::defaultCenter();
    observations.push_back(center->addObserverForName(HTSignificantTimeChangedNotification, nullptr, nullptr,
                                                      [](const auto&) { HTClockApplicationIconImageView::_handleTimeChange(); }));
    observations.push_back(center->addObserverForName(HTIconEditingStateChangedNotification, nullptr, nullptr,
                                                      [](const auto&) {
                                                          HTClockApplicationIconImageView::_iconEditingStateChanged();
                                                      }));
}

// The shared dial pictures: cut to the icon shape, and square.
struct HTClockDials {
    // Set on the first attempt even if no picture came out of it, so missing artwork is not looked
    // up again each time an icon asks for its contents.
    bool made = false;
    std::shared_ptr<PWImage> masked;
    std::shared_ptr<PWImage> square;
};

HTClockDials& clockDials()
{
    static HTClockDials dials;
    return dials;
}
const FNProcessStateReset kResetClockDials([] { clockDials() = HTClockDials{}; });

// Returns null when the artwork yields no bitmap or no icon can be made from it; callers then fall
// back to the base class's picture.
std::shared_ptr<PWImage> makeClockDial(const std::shared_ptr<PWImage>& artwork, unsigned options)
{
    std::shared_ptr<TZBitmap> bitmap = PWImageBitmap(artwork);
    if (!bitmap)
        if (const std::shared_ptr<GXImage> pixels = PWImageDisplayBitmap(artwork))
            bitmap = TZBitmap::createWithImage(*pixels);
    if (!bitmap)
        return nullptr;
    // Passed by address to the variant lookup below; the value it holds afterwards is the one the
    // finished image is labelled with.
    double scale = HTIconMainScreenScale();
    const TZIconVariant variant = PWIconVariantForImageFormat(kHTIconImageFormatHomeScreen, &scale);
    std::shared_ptr<TZBitmap> icon = TZCreateIconFromImageForVariant(bitmap, variant, options);
    if (!icon)
        return nullptr;
    return HTIcon::memoryMappedIconImageForIconImage(PWBitmapImage::imageWithBitmap(std::move(icon), scale, PWImageOrientationUp));
}

const HTClockDials& clockDialsMade()
{
    HTClockDials& dials = clockDials();
    if (!dials.made) {
        dials.made = true;
        const std::shared_ptr<PWImage> artwork = PWImage::imageNamedInBundle(kClockDialResource, FNBundle::mainBundle());
        dials.masked = makeClockDial(artwork, 0);
        dials.square = makeClockDial(artwork, kTZIconOptionSquareUnmasked);
    }
    return dials;
}

FNDate clockCurrentDate()
{
    return HTDateTimeController::sharedInstance()->currentDate();
}

// Reads the time of day directly from the seconds since the reference date, shifted by the zone's
// offset on that very date, so daylight saving is followed. Hours run from 0 to 23.
HTClockTimeComponents clockComponentsOfDate(FNDate date, const FNTimeZone& zone)
{
    const double local = std::floor(date.timeIntervalSinceReferenceDate + zone.secondsFromGMTForDate(date));
    long long ofDay = static_cast<long long>(std::fmod(local, 86400.0));
    // fmod keeps the sign of its argument, so local times before the reference date come out
    // negative. One second before it gives -1, which becomes 86399, or 23:59:59.
    if (ofDay < 0)
        ofDay += 86400;
    return {int(ofDay / 3600), int(ofDay / 60 % 60), int(ofDay % 60)};
}

// The fraction of the current second, from the real clock also while the date is overridden.
float clockFractionOfSecond()
{
    const double now = FNDate::now().timeIntervalSinceReferenceDate;
    return float(now - std::floor(now));
}

void turnClockHand(const std::shared_ptr<PWView>& hand, float angle)
{
    constexpr float kFullTurn = 2 * std::numbers::pi_v<float>;
    hand->layer()->setTransform(LYTransform3D::rotationZ(std::fmod(angle, kFullTurn)));
}

// Half a turn per 30 seconds. With the fraction included, the hand sweeps 0.6 degrees per tick
// instead of jumping 6 degrees each second.
float clockSecondsAngle(const HTClockTimeComponents& c, float f)
{
    return ((float(c.second) + f) / 30.0f) * std::numbers::pi_v<float>;
}

// Carries the seconds into the minutes, so the hand creeps between marks: at 30 minutes 30 seconds
// it stands at 30.5 / 30 of pi, or 183 degrees.
float clockMinutesAngle(const HTClockTimeComponents& c, float f)
{
    return ((float(c.minute) + (float(c.second) + f) / 60.0f) / 30.0f) * std::numbers::pi_v<float>;
}

// Twelve hours make a full turn, with minutes and seconds carried in: 3:30 gives 3.5 / 6 of pi, or
// 105 degrees.
float clockHoursAngle(const HTClockTimeComponents& c, float f)
{
    return ((float(c.hour) + (float(c.minute) + (float(c.second) + f) / 60.0f) / 60.0f) / 6.0f) *
           std::numbers::pi_v<float>;
}

// Builds hands and dots alike. The anchor is in fractions of the size and is the point the part
// turns about; a corner radius of half the size makes a square part round.
std::shared_ptr<PWView> makeClockHand(FNSize size, FNPoint anchor, double cornerRadius, const std::shared_ptr<PWColor>& colour)
{
    auto hand = std::make_shared<PWView>(FNRect::make(0, 0, size.width, size.height));
    hand->setUserInteractionEnabled(false);
    hand->setBackgroundColor(colour);
    const std::shared_ptr<LYLayer>& layer = hand->layer();
    layer->setAnchorPoint(anchor);
    layer->setCornerRadius(cornerRadius);
    // Turned hands rarely line up with the pixel grid, and their edges would look jagged without
    // this.
    layer->setAllowsEdgeAntialiasing(true);
    return hand;
}

} // namespace

HTClockApplicationIconImageView::HTClockApplicationIconImageView() : HTClockApplicationIconImageView(FNRect{}) {}

HTClockApplicationIconImageView::HTClockApplicationIconImageView(const FNRect& frame) : HTLiveIconImageView(frame)
{
    makeHands();
}

// Both calls work without a shared owner, since none is left by now: they identify the view by its
// raw pointer.
HTClockApplicationIconImageView::~HTClockApplicationIconImageView()
{
    stopObserving();
    _setAnimating(false);
}

void HTClockApplicationIconImageView::makeHands()
{
    const HTClockHandGeometry geometry = clockHandGeometry();
    const auto handColour = PWColor::colorWithWhiteAlpha(38.0 / 255.0, 1);
    const auto red = PWColor::colorWithRedGreenBlueAlpha(220.0 / 255.0, 62.0 / 255.0, 28.0 / 255.0, 1);
    const FNPoint top{0.5, 1.0};
    blackDot_ = makeClockHand({geometry.centreDot, geometry.centreDot}, {0.5, 0.5}, geometry.centreDot / 2, handColour);
    hours_ = makeClockHand(geometry.hours, top, 1.25, handColour);
    minutes_ = makeClockHand(geometry.minutes, top, 1.25, handColour);
    const double length = geometry.seconds.height;
    // Puts the pivot above the lower end by the tail's length. A 27.5 point hand with a 4 point
    // tail gets 23.5 / 27.5, about 0.855, leaving 23.5 points towards the tip.
    seconds_ = makeClockHand(geometry.seconds, {geometry.secondsAnchorX, (length - geometry.tail) / length}, 0, red);
    redDot_ = makeClockHand({geometry.secondsDot, geometry.secondsDot}, {0.5, 0.5}, geometry.secondsDot / 2, red);
}

void HTClockApplicationIconImageView::attachHands()
{
    // Joining the view needs it shared, so it waits for the first thing done to the view.
    if (hours_->superview())
        return;
    // The order is the stacking order, later parts in front: the hour and minute hands cover the
    // dark dot, and the red dot covers the seconds hand.
    for (const auto& part : {blackDot_, hours_, minutes_, seconds_, redDot_})
        addSubview(part);
}

std::shared_ptr<LYLayer> HTClockApplicationIconImageView::blackDot() const { return blackDot_->layer(); }
std::shared_ptr<LYLayer> HTClockApplicationIconImageView::hours() const { return hours_->layer(); }
std::shared_ptr<LYLayer> HTClockApplicationIconImageView::minutes() const { return minutes_->layer(); }
std::shared_ptr<LYLayer> HTClockApplicationIconImageView::seconds() const { return seconds_->layer(); }
std::shared_ptr<LYLayer> HTClockApplicationIconImageView::redDot() const { return redDot_->layer(); }

bool HTClockApplicationIconImageView::isAnimating() const
{
    const std::unique_ptr<HTClockSharedState>& shared = clockSharedSlot();
    return shared && std::any_of(shared->animating.begin(), shared->animating.end(),
                                 [this](const HTClockMovingView& moving) { return moving.view == this; });
}

bool HTClockApplicationIconImageView::hasTickTimer()
{
    const std::unique_ptr<HTClockSharedState>& shared = clockSharedSlot();
    return shared && shared->timer;
}

void HTClockApplicationIconImageView::layoutSubviews()
{
    HTLiveIconImageView::layoutSubviews();
    attachHands();
    // All five parts share one centre because each is positioned by its own anchor point, which
    // for the hands is the pivot and not the middle of the bar.
    const FNPoint middle{bounds().width() / 2, bounds().height() / 2};
    for (const auto& part : {blackDot_, hours_, minutes_, seconds_, redDot_})
        part->setCenter(middle);
}

// An override date stands still, so the hands must not run on from it.
bool HTClockApplicationIconImageView::isAnimationAllowed() const
{
    if (HTDateTimeController::sharedInstance()->overrideDate())
        return false;
    return HTLiveIconImageView::isAnimationAllowed();
}

void HTClockApplicationIconImageView::updateAnimatingState()
{
    _setAnimating(isAnimationAllowed() && icon());
}

void HTClockApplicationIconImageView::updateUnanimated()
{
    HTClockSharedState& shared = clockShared();
    _updateUnanimatedWithComponents(clockComponentsOfDate(clockCurrentDate(), *shared.zone));
}

void HTClockApplicationIconImageView::_updateUnanimatedWithComponents(const HTClockTimeComponents& components)
{
    _timerFiredWithComponentsFlags(components, kHTClockCalendarUnitSecond | kHTClockCalendarUnitMinute | kHTClockCalendarUnitHour);
}

// Turns the seconds hand on every call. The hour flag counts only together with the minute flag,
// because the method returns early without the latter.
void HTClockApplicationIconImageView::_timerFiredWithComponentsFlags(const HTClockTimeComponents& components, unsigned flags)
{
    // The hands turn at once, never through an implicit animation.
    const LYActionScope immediate(nullptr);
    const float fraction = clockFractionOfSecond();
    turnClockHand(seconds_, clockSecondsAngle(components, fraction));
    if (!(flags & kHTClockCalendarUnitMinute))
        return;
    turnClockHand(minutes_, clockMinutesAngle(components, fraction));
    if (flags & kHTClockCalendarUnitHour)
        turnClockHand(hours_, clockHoursAngle(components, fraction));
}

void HTClockApplicationIconImageView::_setAnimating(bool animating)
{
    if (animating) {
        // A view being destroyed (its pause causes cleared on the way) moves no more.
        const std::shared_ptr<FNObject> self = weak_from_this().lock();
        if (!self)
            return;
        // Comes before the check for a view already moving, so every call brings all three hands
        // up to date. A view joining a running timer could otherwise show a wrong hour hand for
        // about six minutes, until that hand is next due.
        updateUnanimated();
        HTClockSharedState& shared = clockShared();
        // Keeps a view from being listed twice, which would turn its hands twice per tick.
        if (isAnimating())
            return;
        shared.animating.push_back({this, std::static_pointer_cast<HTClockApplicationIconImageView>(self)});
        if (!shared.timer) {
            // Starting from zero makes the first fire turn the minute hand as well.
            shared.tickCounter = 0;
            shared.timer = FNTimer::timerWithTimeIntervalRepeatsBlock(kClockTickInterval, true,
                                                                      [](FNTimer&) { _timerFired(); });
            // The common modes keep the hands moving while the run loop is in a tracking mode,
            // such as during scrolling.
            FNRunLoop::current()->addTimerForMode(shared.timer, kFNRunLoopCommonModes);
        }
        return;
    }
    const std::unique_ptr<HTClockSharedState>& shared = clockSharedSlot();
    if (!shared || !isAnimating())
        return;
    std::erase_if(shared->animating, [this](const HTClockMovingView& moving) { return moving.view == this; });
    // The timer lives only as long as some view moves. The field is emptied before the timer is
    // invalidated, so the next view to start finds none and makes a new one.
    if (shared->animating.empty() && shared->timer)
        std::exchange(shared->timer, nullptr)->invalidate();
}

// One tick for all moving views. The flags are taken from the counter before it advances, and the
// counter advances even on fires that draw nothing.
void HTClockApplicationIconImageView::_timerFired()
{
    HTClockSharedState& shared = clockShared();
    unsigned flags = kHTClockCalendarUnitSecond;
    if (shared.tickCounter % kClockMinuteTickPeriod == 0)
        flags |= kHTClockCalendarUnitMinute;
    // The counter takes the values 0, 6, 12 and so on up to and including 21600, so this holds on
    // one fire in 3601. As 21600 is a multiple of 360, the minute flag is set too.
    if (shared.tickCounter == kClockTickCounterWrap)
        flags |= kHTClockCalendarUnitHour;
    shared.tickCounter = shared.tickCounter == kClockTickCounterWrap ? 0 : shared.tickCounter + kClockTickStep;
    const std::vector<std::shared_ptr<HTClockApplicationIconImageView>> views = clockMovingViews(shared);
    if (shared.editing) {
        // While icons are being edited, only every tenth fire draws: the counter goes 6, 12, up to
        // 54, then back to 0, about once a second.
        shared.editingCounter = (shared.editingCounter + kClockTickStep) % kClockEditingCounterWrap;
        if (shared.editingCounter != 0)
            return;
        // Redraws all three hands, because a minute or hour flag that came up on one of the
        // skipped fires is lost.
        for (const auto& view : views)
            view->updateUnanimated();
    }
    const HTClockTimeComponents components = clockComponentsOfDate(clockCurrentDate(), *shared.zone);
    for (const auto& view : views)
        view->_timerFiredWithComponentsFlags(components, flags);
}

void HTClockApplicationIconImageView::_handleTimeChange()
{
    HTClockSharedState& shared = clockShared();
    // The zone is held between ticks, so a change of time zone takes effect only here. All three
    // hands are then set at once instead of waiting for their turn.
    shared.zone = FNTimeZone::systemTimeZone();
    const HTClockTimeComponents components = clockComponentsOfDate(clockCurrentDate(), *shared.zone);
    const std::vector<std::shared_ptr<HTClockApplicationIconImageView>> views = clockMovingViews(shared);
    for (const auto& view : views)
        view->_updateUnanimatedWithComponents(components);
}

void HTClockApplicationIconImageView::_iconEditingStateChanged()
{
    HTClockSharedState& shared = clockShared();
    shared.editing = HTIconController::sharedInstance()->isEditing();
    // Every change of state starts a new count, so the first redraw during editing comes ten fires
    // later.
    shared.editingCounter = 0;
}

void HTClockApplicationIconImageView::setIconLocationAnimated(const std::shared_ptr<HTIcon>& icon, int location, bool animated)
{
    attachHands();
    const std::shared_ptr<HTDateTimeController> dateTime = HTDateTimeController::sharedInstance();
    setPaused(dateTime->overrideDate().has_value());
    HTLiveIconImageView::setIconLocationAnimated(icon, location, animated);
    // Asks what the base class now holds. A view left without an icon gives up its observers.
    if (!this->icon()) {
        stopObserving();
        return;
    }
    // A view may be given icons repeatedly; the flag keeps it registered only once.
    if (!observingDateTime_) {
        observingDateTime_ = true;
        dateTime->addObserver(std::dynamic_pointer_cast<HTDateTimeOverrideObserver>(shared_from_this()));
    }
    observeLumenNotifications();
}

// May be called repeatedly, as the flag guards the removal. The controller is fetched only if it
// exists, so tearing down a view does not create it.
void HTClockApplicationIconImageView::stopObserving()
{
    if (observingDateTime_) {
        observingDateTime_ = false;
        if (auto dateTime = HTDateTimeController::sharedInstanceIfExists())
            dateTime->removeObserver(this);
    }
    stopObservingLumenNotifications();
}

void HTClockApplicationIconImageView::controllerDidChangeOverrideDateFromDate(HTDateTimeController& controller,
                                                                              const std::optional<FNDate>&)
{
    setPaused(controller.overrideDate().has_value());
    // A paused view gets no ticks, so the hands have to be moved to the override date here, or
    // back to the real time once it is lifted.
    updateUnanimated();
}

std::shared_ptr<PWImage> HTClockApplicationIconImageView::contentsImage()
{
    // Without the dial artwork the clock's own picture stands in.
    if (std::shared_ptr<PWImage> dial = clockDialsMade().masked)
        return dial;
    return HTLiveIconImageView::contentsImage();
}

std::shared_ptr<PWImage> HTClockApplicationIconImageView::_generateSquareContentsImage()
{
    if (std::shared_ptr<PWImage> dial = clockDialsMade().square)
        return dial;
    return HTLiveIconImageView::_generateSquareContentsImage();
}
