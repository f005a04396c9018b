/*
 * Hosts the platform's picture-in-picture view as a child and keeps it in a corner, at an explicit
 * frame or under the user's fingers. Most changes follow one path: update the stored position,
 * size or stash state, mark the view for layout, then lay out at once, often inside an animation
 * block so that the move is animated. The three gesture recognizers share one temporary layout,
 * and their endings are merged into a single settling step on the main queue. Position and size
 * are also shared through the layout settings, which this controller both observes and writes.
 */
#include "layout/HTPIPContainerViewController.h"

#include "core/HTCommon.h"
#include "compositing/LYLayer.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "hearthuiservices/HTInteractionPassThroughView.h"
#include "overlook/OLPictureInPictureApplication.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWPinchGestureRecognizer.h"
#include "toolkit/PWRotationGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The container's view: it lets touches through except on the video, and places the video on
// each layout pass by the layout in force.
class ContainerView : public HTInteractionPassThroughView {
public:
    // The owner is held weakly because the controller owns this view; a strong pointer back would
    // keep both alive for good.
    explicit ContainerView(std::weak_ptr<HTPIPContainerViewController> owner) : owner_(std::move(owner)) {}
    void layoutSubviews() override
    {
        if (auto owner = owner_.lock())
            owner->_layoutContentView();
    }

private:
    std::weak_ptr<HTPIPContainerViewController> owner_;
};

constexpr int kPlainAnimation = 0;
constexpr int kPIPContainerSpringAnimation = 1;
// Anchor points are fractions of the view's size, so this is its middle whatever the size.
constexpr FNPoint kPIPContainerMiddleAnchor{0.5, 0.5};

// An offset within the view as the view's transform turns and scales it.
FNPoint pipContainerTransformedOffset(const FNAffineTransform& t, FNPoint offset)
{
    // The translation part of the transform is left out because an offset has no position. With a
    // = 0, b = 1, c = -1, d = 0, a quarter turn, (10, 0) becomes (0, 10).
    return {t.a * offset.x + t.c * offset.y, t.b * offset.x + t.d * offset.y};
}

} // namespace

std::shared_ptr<HTPIPContainerViewController> HTPIPContainerViewController::withPictureInPictureViewController(
    const std::shared_ptr<OLPictureInPictureViewController>& viewController)
{
    auto container = std::shared_ptr<HTPIPContainerViewController>(new HTPIPContainerViewController(viewController));
    // The link to the container is made here and not in the constructor, since no shared pointer
    // to the object exists until construction is over.
    viewController->setContentContainer(container);
    return container;
}

// The controller passed in must not be null, as its preferred size is read here. That read goes
// through platform_, because the parameter has been moved from by then; platform_ must therefore
// stay declared ahead of preferredContentSize_ in the class.
HTPIPContainerViewController::HTPIPContainerViewController(std::shared_ptr<OLPictureInPictureViewController> viewController)
    : platform_(std::move(viewController)),
      preferredContentSize_(platform_->preferredContentSize()),
      displayLayoutElement_(std::make_shared<SHDisplayLayoutElement>(0, "HTPIPContainerViewController", "HTSDisplayLayoutElement"))
{
}

HTPIPContainerViewController::~HTPIPContainerViewController()
{
    // The observer is removed by raw pointer because shared_from_this cannot be used during
    // destruction. Both steps are conditional: the view may never have been loaded, and there may
    // be no update waiting.
    if (pendingSettingsUpdate_)
        pendingSettingsUpdate_->cancel();
    if (observingSettings_)
        HTPIPContentViewLayoutSettings::removeObserver(this);
}

void HTPIPContainerViewController::loadView()
{
    auto view = std::make_shared<ContainerView>(std::static_pointer_cast<HTPIPContainerViewController>(shared_from_this()));
    view->setOpaque(false);
    setView(view);
    contentView_ = platform_->view();
    // Containment runs in the usual order: add the child controller, add its view, then tell the
    // child that it has moved.
    addChildViewController(platform_);
    view->addSubview(contentView_);
    platform_->didMoveToParentViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));

    // The shared settings decide the starting corner and size, so a new video appears where the
    // last one was left, refitted to its own aspect ratio.
    position_ = HTPIPContentViewLayoutSettings::currentContentViewPosition();
    contentSize_ = HTPIPContentViewLayoutSettings::currentContentViewSizeForAspectRatio(preferredContentSize_);
    _updateContentViewLayoutConstraintsWithContentViewSize();
    platform_->updateHostedWindowSize(contentSize_);
    // The actions below capture the controller weakly: they are stored in recognizers kept by the
    // content view, which the controller itself holds.
    std::weak_ptr<HTPIPContainerViewController> weakSelf = std::static_pointer_cast<HTPIPContainerViewController>(shared_from_this());
    const auto attach = [&](const std::shared_ptr<PWGestureRecognizer>& recognizer, PWGestureRecognizer::Action action) {
        recognizer->addTargetAction(shared_from_this(), std::move(action));
        recognizer->setDelegate(std::dynamic_pointer_cast<PWGestureRecognizerDelegate>(shared_from_this()));
        contentView_->addGestureRecognizer(recognizer);
    };
    attach(std::make_shared<PWPanGestureRecognizer>(), [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto self = weakSelf.lock())
            self->_handlePanGesture(std::static_pointer_cast<PWPanGestureRecognizer>(recognizer));
    });
    attach(std::make_shared<PWRotationGestureRecognizer>(), [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto self = weakSelf.lock())
            self->_handleRotationGesture(std::static_pointer_cast<PWRotationGestureRecognizer>(recognizer));
    });
    attach(std::make_shared<PWPinchGestureRecognizer>(), [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto self = weakSelf.lock())
            self->_handlePinchGesture(std::static_pointer_cast<PWPinchGestureRecognizer>(recognizer));
    });
    HTPIPContentViewLayoutSettings::addObserver(std::dynamic_pointer_cast<HTPIPContentViewLayoutSettingsObserver>(shared_from_this()));
    // Records the registration for the destructor and for writeSharedSettings, which must remove
    // and restore the observer only if it was added.
    observingSettings_ = true;
}

// Works out the resting frame from the corner, size, padding and stash state, without touching the
// view. Callers must update those fields first. Before the view is loaded the bounds count as
// empty.
FNRect HTPIPContainerViewController::_contentViewFrameForCornerLayout() const
{
    const auto bounds = isViewLoaded() ? viewIfLoaded()->bounds() : FNRect();
    const double w = contentSize_.width, h = contentSize_.height;
    const bool left = position_ == HTPIPContentViewPositionTopLeft || position_ == HTPIPContentViewPositionBottomLeft;
    const bool top = position_ == HTPIPContentViewPositionTopLeft || position_ == HTPIPContentViewPositionTopRight;
    // A stashed video keeps only a strip on screen on the side it is anchored to.
    const double leftMargin = stashed_ ? kStashedVisibleWidth - w : padding_.left;
    const double rightMargin = stashed_ ? kStashedVisibleWidth - w : padding_.right;
    // In bounds 400 wide, a video 160 wide with a right padding of 20 starts at 400 - 20 - 160 =
    // 220. When stashed, the margin is negative: with a visible strip of 30 it is 30 - 160 = -130,
    // so x is -130 on the left and 400 + 130 - 160 = 370 on the right.
    const double x = left ? bounds.origin.x + leftMargin : bounds.origin.x + bounds.size.width - rightMargin - w;
    const double y = top ? bounds.origin.y + padding_.top : bounds.origin.y + bounds.size.height - padding_.bottom - h;
    return FNRect::make(x, y, w, h);
}

// The first layout that applies wins: a running gesture, then an explicit frame, then the corner.
// A change to the corner or size during a gesture is therefore stored but does not move the view
// until the gesture has settled.
void HTPIPContainerViewController::_layoutContentView()
{
    if (!contentView_)
        return;
    if (gestureLayout_) {
        // Bounds and centre, so a twist and a pivot away from the middle keep their meaning.
        contentView_->setBounds(FNRect::make(0, 0, gestureLayout_->size.width, gestureLayout_->size.height));
        // The centre is where the layer's anchor point lies, which is not the middle of the video
        // once a pinch or twist has moved the anchor.
        contentView_->setCenter(gestureLayout_->center);
    } else if (frameLayout_)
        contentView_->setFrame(*frameLayout_);
    else if (addContentViewLayoutConstraints_)
        contentView_->setFrame(_contentViewFrameForCornerLayout());
}

// Drops any explicit frame so that the corner layout applies again. The size is read from
// contentSize_, which the caller sets beforehand. This only marks the view; layoutNow carries the
// change out.
void HTPIPContainerViewController::_updateContentViewLayoutConstraintsWithContentViewSize()
{
    frameLayout_.reset();
    if (auto view = viewIfLoaded())
        view->setNeedsLayout();
}

// The explicit frame stays in force across layout passes until the corner layout is asked for
// again or a gesture begins.
void HTPIPContainerViewController::_updateContentViewLayoutConstraintsWithFrame(const FNRect& frame)
{
    frameLayout_ = frame;
    if (auto view = viewIfLoaded())
        view->setNeedsLayout();
}

// Forces the pass to run inside the call. Animation blocks depend on this: a layout left for the
// next turn would fall outside the block and the video would jump.
void HTPIPContainerViewController::layoutNow()
{
    if (auto view = viewIfLoaded()) {
        view->setNeedsLayout();
        view->layoutIfNeeded();
    }
}

// Takes the outer margin and adds the fixed extra padding on each side. An unchanged result ends
// the call without an animation.
void HTPIPContainerViewController::setContentViewPaddingAnimationDurationAnimationOptions(const FNEdgeInsets& margin,
                                                                                          double duration, unsigned options)
{
    const FNEdgeInsets padding{margin.top + kPaddingBeyondMargin, margin.left + kPaddingBeyondMargin,
                               margin.bottom + kPaddingBeyondMargin, margin.right + kPaddingBeyondMargin};
    if (padding == padding_)
        return;
    padding_ = padding;
    // Before loading, storing the padding is enough, since the corner layout reads it on the first
    // pass.
    if (!isViewLoaded())
        return;
    _updateContentViewLayoutConstraintsWithContentViewSize();
    std::weak_ptr<HTPIPContainerViewController> weakSelf = std::static_pointer_cast<HTPIPContainerViewController>(shared_from_this());
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        duration, 0, options, [this] { layoutNow(); },
        [weakSelf](bool) {
            // The published frame is refreshed only when the animation is over and the video has
            // reached its place.
            if (auto self = weakSelf.lock())
                self->_updateDisplayLayoutElementReferenceFrame();
        });
}

void HTPIPContainerViewController::setDisplayLayoutElementLevel(float level)
{
    if (level == level_)
        return;
    level_ = level;
    // An inactive element is left alone; viewDidAppear reads level_ when it activates the element,
    // so a level set early is not lost.
    if (isViewLoaded() && displayLayoutElement_->isActive())
        displayLayoutElement_->updateWithBuilder([level](SHDisplayLayoutElement& element) { element.setLevel(level); });
}

// Takes this controller off the observer list while the write runs, so that a notice sent during
// the write does not come back and schedule a second layout for a change already applied here. If
// it was not observing before, it is not added afterwards.
void HTPIPContainerViewController::writeSharedSettings(const std::function<void()>& write)
{
    const bool observing = observingSettings_;
    if (observing)
        HTPIPContentViewLayoutSettings::removeObserver(this);
    write();
    if (observing)
        HTPIPContentViewLayoutSettings::addObserver(std::dynamic_pointer_cast<HTPIPContentViewLayoutSettingsObserver>(shared_from_this()));
}

void HTPIPContainerViewController::contentViewLayoutSettingsDidChange()
{
    // The pending task doubles as a flag: a position change followed by a size change in the same
    // turn leads to one update, which reads both.
    if (pendingSettingsUpdate_)
        return;
    std::weak_ptr<HTPIPContainerViewController> weakSelf = std::static_pointer_cast<HTPIPContainerViewController>(shared_from_this());
    pendingSettingsUpdate_ = FNQueue::main()->asyncAfter(0, [weakSelf] {
        if (auto self = weakSelf.lock()) {
            // Cleared before the settings are applied, so that a change arriving from then on can
            // schedule a new update.
            self->pendingSettingsUpdate_ = nullptr;
            self->_applySharedSettings();
        }
    });
}

// Brings in a position or size changed elsewhere, without animation. Nothing happens when both
// already match, and the hosted window is resized only when the size differs, not for a mere
// change of corner.
void HTPIPContainerViewController::_applySharedSettings()
{
    const auto position = HTPIPContentViewLayoutSettings::currentContentViewPosition();
    const auto size = HTPIPContentViewLayoutSettings::currentContentViewSizeForAspectRatio(preferredContentSize_);
    if (position == position_ && size == contentSize_)
        return;
    const bool sizeChanged = size != contentSize_;
    position_ = position;
    contentSize_ = size;
    _updateContentViewLayoutConstraintsWithContentViewSize();
    layoutNow();
    if (sizeChanged)
        platform_->updateHostedWindowSize(contentSize_);
    _updateDisplayLayoutElementReferenceFrame();
}

// The shared size is looked up again for the new aspect ratio. The new preferred size is kept even
// when the resulting size is the same, because the limits and the gesture scales are computed from
// it.
void HTPIPContainerViewController::preferredContentSizeDidChangeForPictureInPictureViewController()
{
    preferredContentSize_ = platform_->preferredContentSize();
    const auto size = HTPIPContentViewLayoutSettings::currentContentViewSizeForAspectRatio(preferredContentSize_);
    if (size == contentSize_)
        return;
    contentSize_ = size;
    _updateContentViewLayoutConstraintsWithContentViewSize();
    layoutNow();
    platform_->updateHostedWindowSize(contentSize_);
    _updateDisplayLayoutElementReferenceFrame();
}

// Turns a rectangle given in orientation 1 into the window's current orientation. Without a loaded
// view or a window it falls back to 1, so source and target orientations are the same.
FNRect HTPIPContainerViewController::convertedFromReferenceSpace(const FNRect& frame) const
{
    auto view = viewIfLoaded();
    auto window = view ? view->window() : nullptr;
    const int orientation = window ? window->interfaceOrientation() : 1;
    return PWWindowConvertRectFromOrientationToOrientation(frame, 1, orientation, PWScreen::mainScreen()->_referenceBounds().size);
}

void HTPIPContainerViewController::prepareStartAnimationWithInitialLayerFrameCompletionHandler(const FNRect& frame,
                                                                                               Handler completion)
{
    // Called for its effect: it loads the view if needed, and with it contentView_.
    view();
    const auto converted = convertedFromReferenceSpace(frame);
    _updateContentViewLayoutConstraintsWithFrame(converted);
    layoutNow();
    // The converted size is used because a quarter turn between the two spaces exchanges width and
    // height.
    platform_->updateHostedWindowSize(converted.size);
    if (completion)
        completion();
}

// Runs an animation with the platform's curve and republishes the element's frame afterwards. The
// caller's completion goes first, since it may still change the layout, as the one for rotation
// does; it runs even if this controller is gone by then.
void HTPIPContainerViewController::animateWithPlatformCurve(int type, double velocity, std::function<void()> animations,
                                                            std::function<void()> completion)
{
    std::weak_ptr<HTPIPContainerViewController> weakSelf = std::static_pointer_cast<HTPIPContainerViewController>(shared_from_this());
    OLPictureInPictureViewController::animateViewWithAnimationTypeInitialSpringVelocityAnimationsCompletion(
        type, velocity, std::move(animations), [weakSelf, completion = std::move(completion)](bool) {
            if (completion)
                completion();
            if (auto self = weakSelf.lock())
                self->_updateDisplayLayoutElementReferenceFrame();
        });
}

void HTPIPContainerViewController::performStartAnimationWithAnimationHandlerCompletionHandler(Handler animations,
                                                                                              Handler completion)
{
    view();
    // The corner layout is chosen before the block but carried out inside it, so the video travels
    // from the frame set by the prepare step to its corner.
    _updateContentViewLayoutConstraintsWithContentViewSize();
    animateWithPlatformCurve(
        kPlainAnimation, 0,
        [this, animations] {
            layoutNow();
            platform_->updateHostedWindowSize(contentSize_);
            if (animations)
                animations();
        },
        completion);
}

void HTPIPContainerViewController::performStopAnimationWithFinalLayerFrameAnimationHandlerCompletionHandler(
    const FNRect& frame, Handler animations, Handler completion)
{
    view();
    const auto converted = convertedFromReferenceSpace(frame);
    // This frame is left in force when the animation ends, so a later layout pass does not send
    // the video back to its corner.
    _updateContentViewLayoutConstraintsWithFrame(converted);
    animateWithPlatformCurve(
        kPlainAnimation, 0,
        [this, animations, converted] {
            layoutNow();
            platform_->updateHostedWindowSize(converted.size);
            if (animations)
                animations();
        },
        completion);
}

// Turns the video with a transform, then replaces the turned picture with an upright view of the
// same extent. Values 0 and 1 are quarter turns of -90 and 90 degrees, 2 and 3 half turns of -180
// and 180.
void HTPIPContainerViewController::performRotateAnimationWithRotationCompletionHandler(int rotation, Handler completion)
{
    view();
    static constexpr double angles[] = {-std::numbers::pi / 2, std::numbers::pi / 2, -std::numbers::pi, std::numbers::pi};
    const double angle = angles[std::clamp(rotation, 0, 3)];
    const bool quarterTurn = rotation == 0 || rotation == 1;
    // A quarter turn pivots where the turned video still sits in its corner.
    const double w = contentSize_.width, h = contentSize_.height;
    FNPoint anchor = kPIPContainerMiddleAnchor;
    // The anchors divide by both sides, so an empty size keeps the middle. Example for top left
    // and rotation 1 with 160 by 90: the anchor is (90 / 320, 0.5), which is the point (45, 45).
    // Turning about it by 90 degrees makes the video cover 90 by 160 from the same top left
    // corner.
    if (quarterTurn && w > 0 && h > 0) {
        const FNPoint forward[] = {{h / (2 * w), 0.5}, {0.5, w / (2 * h)}, {0.5, (h - w / 2) / h}, {(w - h / 2) / w, 0.5}};
        const FNPoint back[] = {{0.5, w / (2 * h)}, {(w - h / 2) / w, 0.5}, {h / (2 * w), 0.5}, {0.5, (h - w / 2) / h}};
        // The tables are ordered top left, top right, bottom left, bottom right, the same
        // numbering the settling step builds from its bottom and right tests.
        const int corner = std::clamp(int(position_), 0, 3);
        anchor = rotation == 1 ? forward[corner] : back[corner];
    }
    // Read before the anchor moves, because moving the anchor shifts the centre and the completion
    // has to restore the old one.
    const FNPoint centerBefore = contentView_->center();
    setContentViewAnchorPoint(anchor);
    std::weak_ptr<HTPIPContainerViewController> weakSelf = std::static_pointer_cast<HTPIPContainerViewController>(shared_from_this());
    animateWithPlatformCurve(
        kPlainAnimation, 0, [this, angle] { contentView_->setTransform(FNAffineTransform::rotation(angle)); },
        [weakSelf, quarterTurn, centerBefore, completion] {
            if (auto self = weakSelf.lock()) {
                // Transform, anchor and centre go back together without animation; otherwise the
                // video would be seen turning back.
                PWView::performWithoutAnimation([&] {
                    self->contentView_->setTransform(FNAffineTransform());
                    self->contentView_->layer()->setAnchorPoint(kPIPContainerMiddleAnchor);
                    self->contentView_->setCenter(centerBefore);
                });
                if (quarterTurn) {
                    // The sizes are swapped instead of looked up again: 160 by 90 becomes 90 by
                    // 160, exactly what the turned video covered, so the corner layout takes over
                    // without a jump.
                    std::swap(self->preferredContentSize_.width, self->preferredContentSize_.height);
                    std::swap(self->contentSize_.width, self->contentSize_.height);
                    self->_updateContentViewLayoutConstraintsWithContentViewSize();
                    self->layoutNow();
                    self->platform_->updateHostedWindowSize(self->contentSize_);
                }
            }
            if (completion)
                completion();
        });
}

// Brings a stashed video back to its padded corner. The result tells the caller whether the tap
// was used; a video that is not stashed leaves it unhandled.
bool HTPIPContainerViewController::handleTapGesture()
{
    if (!stashed_)
        return false;
    stashed_ = false;
    _updateContentViewLayoutConstraintsWithContentViewSize();
    animateWithPlatformCurve(kPlainAnimation, 0, [this] {
        layoutNow();
        platform_->setStashState(false, false);
    });
    return true;
}

// Stores the size, animates to it in the current corner and saves it to the shared settings.
// Returns false, with no animation or write, when the size is already in force.
bool HTPIPContainerViewController::resizeContentViewAnimated(FNSize size)
{
    if (size == contentSize_)
        return false;
    contentSize_ = size;
    _updateContentViewLayoutConstraintsWithContentViewSize();
    animateWithPlatformCurve(kPlainAnimation, 0, [this] {
        layoutNow();
        platform_->updateHostedWindowSize(contentSize_);
    });
    writeSharedSettings([&] { HTPIPContentViewLayoutSettings::setContentViewSize(size); });
    return true;
}

// Returns to the default size for the aspect ratio; the result is false if the video already has
// it.
bool HTPIPContainerViewController::handleDoubleTapGesture()
{
    return resizeContentViewAnimated(HTPIPContentViewLayoutSettings::defaultContentViewSizeForAspectRatio(preferredContentSize_));
}

// Gives the current width as a fraction of the allowed range: with limits of 100 and 300, a width
// of 150 gives 50 / 200 = 0.25. A preferred width of zero is replaced by 1 to avoid dividing by
// zero, and an empty range gives 0.
double HTPIPContainerViewController::HT_accessibilityContentViewScale() const
{
    const double preferred = preferredContentSize_.width > 0 ? preferredContentSize_.width : 1;
    const double minimum = HTPIPContentViewLayoutSettings::minimumContentViewSizeForAspectRatio(preferredContentSize_).width / preferred;
    const double maximum = HTPIPContentViewLayoutSettings::maximumContentViewSizeForAspectRatio(preferredContentSize_).width / preferred;
    if (maximum <= minimum)
        return 0;
    return (contentSize_.width / preferred - minimum) / (maximum - minimum);
}

void HTPIPContainerViewController::HT_accessibilitySetContentViewScale(double scale)
{
    // Asked for by assistive clients: a scale out of range is refused, not trusted.
    if (!(scale >= 0 && scale <= 1)) {
        // NaN ends up here too, since both comparisons are false for it.
        FNLogError("%@ expects scale in range [0..1]! (%f)", "HT_accessibilitySetContentViewScale:", scale);
        return;
    }
    // In proportion between the smallest and largest sizes, rounded to the screen's pixels as they are.
    const auto minimum = HTPIPContentViewLayoutSettings::minimumContentViewSizeForAspectRatio(preferredContentSize_);
    const auto maximum = HTPIPContentViewLayoutSettings::maximumContentViewSizeForAspectRatio(preferredContentSize_);
    // The longer side is interpolated, so portrait and landscape videos are treated alike. With
    // limits of 160 by 90 and 320 by 180, a scale of 0.5 asks for a length of 160 + 160 * 0.5 =
    // 240.
    const double shortest = std::max(minimum.width, minimum.height), longest = std::max(maximum.width, maximum.height);
    resizeContentViewAnimated(
        HTPIPContentViewLayoutSettings::sizeForAspectRatioWithLength(preferredContentSize_, shortest + (longest - shortest) * scale));
}

void HTPIPContainerViewController::viewDidAppear(bool)
{
    auto application = platform_->application();
    // Converting to a null view gives window coordinates, the same space
    // _updateDisplayLayoutElementReferenceFrame uses later.
    const auto frame = contentView_ ? contentView_->convertRectToView(contentView_->bounds(), nullptr) : FNRect();
    const float level = level_;
    displayLayoutElement_->activateWithBuilder([&](SHDisplayLayoutElement& element) {
        element.setBundleIdentifier(application ? std::optional<std::string>(application->bundleIdentifier()) : std::nullopt);
        element.setLayoutRole(5);
        // Only the whole part of the level is published here: 3.7 becomes 3.
        element.setLevel(std::trunc(level));
        element.setReferenceFrame(frame);
        element.setUIApplicationElement(true);
    });
}

void HTPIPContainerViewController::viewWillDisappear(bool)
{
    displayLayoutElement_->deactivate();
}

void HTPIPContainerViewController::_updateDisplayLayoutElementReferenceFrame()
{
    auto view = viewIfLoaded();
    // Without a window there is no meaningful position, so an empty frame is published; an
    // unchanged frame is not sent again.
    const auto frame = view && view->window() && contentView_ ? contentView_->convertRectToView(contentView_->bounds(), nullptr)
                                                              : FNRect();
    if (frame == displayLayoutElement_->referenceFrame())
        return;
    displayLayoutElement_->updateWithBuilder([&](SHDisplayLayoutElement& element) { element.setReferenceFrame(frame); });
}

// Uses different thresholds for going in and coming out, so the state does not flicker at the
// edge. With a band of 20 and bounds from 0 to 400, the centre must pass below -20 to stash on the
// left, and must then come back to 20 or more to be released.
bool HTPIPContainerViewController::_stashContentViewWithContentViewCenter(FNPoint center) const
{
    const auto bounds = viewIfLoaded() ? viewIfLoaded()->bounds() : FNRect();
    const double minX = bounds.origin.x, maxX = bounds.origin.x + bounds.size.width;
    if (!stashed_)
        return center.x < minX - kStashBand || center.x > maxX + kStashBand;
    return center.x < minX + kStashBand || center.x > maxX - kStashBand;
}

// Switches from corner layout to gesture layout, starting from where the video is now. Each
// recognizer calls this when it begins, but only the first takes the snapshot; a pinch that joins
// a pan carries on from the pan's layout.
void HTPIPContainerViewController::_handlePanRotationPinchGestureBeganState()
{
    if (!addContentViewLayoutConstraints_)
        return;
    addContentViewLayoutConstraints_ = false;
    frameLayout_.reset();
    const auto size = contentView_->bounds().size;
    gestureLayout_ = GestureLayout{contentView_->center(), size};
    // The scale is relative to the preferred width: a video shown 160 wide with a preferred width
    // of 640 starts at 0.25.
    initialGestureScale_ = preferredContentSize_.width > 0 ? float(size.width / preferredContentSize_.width) : 1;
}

void HTPIPContainerViewController::setContentViewAnchorPoint(FNPoint anchor)
{
    const auto& layer = contentView_->layer();
    const FNPoint old = layer->anchorPoint();
    const FNSize size = gestureLayout_ ? gestureLayout_->size : contentView_->bounds().size;
    const FNPoint shift = pipContainerTransformedOffset(
        contentView_->transform(), {size.width * (anchor.x - old.x), size.height * (anchor.y - old.y)});
    FNPoint center = gestureLayout_ ? gestureLayout_->center : contentView_->center();
    center.x += shift.x;
    center.y += shift.y;
    layer->setAnchorPoint(anchor);
    // The gesture layout must take the same shift, or the next layout pass would put the old
    // centre back and move the video.
    if (gestureLayout_)
        gestureLayout_->center = center;
    PWView::performWithoutAnimation([&] { contentView_->setCenter(center); });
}

// Puts the anchor under the fingers, so a pinch or twist works around them: a touch at (40, 45) in
// a 160 by 90 video gives (0.25, 0.5). It needs the gesture layout, so the began step has to run
// first, and an empty size is skipped to avoid dividing by zero.
void HTPIPContainerViewController::_adjustContentViewAnchorPointForGestureRecognizer(
    const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (!gestureLayout_ || gestureLayout_->size.width <= 0 || gestureLayout_->size.height <= 0)
        return;
    const FNPoint location = recognizer->locationInView(contentView_);
    setContentViewAnchorPoint({location.x / gestureLayout_->size.width, location.y / gestureLayout_->size.height});
}

// Gives the middle of the video even when the anchor is elsewhere: with a centre of 100, a width
// of 160 and an anchor of 0.25, the middle is at 100 + 160 * 0.25 = 140.
FNPoint HTPIPContainerViewController::_contentViewCenter() const
{
    if (!gestureLayout_)
        return contentView_->center();
    const FNPoint anchor = contentView_->layer()->anchorPoint();
    return {gestureLayout_->center.x + gestureLayout_->size.width * (0.5 - anchor.x),
            gestureLayout_->center.y + gestureLayout_->size.height * (0.5 - anchor.y)};
}

// A size out of range is replaced as a whole by the limit, not clamped side by side, which keeps
// the limit's proportions.
FNSize HTPIPContainerViewController::_constrainContentViewSize(FNSize size) const
{
    const auto minimum = HTPIPContentViewLayoutSettings::minimumContentViewSizeForAspectRatio(preferredContentSize_);
    const auto maximum = HTPIPContentViewLayoutSettings::maximumContentViewSizeForAspectRatio(preferredContentSize_);
    if (size.width < minimum.width || size.height < minimum.height)
        size = minimum;
    if (size.width > maximum.width || size.height > maximum.height)
        size = maximum;
    return size;
}

void HTPIPContainerViewController::_handlePanGesture(const std::shared_ptr<PWPanGestureRecognizer>& recognizer)
{
    using State = PWGestureRecognizerState;
    const auto state = recognizer->state();
    auto view = viewIfLoaded();
    if (!view)
        return;
    if (state == State::Began) {
        panGestureHandled_ = true;
        // Comes before the move below, which needs the gesture layout this creates.
        _handlePanRotationPinchGestureBeganState();
    }
    if ((state == State::Began || state == State::Changed) && gestureLayout_) {
        const auto translation = recognizer->translationInView(view.get());
        gestureLayout_->center.x += translation.x;
        gestureLayout_->center.y += translation.y;
        // The translation is reset after each step so that it holds only the new movement. A drag
        // of 10 and then 4 more adds 10 and 4; without the reset it would add 10 and 14.
        recognizer->setTranslationInView({0, 0}, view.get());
        stashed_ = _stashContentViewWithContentViewCenter(_contentViewCenter());
        platform_->setStashState(stashed_, true);
        layoutNow();
    } else if (state == State::Ended || state == State::Cancelled || state == State::Failed) {
        // Saved now because the settling step runs in a later turn and has no recognizer to ask.
        panGestureVelocity_ = recognizer->velocityInView(view.get());
        _handlePanRotationPinchGestureEndedState();
    }
}

void HTPIPContainerViewController::_handleRotationGesture(const std::shared_ptr<PWRotationGestureRecognizer>& recognizer)
{
    using State = PWGestureRecognizerState;
    const auto state = recognizer->state();
    if (!isViewLoaded())
        return;
    if (state == State::Began) {
        rotationGestureHandled_ = true;
        _handlePanRotationPinchGestureBeganState();
        // Must follow the began step, because without a gesture layout the anchor would stay where
        // it is.
        _adjustContentViewAnchorPointForGestureRecognizer(recognizer);
    }
    if (state == State::Began || state == State::Changed) {
        // Follows the fingers, but never past a quarter turn.
        const float angle = HTDecayOffsetPair(float(recognizer->rotation()), float(std::numbers::pi / 2), kTwistDecayRate);
        contentView_->setTransform(FNAffineTransform::rotation(angle));
    } else if (state == State::Ended || state == State::Cancelled || state == State::Failed)
        _handlePanRotationPinchGestureEndedState();
}

void HTPIPContainerViewController::_handlePinchGesture(const std::shared_ptr<PWPinchGestureRecognizer>& recognizer)
{
    using State = PWGestureRecognizerState;
    const auto state = recognizer->state();
    if (!isViewLoaded())
        return;
    if (state == State::Began) {
        pinchGestureHandled_ = true;
        // Matched by hostedWindowSizeChangeEnded, which is called once the settling animation has
        // finished.
        platform_->hostedWindowSizeChangeBegan();
        _handlePanRotationPinchGestureBeganState();
        _adjustContentViewAnchorPointForGestureRecognizer(recognizer);
        // A pinch starts at scale 1, so smoothing from 1 avoids a jump on the first event.
        pinchSmoothedScale_ = 1;
    }
    if ((state == State::Began || state == State::Changed) && gestureLayout_) {
        // Each event moves the smoothed value part of the way to the recognizer's scale. With a
        // factor of 0.5, going from 1 to a reading of 1.2 gives 1.1.
        pinchSmoothedScale_ = kPinchSmoothing * float(recognizer->scale()) + (1 - kPinchSmoothing) * pinchSmoothedScale_;
        const double preferredWidth = preferredContentSize_.width > 0 ? preferredContentSize_.width : 1;
        // The limits are expressed as multiples of the preferred width, the same unit as
        // initialGestureScale_, so the two can be compared directly.
        const float minimum =
            float(HTPIPContentViewLayoutSettings::minimumContentViewSizeForAspectRatio(preferredContentSize_).width / preferredWidth);
        const float maximum =
            float(HTPIPContentViewLayoutSettings::maximumContentViewSizeForAspectRatio(preferredContentSize_).width / preferredWidth);
        // Elastic beyond the allowed sizes while the fingers are down.
        const float scale = HTRubberBandValue(pinchSmoothedScale_ * initialGestureScale_, minimum, maximum, maximum - minimum);
        gestureLayout_->size = {scale * preferredContentSize_.width, scale * preferredContentSize_.height};
        // The video is scaled as it is until the fingers lift, not drawn anew at each size.
        platform_->updateLayerHostTransform(
            FNAffineTransform::translation((gestureLayout_->size.width - contentSize_.width) / 2,
                                           (gestureLayout_->size.height - contentSize_.height) / 2)
                .concatenating(FNAffineTransform::scale(scale / initialGestureScale_, scale / initialGestureScale_)));
        layoutNow();
    } else if (state == State::Ended || state == State::Cancelled || state == State::Failed) {
        // The temporary layer scaling is removed and the hosted window takes on the real size.
        // That size may still lie beyond the limits; the settling step brings it back.
        platform_->updateLayerHostTransform(FNAffineTransform::identity());
        if (gestureLayout_)
            platform_->updateHostedWindowSize(gestureLayout_->size);
        _handlePanRotationPinchGestureEndedState();
    }
}

void HTPIPContainerViewController::_handlePanRotationPinchGestureEndedState()
{
    // Recognizers ending together settle together, on the next turn.
    if (handlePanRotationPinchGestureEndedState_)
        return;
    handlePanRotationPinchGestureEndedState_ = true;
    std::weak_ptr<HTPIPContainerViewController> weakSelf = std::static_pointer_cast<HTPIPContainerViewController>(shared_from_this());
    // Waiting one turn lets the other recognizers of the same touch report their end first, so one
    // animation covers them all.
    FNQueue::main()->async([weakSelf] {
        if (auto self = weakSelf.lock())
            self->_actuallyHandlePanRotationPinchGestureEndedState();
    });
}

void HTPIPContainerViewController::_actuallyHandlePanRotationPinchGestureEndedState()
{
    // Cleared before the early return, which would otherwise block every later ending.
    handlePanRotationPinchGestureEndedState_ = false;
    auto view = viewIfLoaded();
    if (!view || !gestureLayout_)
        return;
    const auto bounds = view->bounds();
    const FNRect padded = FNRect::make(bounds.origin.x + padding_.left, bounds.origin.y + padding_.top,
                                       bounds.size.width - padding_.left - padding_.right,
                                       bounds.size.height - padding_.top - padding_.bottom);
    // Read while the gesture layout still exists, as the result depends on it.
    const FNPoint center = _contentViewCenter();
    if (panGestureHandled_) {
        // The corner is chosen by where the throw would carry the video, not by where it was let
        // go. With a projection factor of 0.1, a centre at 150 moving at 1000 reaches 250, past
        // the middle of a 400 wide area, so the right side wins.
        const FNPoint projected{center.x + kFlingProjection * panGestureVelocity_.x, center.y + kFlingProjection * panGestureVelocity_.y};
        const bool bottom = projected.y >= padded.origin.y + padded.size.height / 2;
        const bool right = projected.x >= padded.origin.x + padded.size.width / 2;
        // Bottom adds 2 and right adds 1: top left is 0, bottom right is 3.
        const HTPIPContentViewPosition corner = (bottom ? 2 : 0) + (right ? 1 : 0);
        if (corner != position_) {
            position_ = corner;
            writeSharedSettings([&] { HTPIPContentViewLayoutSettings::setContentViewPosition(corner); });
        }
        stashed_ = _stashContentViewWithContentViewCenter(projected);
    }
    if (pinchGestureHandled_) {
        // The raw scale is used here, without the elastic effect, and then limited: 0.25 * 1.5 =
        // 0.375 of a preferred width of 640 gives 240.
        const float scale = pinchSmoothedScale_ * initialGestureScale_;
        const auto size = _constrainContentViewSize({scale * preferredContentSize_.width, scale * preferredContentSize_.height});
        if (size != contentSize_) {
            contentSize_ = size;
            writeSharedSettings([&] { HTPIPContentViewLayoutSettings::setContentViewSize(size); });
        }
    }
    // The gesture is over: the corner layout is allowed again and the next gesture may take its
    // own snapshot.
    gestureLayout_.reset();
    addContentViewLayoutConstraints_ = true;
    _updateContentViewLayoutConstraintsWithContentViewSize();

    // The spring starts at the speed the finger had towards where the video settles.
    double velocity = 0;
    if (panGestureHandled_) {
        // Depends on the corner, size and stash state chosen above, so it cannot be computed
        // earlier.
        const auto target = _contentViewFrameForCornerLayout();
        const FNPoint to{target.origin.x + target.size.width / 2, target.origin.y + target.size.height / 2};
        const double dx = std::abs(center.x - to.x), dy = std::abs(center.y - to.y);
        const double distance = std::hypot(dx, dy);
        // The speed is divided by the distance left, as a spring expects. With 30 and 40 to go,
        // the distance is 50; a velocity of (100, 50) gives (0.6 * 100 + 0.8 * 50) / 50 = 2. The
        // signs are dropped, so the result is not negative, and no distance leaves it at 0.
        if (distance > 0)
            velocity = (dx / distance * std::abs(panGestureVelocity_.x) + dy / distance * std::abs(panGestureVelocity_.y)) / distance;
    }
    // Copied because the completion clears the fields, while the blocks need the values of this
    // gesture.
    const bool panned = panGestureHandled_, rotated = rotationGestureHandled_, pinched = pinchGestureHandled_;
    std::weak_ptr<HTPIPContainerViewController> weakSelf = std::static_pointer_cast<HTPIPContainerViewController>(shared_from_this());
    animateWithPlatformCurve(
        kPIPContainerSpringAnimation, velocity,
        [this, panned, rotated, pinched] {
            // Back to the middle first, in place, so the corner layout means what it says.
            if (rotated || pinched)
                setContentViewAnchorPoint(kPIPContainerMiddleAnchor);
            // Cleared only after the anchor has moved, since that step uses the transform to keep
            // the video in place.
            if (rotated)
                contentView_->setTransform(FNAffineTransform());
            layoutNow();
            if (panned)
                platform_->setStashState(stashed_, false);
            if (pinched)
                platform_->updateHostedWindowSize(contentSize_);
        },
        [weakSelf, pinched] {
            // The end of resizing is reported and the gesture marks are cleared only when the
            // animation is over; a controller already gone needs neither.
            if (auto self = weakSelf.lock()) {
                if (pinched)
                    self->platform_->hostedWindowSizeChangeEnded();
                self->panGestureHandled_ = false;
                self->rotationGestureHandled_ = false;
                self->pinchGestureHandled_ = false;
            }
        });
}
