/*
 * Shows download progress by moving a set of displayed values towards the values the owner asked
 * for. Each request is stored and followed by a pass of _updateTransitionsAnimated(), which drops
 * finished transitions, picks the next ones and either starts the display link or completes them
 * on the spot. The link steps the running transitions by elapsed time, and once one completes,
 * another pass chooses what follows. Transitions write the displayed values through the setters,
 * which do not redraw; setNeedsDisplay() does, at once, through drawRect().
 */
#include "homescreen/icons/HTIconProgressView.h"

#include "compositing/GXContext.h"
#include "compositing/LYDisplayLink.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMediaTime.h"
#include "core/HTCommon.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoop.h"
#include "homescreen/icons/_HTIconProgressFractionTransition.h"
#include "homescreen/icons/_HTIconProgressPausedTransition.h"
#include "homescreen/icons/_HTIconProgressStateTransition.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWImage.h"

#include <cfloat>
#include <cmath>
#include <map>

namespace {

constexpr double kProgressVeilAlpha = 0.7;
constexpr GXColor kProgressVeilBlack{0, 0, 0, kProgressVeilAlpha};
constexpr GXColor kProgressLightTint{1, 1, 1, 0.2};
constexpr double kProgressRingLineWidth = 3;
constexpr double kProgressPauseRadius = 13;
// This is the outer edge of the ring: radius 18 plus half the line width of 3. The closing circle
// is therefore never smaller than the ring it replaces.
constexpr double kProgressClosingCircleMinimumRadius = 19.5;

// The pies drawn so far, by whole percent; kept for the life of the process.
std::map<long, std::shared_ptr<GXImage>>& progressPieImages()
{
    static std::map<long, std::shared_ptr<GXImage>> images;
    return images;
}
const FNProcessStateReset kResetProgressPieImages([] { progressPieImages().clear(); });

} // namespace

HTIconProgressView::HTIconProgressView() : HTIconProgressView(FNRect{}) {}

HTIconProgressView::HTIconProgressView(const FNRect& frame) : PWView(frame)
{
    setOpaque(false);
}

HTIconProgressView::~HTIconProgressView()
{
    // The link's block holds the view weakly, so the view can go away while the link is still
    // running, and the link has to be stopped here.
    if (displayLink_)
        displayLink_->invalidate();
}

void HTIconProgressView::setStatePausedFractionLoadedAnimated(int state, bool paused, float fraction, bool animated)
{
    modelState_ = state;
    modelPaused_ = paused;
    modelFraction_ = fraction;
    _updateTransitionsAnimated(animated);
}

void HTIconProgressView::setCanAnimate(bool canAnimate)
{
    canAnimate_ = canAnimate;
    if (!canAnimate) {
        // The unanimated pass then completes whatever was still running. Turning animation back on
        // starts nothing by itself.
        _removeDisplayLink();
        _updateTransitionsAnimated(false);
    }
}

void HTIconProgressView::setOverlayImage(const std::shared_ptr<PWImage>& image)
{
    if (image == overlayImage_)
        return;
    // maskImage() checks only the size, so a mask made from the old overlay would stay in use if
    // it were not dropped here.
    maskImage_ = nullptr;
    overlayImage_ = image;
    setNeedsDisplay();
}

FNRect HTIconProgressView::circleBoundingRect() const
{
    const FNRect b = bounds();
    // In bounds of 60 by 60 at the origin this is the square at (9, 9) with side 42.
    return FNRect::make(b.midX() - kCircleSide / 2, b.midY() - kCircleSide / 2, kCircleSide, kCircleSide);
}

void HTIconProgressView::_updateTransitionsAnimated(bool animatedFlag)
{
    const bool animated = animatedFlag && canAnimate_;
    // Finished transitions go first, so that the choices below see them as idle and can start the
    // next one.
    if (activePausedTransition_ && activePausedTransition_->isCompleteWithView(*this))
        activePausedTransition_ = nullptr;
    if (activeStateTransition_ && activeStateTransition_->isCompleteWithView(*this))
        activeStateTransition_ = nullptr;

    // A running pause transition is turned towards the new value instead of being joined by a
    // second one.
    if (activePausedTransition_)
        activePausedTransition_->updateToPaused(modelPaused_);
    else if (modelPaused_ != displayingPaused_)
        activePausedTransition_ = _HTIconProgressPausedTransition::newTransitionToPaused(modelPaused_);

    // In an animated pass the state waits until the pause symbol is gone; an unanimated pass does
    // not wait. A running state transition is never redirected: the pass after it compares the
    // states again.
    const bool pauseHolds = activePausedTransition_ || displayingPaused_;
    if (!activeStateTransition_ && modelState_ != displayedState_ && !(animated && pauseHolds)) {
        if (displayedState_ == kStateLoading) {
            if (modelState_ == kStateWaiting) {
                activeStateTransition_ = _HTIconProgressStateTransition::newTransitionFromStateToState(kStateLoading, kStateWaiting);
            } else if (!HTFloatEqualsFloat(displayedFraction_, 1)) {
                // The pie fills up before the closing circle opens.
                modelFraction_ = 1;
            } else {
                activeStateTransition_ = _HTIconProgressStateTransition::newTransitionFromStateToState(kStateLoading, kStateNone);
            }
        } else if (displayedState_ == kStateWaiting) {
            activeStateTransition_ = _HTIconProgressStateTransition::newTransitionFromStateToState(kStateWaiting, modelState_);
        } else {
            // Loading is never entered directly from none: waiting comes first, and a later pass
            // goes on from there.
            activeStateTransition_ = _HTIconProgressStateTransition::newTransitionFromStateToState(kStateNone, kStateWaiting);
        }
    }

    const bool removable = !activePausedTransition_ && !activeStateTransition_ && displayedState_ == kStateNone &&
                           modelState_ == kStateNone;

    if (activeFractionTransition_ && activeFractionTransition_->isCompleteWithView(*this))
        activeFractionTransition_ = nullptr;
    // In an animated pass the pie moves only while loading is shown with no pause and no other
    // transition. Dropping its transition leaves the displayed fraction where it had got to, and a
    // later pass starts again from there.
    if (animated && (activePausedTransition_ || activeStateTransition_ || displayedState_ != kStateLoading ||
                     displayingPaused_)) {
        activeFractionTransition_ = nullptr;
    } else if (!HTFloatEqualsFloat(modelFraction_, displayedFraction_) &&
               !(animated && displayedFraction_ > modelFraction_)) {
        // An animated pie only moves forward: 0.4 to 0.6 is animated, while 0.6 to 0.4 is left
        // until a pass without animation.
        if (activeFractionTransition_)
            activeFractionTransition_->updateToFraction(modelFraction_);
        else
            activeFractionTransition_ = _HTIconProgressFractionTransition::newTransitionToFraction(modelFraction_);
    }

    const bool running = activeStateTransition_ || activePausedTransition_ || activeFractionTransition_;
    if (animated && running) {
        if (!displayLink_) {
            // The weak pointer stops the link from keeping the view alive. shared_from_this()
            // needs a view already owned by a shared_ptr, so an animated update cannot run from
            // the constructor.
            std::weak_ptr<HTIconProgressView> weakSelf = std::static_pointer_cast<HTIconProgressView>(shared_from_this());
            displayLink_ = LYDisplayLink::displayLinkWithBlock([weakSelf](LYDisplayLink&) {
                if (auto self = weakSelf.lock())
                    self->_displayLinkFired();
            });
            displayLink_->setFrameInterval(2);
            displayLink_->addToRunLoopForMode(FNRunLoop::main(), kFNRunLoopCommonModes);
            // Without this the first step would count the time since the link last ran, or since
            // zero.
            lastUpdate_ = LYCurrentMediaTime();
        }
    } else {
        _removeDisplayLink();
        if (running) {
            // The list holds its own references, so each transition stays alive while it is
            // completed. Empty ones stay null through the cast and are skipped.
            for (const std::shared_ptr<_HTIconProgressTransition>& transition :
                 {std::static_pointer_cast<_HTIconProgressTransition>(activeStateTransition_),
                  std::static_pointer_cast<_HTIconProgressTransition>(activePausedTransition_),
                  std::static_pointer_cast<_HTIconProgressTransition>(activeFractionTransition_)})
                if (transition)
                    transition->completeTransitionAndUpdateView(*this);
            // The pass over the completed state tells the delegate, so it hears once.
            _updateTransitionsAnimated(false);
            // The nested pass has already gone all the way. From none to loading it nests again,
            // first reaching waiting and then loading, so nothing is left to do here.
            return;
        }
    }

    // The delegate is told last because it may let go of the view. Every pass that finds nothing
    // shown and nothing wanted tells it again.
    if (removable)
        if (auto delegate = delegate_.lock())
            delegate->progressViewCanBeRemoved(*this);
}

void HTIconProgressView::_displayLinkFired()
{
    const double now = LYCurrentMediaTime();
    const double elapsed = now - lastUpdate_;
    lastUpdate_ = now;
    // Each step may replace the transitions, so hold them for the step.
    const std::shared_ptr<_HTIconProgressTransition> transitions[] = {activeStateTransition_, activePausedTransition_,
                                                                      activeFractionTransition_};
    bool anyComplete = false;
    for (const auto& transition : transitions) {
        if (!transition)
            continue;
        transition->updateViewWithElapsedTime(*this, elapsed);
        anyComplete = transition->isCompleteWithView(*this) || anyComplete;
    }
    // One pass after the loop serves all transitions that completed in this step, and it also
    // removes the link when nothing is left to run.
    if (anyComplete)
        _updateTransitionsAnimated(true);
}

void HTIconProgressView::_removeDisplayLink()
{
    if (!displayLink_)
        return;
    // The link is stopped before the pointer is dropped, as the view could not reach it
    // afterwards.
    displayLink_->invalidate();
    displayLink_ = nullptr;
}

void HTIconProgressView::setBounds(const FNRect& newBounds)
{
    // The sizes are compared before the base class stores the new bounds; a change of origin alone
    // does not redraw.
    const bool resized = newBounds.size != bounds().size;
    PWView::setBounds(newBounds);
    if (resized)
        setNeedsDisplay();
}

void HTIconProgressView::setFrame(const FNRect& frame)
{
    const FNSize old = bounds().size;
    PWView::setFrame(frame);
    if (bounds().size != old)
        setNeedsDisplay();
}

void HTIconProgressView::setNeedsDisplayInRect(const FNRect&)
{
    // The whole view is small; redrawing it all keeps the pixels outside the square as they were.
    setNeedsDisplay();
}

void HTIconProgressView::setNeedsDisplay()
{
    const FNSize size = bounds().size;
    // An empty view has no pixels to draw, so its old contents are cleared.
    if (size.width <= 0 || size.height <= 0) {
        layer()->setContents(nullptr);
        return;
    }
    GXContext context(size, HTScreenScaleOrOne());
    drawRect(context);
    layer()->setContents(context.image());
}

const std::shared_ptr<GXImage>& HTIconProgressView::maskImage()
{
    const FNSize size = bounds().size;
    // The overlay is redrawn at the view's size once per size. Without an overlay bitmap the mask
    // stays null, and callers must allow for that.
    if (!maskImage_ || maskSize_ != size) {
        maskImage_ = nullptr;
        maskSize_ = size;
        if (std::shared_ptr<GXImage> overlay = PWImageDisplayBitmap(overlayImage_)) {
            GXContext context(size, HTScreenScaleOrOne());
            context.drawImage(*overlay, FNRect{{0, 0}, size});
            maskImage_ = context.image();
        }
    }
    return maskImage_;
}

void HTIconProgressView::drawRect(GXContext& context)
{
    // With no veil nothing else is drawn either, whatever the circle and pause values are.
    if (backgroundAlpha_ < FLT_EPSILON)
        return;
    const FNRect b = bounds();
    const FNRect whole{{0, 0}, b.size};
    const FNPoint c{b.size.width / 2, b.size.height / 2};

    // Copy replaces pixels instead of blending, so each later shape cuts its own alpha into the
    // veil. A background alpha of 0.5 gives a veil of 0.35.
    if (std::shared_ptr<GXImage> overlay = PWImageDisplayBitmap(overlayImage_))
        context.drawImage(*overlay, whole, GXBlendMode::Copy, backgroundAlpha_ * kProgressVeilAlpha);
    else
        context.fillRect(whole, {0, 0, 0, backgroundAlpha_ * kProgressVeilAlpha}, GXBlendMode::Copy);

    // The radius fraction picks the stage: below 1 the ring is growing, at 1 the ring and pie are
    // shown, and above 1 the closing circle widens.
    if (HTFloatEqualsFloat(circleRadiusFraction_, 1)) {
        std::shared_ptr<GXImage> pie = _pieImageAtFraction(displayedFraction_);
        // Rounding up keeps the pie on whole points: in a view 61 wide, 30.5 - 21 = 9.5 becomes
        // 10.
        const FNRect place = FNRect::make(std::ceil(c.x - kCircleSide / 2), std::ceil(c.y - kCircleSide / 2), kCircleSide,
                                          kCircleSide);
        context.drawImage(*pie, place, GXBlendMode::Copy, 1);
    } else if (circleRadiusFraction_ > 1) {
        // At a fraction of 1.05 the radius would be 18.9 and is raised to 19.5; at 1.5 it is 27.
        const double radius = std::max(kRingRadius * circleRadiusFraction_, kProgressClosingCircleMinimumRadius);
        const GXColor white{1, 1, 1, foregroundAlpha_ * 0.2};
        // The call to maskImage() brings maskImage_ up to date, so it is not null when used in the
        // next line.
        if (overlayImage_ && maskImage())
            context.fillCircleMaskedByImage(c, radius, white, *maskImage_, whole, GXBlendMode::Copy);
        else
            context.fillCircle(c, radius, white, GXBlendMode::Copy);
    } else if (circleRadiusFraction_ > 0) {
        // The line is never wider than the radius: at a fraction of 0.1 both are 1.8.
        const double radius = kRingRadius * circleRadiusFraction_;
        context.strokeCircle(c, radius, std::min(kProgressRingLineWidth, radius), kProgressLightTint, GXBlendMode::Copy);
    }

    if (pauseRadiusFraction_ >= FLT_EPSILON) {
        context.save();
        // The symbol grows through the clip alone. The bars keep their size, 4 by 12 with a gap of
        // 3 around the centre, and a wider disc uncovers more of them.
        context.clipToCircle(c, kProgressPauseRadius * pauseRadiusFraction_);
        context.fillRect(whole, kProgressVeilBlack, GXBlendMode::Copy);
        context.fillRect(FNRect::make(c.x - 5.5, c.y - 6, 4, 12), kProgressLightTint, GXBlendMode::Copy);
        context.fillRect(FNRect::make(c.x + 1.5, c.y - 6, 4, 12), kProgressLightTint, GXBlendMode::Copy);
        context.restore();
    }
}

std::shared_ptr<GXImage> HTIconProgressView::_pieImageAtFraction(float fraction)
{
    const long key = std::lround(fraction * 100);
    // The lookup inserts an empty entry that is filled at the end through this reference.
    // Fractions that round to the same percent share the first pie drawn: 0.426 and 0.43 both use
    // key 43.
    std::shared_ptr<GXImage>& image = progressPieImages()[key];
    if (image)
        return image;
    GXContext context({kCircleSide, kCircleSide}, HTScreenScaleOrOne());
    const FNPoint c{kCircleSide / 2, kCircleSide / 2};
    // drawRect() copies the whole square over the veil, so the square needs the veil's black
    // itself; clear corners would leave a hole.
    context.fill(kProgressVeilBlack);
    context.strokeCircle(c, kRingRadius, kProgressRingLineWidth, kProgressLightTint, GXBlendMode::Copy);
    // The wedge is left out at zero. At 0.25 it runs from -π/2 to 0, a quarter turn.
    if (fraction >= FLT_EPSILON)
        context.fillWedge(c, kRingRadius, -M_PI / 2, 2 * M_PI * fraction - M_PI / 2, kProgressLightTint,
                          GXBlendMode::Copy);
    image = context.image();
    return image;
}
