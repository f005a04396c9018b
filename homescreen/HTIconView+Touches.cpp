// The interactive half of the icon view: touches and presses, the long-press timers, the jiggle
// of editing mode, the close box, and the grabbed, overlapping and drop looks.
#include "homescreen/HTIconView.h"

#include "homescreen/HTIconController.h"

#include "compositing/LYKeyframeAnimation.h"
#include "compositing/LYLayer.h"
#include "compositing/LYTransform3D.h"
#include "core/HTUIController.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNTimer.h"
#include "hearthfoundation/HTFParallaxSettings.h"
#include "homescreen/icons/HTCloseBoxView.h"
#include "homescreen/icons/HTFolderIconBackgroundView.h"
#include "homescreen/icons/HTIconImageView.h"
#include "homescreen/icons/HTIconViewDelegate.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIcon.h"
#include "settings/HTAppParallaxSettings.h"
#include "settings/HTIconColorSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "shortcuts/HTApplicationShortcutMenu.h"
#include "toolkit/PWEvent.h"
#include "toolkit/PWPress.h"
#include "toolkit/PWTouch.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr double kLongPressDuration = 0.75;

constexpr const char* kJitterPositionKey = "HTIconPosition";
constexpr const char* kJitterTransformKey = "HTIconTransform";
constexpr double kJitterDuration = 0.25;
constexpr float kJitterAngle = 0.035255652f;
constexpr double kJitterFrameInterval = 0.05;
constexpr double kCloseBoxAnimationDuration = 0.3;
constexpr double kCloseBoxHiddenScale = 0.01;
constexpr double kGrabbedAlpha = 0.75;
constexpr double kGrabbedScale = 1.25;
constexpr double kDropGlowScale = 1.2;
constexpr double kMostlyInsideSlop = 25;

// Random numbers for the jiggle's phase and wobble, from one engine for the process.
unsigned jitterRandom()
{
    // The modulo limits results to 0 to 999, the range the two helpers below count on.
    static FNProcessWide<std::mt19937> engine([] { return std::make_shared<std::mt19937>(std::random_device()()); });
    return unsigned((*engine.get())() % 1000);
}

double jitterCoordinate()
{
    // The argument runs from -0.25 to 0.2495, so after rounding down the offset is either -1 or 0:
    // a draw of 499 gives -0.0005 and so -1, while 500 gives 0.
    return std::floor(double(jitterRandom()) / 1000.0 * 2 * 0.25 - 0.25);
}

double jitterBeginTime()
{
    // Draws become whole steps from 1 to 200, so begin times lie between 0.05 and 10 seconds on a
    // 0.05 grid. A draw of 11 gives about 2.4, rounded up to 3 steps, or 0.15 seconds.
    const float steps = float(jitterRandom() + 1) * 0.19999999f;
    return std::ceil(double(steps)) * kJitterFrameInterval;
}

bool handlesTouches(const PWView::Touches& touches)
{
    // A single touch that isn't indirect makes the icon's own handling run; indirect touches
    // alone, or an empty set, skip it.
    for (const auto& touch : touches)
        if (touch->type() != PWTouchTypeIndirect)
            return true;
    return false;
}

PWView::Touches indirectTouches(const PWView::Touches& touches)
{
    PWView::Touches passed;
    for (const auto& touch : touches)
        if (touch->type() == PWTouchTypeIndirect)
            passed.push_back(touch);
    return passed;
}

bool holdsSelectPress(const PWView::Presses& presses)
{
    for (const auto& press : presses)
        if (press->type() == PWPressTypeSelect)
            return true;
    return false;
}

// The complement of the select test: the press handlers pass these on to the superclass, so a
// mixed set is split between the two.
PWView::Presses otherPresses(const PWView::Presses& presses)
{
    PWView::Presses passed;
    for (const auto& press : presses)
        if (press->type() != PWPressTypeSelect)
            passed.push_back(press);
    return passed;
}

FNPoint iconContentViewLocation(const std::shared_ptr<PWTouch>& touch)
{
    auto controller = HTUIController::sharedInstanceIfExists();
    return touch->locationInView(controller ? controller->contentView().get() : nullptr);
}

} // namespace

// Re-applies the close box's parallax tunables when one changes; the view removes it from the
// settings when it goes away, and the settings hold it weakly.
class HTIconView::CloseBoxParallaxObserver : public _PWSettingsKeyObserver {
public:
    explicit CloseBoxParallaxObserver(HTIconView* view) : view_(view) {}
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string&) override
    {
        // The settings are applied as a whole whichever key changed, so both arguments go unused.
        if (view_->closeBox_ && view_->closeBoxParallaxSettings_)
            HTFApplyParallaxSettingsToView(*view_->closeBoxParallaxSettings_, *view_->closeBox_);
    }

private:
    HTIconView* const view_;
};

// Touches.

namespace {

constexpr const char* kIconViewShortcutMenuPresentationReasonTouch = "HTIconViewShortcutMenuPresentationReasonTouch";

// A finger on an icon of the pages, the dock or a folder may become a firm press: the menu's
// haptics get ready while it is down.
void iconViewSetPreparingForPotentialShortcutMenuPresentation(int location, bool preparing)
{
    if (location != 1 && location != 3 && location != 7)
        return;
    // Touch down prepares under this reason, and both the end and the cancel of a touch withdraw
    // it under the same one.
    if (preparing)
        HTApplicationShortcutMenu::prepareForPotentialPresentationWithReason(kIconViewShortcutMenuPresentationReasonTouch);
    else
        HTApplicationShortcutMenu::cancelPrepareForPotentialPresentationWithReason(kIconViewShortcutMenuPresentationReasonTouch);
}

// A turn of the device held back while the finger was down on an icon takes place once it lifts.
void updateHomeScreenOrientationAfterTouch()
{
    if (auto ui = HTUIController::sharedInstanceIfExists())
        if (auto window = ui->window())
            window->updateInterfaceOrientationFromDeviceOrientation(true);
}

} // namespace

FNPoint HTIconView::locationInContentView(const std::shared_ptr<PWTouch>& touch) const
{
    // Measured in the shared content view rather than in this view: a grabbed icon moves with the
    // finger, so a location in the icon itself would hardly change.
    return iconContentViewLocation(touch);
}

void HTIconView::touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    if (auto passed = indirectTouches(touches); !passed.empty())
        PWView::touchesBegan(passed, event);
    if (!handlesTouches(touches))
        return;
    touchDownInIcon_ = true;
    heldPastLongPress_ = false;
    iconViewSetPreparingForPotentialShortcutMenuPresentation(location_, true);
    cancelLongPressTimer();
    grabPoint_ = locationInContentView(touches.front());
    if (!grabbed_) {
        // The long press is timed as two halves that add up to this duration: 0.75 seconds outside
        // editing becomes two timers of 0.375. A view that is already grabbed needs no timer.
        longPressGrabDuration_ = editing_ ? grabDurationForEvent(event) : kLongPressDuration;
        startLongPressTimer(longPressGrabDuration_ * 0.5, true);
    }
    if (auto delegate = delegate_.lock())
        delegate->iconTouchBegan(*this);
}

void HTIconView::touchesMoved(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    if (auto passed = indirectTouches(touches); !passed.empty())
        PWView::touchesMoved(passed, event);
    if (!handlesTouches(touches))
        return;
    const std::shared_ptr<PWTouch>& touch = touches.front();
    if (grabbed_) {
        const FNPoint location = locationInContentView(touch);
        const FNPoint position = layer()->position();
        // A grabbed icon moves by the finger's travel since the last event, not to the finger
        // itself, so the spot it was picked up by stays under the finger. The wallpaper centre
        // shifts by the same amount to keep in step.
        const double dx = location.x - grabPoint_.x, dy = location.y - grabPoint_.y;
        layer()->setPosition({position.x + dx, position.y + dy});
        setWallpaperRelativeImageCenter({wallpaperRelativeImageCenter_.x + dx, wallpaperRelativeImageCenter_.y + dy});
        grabPoint_ = location;
    } else {
        FNRect region = bounds();
        if (imageView_) {
            const FNRect image = imageView_->convertRectToView(imageView_->bounds(), this);
            const double minX = std::min(region.minX(), image.minX()), minY = std::min(region.minY(), image.minY());
            const double maxX = std::max(region.maxX(), image.maxX()), maxY = std::max(region.maxY(), image.maxY());
            // The touch area is the union of the bounds and the image, widened on every side by
            // half the space below the image. With bounds of 60 by 74 and an image of 60 by 60 at
            // the top, grow is 7 and the area runs from -7 to 67 across and from -7 to 81 down.
            const double grow = std::max(0.0, (bounds().maxY() - image.maxY()) / 2);
            region = FNRect::make(minX - grow, minY - grow, maxX - minX + 2 * grow, maxY - minY + 2 * grow);
        }
        const bool inside = region.containsPoint(touch->locationInView(this));
        // Only crossing the edge affects the timer. Leaving stops it; coming back starts the full
        // duration over as a single timer that goes straight to the second half, so time spent
        // before leaving doesn't count.
        if (inside != touchDownInIcon_) {
            cancelLongPressTimer();
            if (inside)
                startLongPressTimer(editing_ ? grabDurationForEvent(event) : kLongPressDuration, false);
            touchDownInIcon_ = inside;
        }
        // Following the finger while it is inside lets a grab that starts later move the icon from
        // the finger's latest place, without a jump.
        if (inside)
            grabPoint_ = locationInContentView(touch);
    }
    auto delegate = delegate_.lock();
    if (!delegate || !delegate->iconTouchMoved(*this, touch))
        setHighlighted(touchDownInIcon_);
}

void HTIconView::touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    if (auto passed = indirectTouches(touches); !passed.empty())
        PWView::touchesEnded(passed, event);
    if (!handlesTouches(touches))
        return;
    // Kept before the flag is cleared, because the tap decision below needs to know whether the
    // finger lifted inside.
    const bool wasDownInIcon = touchDownInIcon_;
    touchDownInIcon_ = false;
    iconViewSetPreparingForPotentialShortcutMenuPresentation(location_, false);
    cancelLongPressTimer();
    // A lift that ends a drag leaves the orientation alone; otherwise the held-back turn is
    // applied before the tap is considered.
    if (!grabbed_)
        updateHomeScreenOrientationAfterTouch();
    auto delegate = delegate_.lock();
    if (grabbed_) {
        if (delegate)
            delegate->iconTouchEnded(*this, false);
    } else if (delegate && wasDownInIcon) {
        // Editing is checked first, then the long hold, so the delegate is asked for permission
        // only when both let the tap through.
        if (editing_ && !allowsTapWhileEditing()) {
            // A tap never goes nowhere unexplained.
            HTLogNotLaunchingIcon(icon_, "the icons are being edited");
        } else if (heldPastLongPress_) {
            // Held that long, the finger asked for no launch, even where the long press did nothing.
            HTLogNotLaunchingIcon(icon_, "it was held down");
        } else if (delegate->iconShouldAllowTap(*this)) {
            // The highlight stays until the launch clears it.
            delegate->iconTapped(*this);
            return;
        }
    }
    setHighlighted(false);
}

void HTIconView::touchesCancelled(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    if (auto passed = indirectTouches(touches); !passed.empty())
        PWView::touchesCancelled(passed, event);
    if (!handlesTouches(touches))
        return;
    handleTouchCancelled(true);
}

void HTIconView::handleTouchCancelled(bool withTouchesAndEvent)
{
    // A finger lifted from a cancelled touch launches nothing; that tap too says why.
    if (touchDownInIcon_ && !grabbed_)
        HTLogNotLaunchingIcon(icon_, "its touch was cancelled");
    // Cleared after the test above has read it. From here on, leaving the window finds no finger
    // down and doesn't cancel a second time.
    touchDownInIcon_ = false;
    iconViewSetPreparingForPotentialShortcutMenuPresentation(location_, false);
    cancelLongPressTimer();
    setHighlighted(false);
    if (withTouchesAndEvent && !grabbed_)
        updateHomeScreenOrientationAfterTouch();
    // The delegate hears of a cancel only for a drag in editing mode; the true tells it apart from
    // a normal lift.
    if (editing_ && grabbed_)
        if (auto delegate = delegate_.lock())
            delegate->iconTouchEnded(*this, true);
}

void HTIconView::didMoveToWindow()
{
    PWView::didMoveToWindow();
    // Leaving the window while a finger is down in the view cancels that touch.
    if (!window() && touchDownInIcon_)
        handleTouchCancelled(false);
}

void HTIconView::pressesBegan(const Presses& presses, const std::shared_ptr<PWEvent>& event)
{
    if (auto passed = otherPresses(presses); !passed.empty())
        PWView::pressesBegan(passed, event);
    if (holdsSelectPress(presses))
        setHighlighted(true);
}

void HTIconView::pressesChanged(const Presses& presses, const std::shared_ptr<PWEvent>& event)
{
    if (auto passed = otherPresses(presses); !passed.empty())
        PWView::pressesChanged(passed, event);
}

void HTIconView::pressesEnded(const Presses& presses, const std::shared_ptr<PWEvent>& event)
{
    if (auto passed = otherPresses(presses); !passed.empty())
        PWView::pressesEnded(passed, event);
    if (!holdsSelectPress(presses))
        return;
    if (auto delegate = delegate_.lock()) {
        // The delegate gets the tap directly; the editing, hold and permission checks of a touch
        // lift are not made here.
        delegate->iconTapped(*this);
        setHighlighted(false);
    }
}

void HTIconView::pressesCancelled(const Presses& presses, const std::shared_ptr<PWEvent>& event)
{
    if (auto passed = otherPresses(presses); !passed.empty())
        PWView::pressesCancelled(passed, event);
}

// Long press.

void HTIconView::startLongPressTimer(double interval, bool firstHalf)
{
    // Callers cancel the current timer first, since the assignment below doesn't invalidate the
    // old one. The block holds the view weakly, so it does nothing once the view is gone.
    std::weak_ptr<HTIconView> weakSelf = self();
    longPressTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(interval, false, [weakSelf, firstHalf](FNTimer&) {
        if (auto strong = weakSelf.lock())
            firstHalf ? strong->_longPressFirstHalf() : strong->_longPressSecondHalf();
    });
}

void HTIconView::_longPressFirstHalf()
{
    // The first half leads only to another wait of the same length; the delegate is told nothing
    // until the second half has run out too.
    cancelLongPressTimer();
    startLongPressTimer(longPressGrabDuration_ * 0.5, false);
}

void HTIconView::_longPressSecondHalf()
{
    // Recorded before the delegate is told, and even without a window, so that lifting the finger
    // can refuse the launch. The next touch down clears it.
    heldPastLongPress_ = touchDownInIcon_;
    if (window())
        if (auto delegate = delegate_.lock())
            delegate->iconHandleLongPress(*this);
    cancelLongPressTimer();
}

void HTIconView::cancelLongPressTimer()
{
    if (longPressTimer_)
        longPressTimer_->invalidate();
    longPressTimer_.reset();
}

double HTIconView::grabDurationForEvent(const std::shared_ptr<PWEvent>& event) const
{
    return _grabDurationForEvent(event);
}

double HTIconView::_grabDurationForEvent(const std::shared_ptr<PWEvent>& event) const
{
    // A duration of 0 still passes through the timers, each with an interval of zero.
    if (location_ == 3)
        return 0;
    // Without a superview, an event or a touch there is no position to go by, so the longest wait
    // of the scale applies. A superview without width gets it too, which also keeps the last line
    // from dividing by zero.
    const auto parent = superview();
    if (!parent || !event || event->allTouches().empty())
        return 0.1;
    const double half = parent->bounds().size.width / 2;
    const double x = (*event->allTouches().begin())->locationInView(parent.get()).x;
    if (half <= 0)
        return 0.1;
    // The wait peaks at 0.1 seconds in the middle and falls evenly to 0.05 at either edge. In a
    // superview 320 points wide, x = 80 gives 0.05 + 0.05 * 80 / 160 = 0.075, and x = 240 gives
    // the same.
    return x < half ? 0.05 + 0.05 * x / half : 0.1 - 0.05 * (x - half) / half;
}

// Hit testing.

bool HTIconView::pointInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) const
{
    // The close box is asked first, in its own coordinates, so that a part of it outside the image
    // can still be hit. Apart from the box only the image counts, not the rest of the bounds.
    if (isShowingCloseBox() && closeBox_->pointInsideWithEvent(convertPointToView(point, closeBox_.get()), event))
        return true;
    return imageView_ && imageView_->frame().containsPoint(point);
}

bool HTIconView::pointMostlyInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>&) const
{
    // Each side gains 25 points, so bounds of 60 by 60 accept points from -25 up to 85 both ways.
    const FNRect box = bounds();
    return FNRect::make(box.minX() - kMostlyInsideSlop, box.minY() - kMostlyInsideSlop,
                        box.width() + 2 * kMostlyInsideSlop, box.height() + 2 * kMostlyInsideSlop)
        .containsPoint(point);
}

// Jiggle.

std::shared_ptr<LYAnimation> HTIconView::_jitterPositionAnimation()
{
    auto animation = LYKeyframeAnimation::animationWithKeyPath(kLYLayerPositionKeyPath);
    // Additive values are offsets from the layer's position, so the icon wobbles about wherever it
    // has been placed.
    animation->setAdditive(true);
    animation->setDuration(kJitterDuration);
    animation->setRepeatCount(std::numeric_limits<float>::max());
    // With this and the huge repeat count, the wobble lasts until it is taken off the layer.
    animation->setRemovedOnCompletion(false);
    std::vector<LYKeyframeAnimation::Value> values;
    for (int i = 0; i < 4; ++i)
        values.emplace_back(FNPoint{jitterCoordinate(), jitterCoordinate()});
    // The first point closes the loop, so each repeat starts where the last one ended, without a
    // jump.
    values.push_back(values.front());
    animation->setValues(std::move(values));
    animation->setBeginTime(jitterBeginTime());
    animation->setFrameInterval(kJitterFrameInterval);
    return animation;
}

std::shared_ptr<LYAnimation> HTIconView::_jitterTransformAnimation()
{
    auto animation = LYKeyframeAnimation::animationWithKeyPath(kLYLayerTransformKeyPath);
    animation->setValueFunction(kLYValueFunctionRotateZ);
    animation->setAdditive(true);
    animation->setDuration(kJitterDuration);
    animation->setRepeatCount(std::numeric_limits<float>::max());
    animation->setRemovedOnCompletion(false);
    // The swing goes about 2 degrees (0.035 radians) each way and ends at the angle it began with,
    // so repeats join smoothly.
    animation->setValues({double(-kJitterAngle), double(kJitterAngle), double(-kJitterAngle)});
    animation->setBeginTime(jitterBeginTime());
    animation->setFrameInterval(kJitterFrameInterval);
    return animation;
}

void HTIconView::_updateJitter()
{
    // Run this after changing any of these inputs. It compares the wanted state with the current
    // one, so a repeated call neither adds nor removes anything.
    const bool shouldJitter = editing_ && allowJitter_ && !overlapping_ && !paused_;
    if (shouldJitter == jittering_)
        return;
    if (shouldJitter) {
        jittering_ = true;
        setHighlighted(false);
        // The jittering flag is already set at this point, even if the settings suppress the
        // animations, so turning jitter off takes the same path in both cases.
        auto settings = HTPrototypeController::sharedInstance()->rootSettings()->iconColorSettings();
        if (!(settings && settings->suppressJitter())) {
            layer()->addAnimationForKey(_jitterPositionAnimation(), kJitterPositionKey);
            layer()->addAnimationForKey(_jitterTransformAnimation(), kJitterTransformKey);
        }
    } else {
        jittering_ = false;
        layer()->removeAnimationForKey(kJitterPositionKey);
        layer()->removeAnimationForKey(kJitterTransformKey);
        // The layer returns to the stored resting point, which setIconPosition records.
        layer()->setPosition(unjitterPoint_);
    }
}

void HTIconView::setAllowsJitter(bool flag)
{
    allowJitter_ = flag;
    _updateJitter();
}

void HTIconView::removeAllIconAnimations()
{
    // Clearing the flag lets the next _updateJitter add the animations again if the icon should
    // still jiggle; left set, it would make that call return early.
    jittering_ = false;
    layer()->removeAllAnimations();
}

void HTIconView::setIconPosition(FNPoint position)
{
    unjitterPoint_ = position;
    layer()->setPosition(position);
}

// Editing and the close box.

void HTIconView::setIsEditingAnimated(bool editing, bool animated)
{
    if (editing != editing_) {
        editing_ = editing;
        _applyEditingStateAnimated(animated);
    } else if (editing_ && !isShowingCloseBox() && displaysCloseBox()) {
        // Called again with editing already on, this asks the delegate anew, so a box it refused
        // earlier can appear now.
        _updateCloseBoxAnimated(animated);
    }
}

void HTIconView::_applyEditingStateAnimated(bool animated)
{
    _updateJitter();
    _updateCloseBoxAnimated(animated);
}

bool HTIconView::displaysCloseBox()
{
    auto delegate = delegate_.lock();
    return delegate && delegate->iconViewDisplaysCloseBox(*this);
}

bool HTIconView::isShowingCloseBox() const
{
    // A hidden box is kept for reuse but has no superview, so owning a box isn't the same as
    // showing one.
    return closeBox_ && closeBox_->superview() != nullptr;
}

void HTIconView::_updateCloseBoxAnimated(bool animated)
{
    if (editing_ && displaysCloseBox()) {
        // Read before the box is added below, which would make it true every time; only a box that
        // was absent grows in.
        const bool wasShowing = isShowingCloseBox();
        if (!closeBox_) {
            closeBox_ = std::make_shared<HTCloseBoxView>();
            // This view owns the box, so a strong capture in the box's handler would tie the two
            // into a cycle.
            std::weak_ptr<HTIconView> weakSelf = self();
            closeBox_->addTargetActionForControlEvents(
                self(),
                [weakSelf](const std::shared_ptr<PWControl>&) {
                    if (auto strong = weakSelf.lock())
                        strong->_closeBoxTapped();
                },
                PWControlEventTouchUpInside);
            closeBox_->setFrame(FNRect{{0, 0}, closeBox_->sizeThatFits({})});
            closeBox_->setWallpaperRelativeCenter(wallpaperRelativeCloseBoxCenter_);
            closeBox_->setLegibilityStyle(legibilitySettings_->style());
            closeBoxParallaxSettings_ =
                HTPrototypeController::sharedInstance()->rootSettings()->parallaxSettings()->iconBadgeSettings();
            if (closeBoxParallaxSettings_) {
                closeBoxParallaxObserver_ = std::make_shared<CloseBoxParallaxObserver>(this);
                closeBoxParallaxSettings_->addKeyObserver(closeBoxParallaxObserver_);
                HTFApplyParallaxSettingsToView(*closeBoxParallaxSettings_, *closeBox_);
            }
        }
        addSubview(closeBox_);
        bringSubviewToFront(closeBox_);
        // A box reused after shrinking may still carry the 0.01 scale, so it returns to full size
        // and is laid out before the growth is set up.
        closeBox_->setTransform(FNAffineTransform::identity());
        closeBox_->setAlpha(accessoryAlpha_);
        setNeedsLayout();
        layoutIfNeeded();
        if (animated && !wasShowing) {
            closeBox_->setTransform(FNAffineTransform::scale(kCloseBoxHiddenScale, kCloseBoxHiddenScale));
            // Weak: the box's own layer keeps the animation, which must not keep the box.
            std::weak_ptr<HTCloseBoxView> weakBox = closeBox_;
            PWView::animateWithDurationAnimations(kCloseBoxAnimationDuration, [weakBox] {
                if (auto box = weakBox.lock())
                    box->setTransform(FNAffineTransform::identity());
            });
        }
        return;
    }
    if (!closeBox_)
        return;
    if (!animated) {
        closeBox_->removeFromSuperview();
        return;
    }
    std::weak_ptr<HTCloseBoxView> weakBox = closeBox_;
    std::weak_ptr<HTIconView> weakSelf = self();
    PWView::animateWithDurationAnimationsCompletion(
        kCloseBoxAnimationDuration,
        [weakBox] {
            if (auto box = weakBox.lock())
                box->setTransform(FNAffineTransform::scale(kCloseBoxHiddenScale, kCloseBoxHiddenScale));
        },
        [weakBox, weakSelf](bool) {
            // Editing may have begun again while the box shrank.
            auto strong = weakSelf.lock();
            auto box = weakBox.lock();
            if (box && (!strong || !strong->isEditing()))
                box->removeFromSuperview();
        });
}

void HTIconView::stopObservingCloseBoxParallax()
{
    // The observer holds a bare pointer to this view, so it must be unregistered before the view
    // goes. Both members stay null until a box has been made with settings present.
    if (closeBoxParallaxSettings_ && closeBoxParallaxObserver_)
        closeBoxParallaxSettings_->removeKeyObserver(closeBoxParallaxObserver_);
}

void HTIconView::_closeBoxTapped()
{
    if (auto delegate = delegate_.lock())
        delegate->iconCloseBoxTapped(*this);
}

// Drag and drop looks.

void HTIconView::setScaleEntries(double scale)
{
    // Only the two scale entries change; the transform's other entries, translation included, stay
    // as they were.
    FNAffineTransform transform = this->transform();
    transform.a = scale;
    transform.d = scale;
    setTransform(transform);
}

void HTIconView::setIsGrabbed(bool grabbed)
{
    if (grabbed == grabbed_)
        return;
    // No long press that is still pending may fire once a grab has begun or ended.
    cancelLongPressTimer();
    grabbed_ = grabbed;
    setAlpha(grabbed ? kGrabbedAlpha : 1.0);
    setScaleEntries(grabbed ? kGrabbedScale : 1.0);
}

void HTIconView::setIsOverlapping(bool overlapping)
{
    if (overlapping == overlapping_)
        return;
    // Set before the jitter update, which reads it and stops the wobble while the icon overlaps.
    overlapping_ = overlapping;
    _updateJitter();
    if (overlapping) {
        setScaleEntries(1.0);
        // A folder or a grabbed icon loses only its accessory and label; the image of any other
        // icon fades to half as well.
        _applyIconAccessoryAlpha(0);
        _applyIconLabelAlpha(0);
        if (!std::dynamic_pointer_cast<HTFolderIcon>(icon_) && !grabbed_)
            _applyIconImageAlpha(0.5);
    } else {
        // A view that is still grabbed returns to 1.25, not to its plain size, and the alphas come
        // back from the stored values.
        setScaleEntries(grabbed_ ? kGrabbedScale : 1.0);
        _applyIconImageAlpha(imageAlpha_);
        _applyIconAccessoryAlpha(accessoryAlpha_);
        _applyIconLabelAlpha(labelAlpha_);
    }
}

bool HTIconView::canReceiveGrabbedIcon(const std::shared_ptr<HTIconView>& grabbed)
{
    if (refusesRecipientStatus_)
        return false;
    // Without a grabbed view this test and the delegate's are skipped, so the answer rests on this
    // icon alone.
    if (grabbed && std::dynamic_pointer_cast<HTFolderIcon>(grabbed->icon()))
        return false;
    // In the dock a folder can receive icons, while any other icon refuses them.
    const bool isFolder = std::dynamic_pointer_cast<HTFolderIcon>(icon_) != nullptr;
    if (isInDock() && !isFolder)
        return false;
    if (!icon_ || !icon_->canReceiveGrabbedIcon())
        return false;
    auto delegate = delegate_.lock();
    return !delegate || !grabbed || delegate->iconCanReceiveGrabbedIcon(*this, *grabbed);
}

void HTIconView::prepareDropGlow()
{
    if (!currentImageView_)
        return;
    // The glow is built once, invisible, and kept until removeDropGlow; later calls only repeat
    // the reordering below.
    if (!dropGlow_) {
        dropGlow_ = HTFolderIconBackgroundView::withDefaultSize();
        dropGlow_->setWallpaperRelativeCenter(wallpaperRelativeImageCenter_);
        dropGlow_->setTransform(FNAffineTransform::identity());
        dropGlow_->setAlpha(0);
        dropGlow_->setCenter(currentImageView_->center());
        insertSubviewBelowSubview(dropGlow_, currentImageView_);
    }
    // The glow can grow to 1.2 times its size, so the whole icon view goes behind its siblings to
    // keep the glow from covering them.
    if (auto parent = superview())
        parent->sendSubviewToBack(self());
}

void HTIconView::showDropGlow(bool show)
{
    if (!dropGlow_)
        return;
    // The values are set outright, so a caller that wants a fade must run this inside an animation
    // block.
    dropGlow_->setAlpha(show ? 1.0 : 0);
    dropGlow_->setTransform(show ? FNAffineTransform::scale(kDropGlowScale, kDropGlowScale)
                                 : FNAffineTransform::identity());
}

void HTIconView::removeDropGlow()
{
    if (!dropGlow_)
        return;
    dropGlow_->removeFromSuperview();
    // Dropping the pointer makes the next prepareDropGlow build a new glow at the image's centre
    // of that time.
    dropGlow_.reset();
}
