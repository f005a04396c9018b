#include "layout/HTPIPContainerViewController.h"

#include "foundation/FNCancellable.h"
#include "foundation/FNQueue.h"
#include "hearthuiservices/HTInteractionPassThroughView.h"
#include "overlook/OLPictureInPictureApplication.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "toolkit/PWPanGestureRecognizer.h"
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

} // namespace

std::shared_ptr<HTPIPContainerViewController> HTPIPContainerViewController::withPictureInPictureViewController(
    const std::shared_ptr<OLPictureInPictureViewController>& viewController)
{
    auto container = std::shared_ptr<HTPIPContainerViewController>(new HTPIPContainerViewController(viewController));
    viewController->setContentContainer(container);
    return container;
}

HTPIPContainerViewController::HTPIPContainerViewController(std::shared_ptr<OLPictureInPictureViewController> viewController)
    : platform_(std::move(viewController)),
      preferredContentSize_(platform_->preferredContentSize()),
      displayLayoutElement_(std::make_shared<SHDisplayLayoutElement>(0, "HTPIPContainerViewController", "HTSDisplayLayoutElement"))
{
}

HTPIPContainerViewController::~HTPIPContainerViewController()
{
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
    addChildViewController(platform_);
    view->addSubview(contentView_);
    platform_->didMoveToParentViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));

    position_ = HTPIPContentViewLayoutSettings::currentContentViewPosition();
    contentSize_ = HTPIPContentViewLayoutSettings::currentContentViewSizeForAspectRatio(preferredContentSize_);
    _updateContentViewLayoutConstraintsWithContentViewSize();
    platform_->updateHostedWindowSize(contentSize_);
    auto pan = std::make_shared<PWPanGestureRecognizer>();
    std::weak_ptr<HTPIPContainerViewController> weakSelf = std::static_pointer_cast<HTPIPContainerViewController>(shared_from_this());
    pan->addTargetAction(shared_from_this(), [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto self = weakSelf.lock())
            self->_handlePanGesture(std::static_pointer_cast<PWPanGestureRecognizer>(recognizer));
    });
    pan->setDelegate(std::dynamic_pointer_cast<PWGestureRecognizerDelegate>(shared_from_this()));
    contentView_->addGestureRecognizer(pan);
    HTPIPContentViewLayoutSettings::addObserver(std::dynamic_pointer_cast<HTPIPContentViewLayoutSettingsObserver>(shared_from_this()));
    observingSettings_ = true;
}

FNRect HTPIPContainerViewController::_contentViewFrameForCornerLayout() const
{
    const auto bounds = isViewLoaded() ? viewIfLoaded()->bounds() : FNRect();
    const double w = contentSize_.width, h = contentSize_.height;
    const bool left = position_ == HTPIPContentViewPositionTopLeft || position_ == HTPIPContentViewPositionBottomLeft;
    const bool top = position_ == HTPIPContentViewPositionTopLeft || position_ == HTPIPContentViewPositionTopRight;
    // A stashed video keeps only a strip on screen on the side it is anchored to.
    const double leftMargin = stashed_ ? kStashedVisibleWidth - w : padding_.left;
    const double rightMargin = stashed_ ? kStashedVisibleWidth - w : padding_.right;
    const double x = left ? bounds.origin.x + leftMargin : bounds.origin.x + bounds.size.width - rightMargin - w;
    const double y = top ? bounds.origin.y + padding_.top : bounds.origin.y + bounds.size.height - padding_.bottom - h;
    return FNRect::make(x, y, w, h);
}

void HTPIPContainerViewController::_layoutContentView()
{
    if (!contentView_)
        return;
    if (gestureLayout_) {
        const auto& gesture = *gestureLayout_;
        contentView_->setFrame(FNRect::make(gesture.center.x - gesture.size.width / 2, gesture.center.y - gesture.size.height / 2,
                                            gesture.size.width, gesture.size.height));
    } else if (frameLayout_)
        contentView_->setFrame(*frameLayout_);
    else if (addContentViewLayoutConstraints_)
        contentView_->setFrame(_contentViewFrameForCornerLayout());
}

void HTPIPContainerViewController::_updateContentViewLayoutConstraintsWithContentViewSize()
{
    frameLayout_.reset();
    if (auto view = viewIfLoaded())
        view->setNeedsLayout();
}

void HTPIPContainerViewController::_updateContentViewLayoutConstraintsWithFrame(const FNRect& frame)
{
    frameLayout_ = frame;
    if (auto view = viewIfLoaded())
        view->setNeedsLayout();
}

void HTPIPContainerViewController::layoutNow()
{
    if (auto view = viewIfLoaded()) {
        view->setNeedsLayout();
        view->layoutIfNeeded();
    }
}

void HTPIPContainerViewController::setContentViewPaddingAnimationDurationAnimationOptions(const FNEdgeInsets& margin,
                                                                                          double duration, unsigned options)
{
    const FNEdgeInsets padding{margin.top + kPaddingBeyondMargin, margin.left + kPaddingBeyondMargin,
                               margin.bottom + kPaddingBeyondMargin, margin.right + kPaddingBeyondMargin};
    if (padding == padding_)
        return;
    padding_ = padding;
    if (!isViewLoaded())
        return;
    _updateContentViewLayoutConstraintsWithContentViewSize();
    std::weak_ptr<HTPIPContainerViewController> weakSelf = std::static_pointer_cast<HTPIPContainerViewController>(shared_from_this());
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        duration, 0, options, [this] { layoutNow(); },
        [weakSelf](bool) {
            if (auto self = weakSelf.lock())
                self->_updateDisplayLayoutElementReferenceFrame();
        });
}

void HTPIPContainerViewController::setDisplayLayoutElementLevel(float level)
{
    if (level == level_)
        return;
    level_ = level;
    if (isViewLoaded() && displayLayoutElement_->isActive())
        displayLayoutElement_->updateWithBuilder([level](SHDisplayLayoutElement& element) { element.setLevel(level); });
}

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
    if (pendingSettingsUpdate_)
        return;
    std::weak_ptr<HTPIPContainerViewController> weakSelf = std::static_pointer_cast<HTPIPContainerViewController>(shared_from_this());
    pendingSettingsUpdate_ = FNQueue::main()->asyncAfter(0, [weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->pendingSettingsUpdate_ = nullptr;
            self->_applySharedSettings();
        }
    });
}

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
    view();
    const auto converted = convertedFromReferenceSpace(frame);
    _updateContentViewLayoutConstraintsWithFrame(converted);
    layoutNow();
    platform_->updateHostedWindowSize(converted.size);
    if (completion)
        completion();
}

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

void HTPIPContainerViewController::performRotateAnimationWithRotationCompletionHandler(int rotation, Handler completion)
{
    view();
    static constexpr double angles[] = {-std::numbers::pi / 2, std::numbers::pi / 2, -std::numbers::pi, std::numbers::pi};
    const double angle = angles[std::clamp(rotation, 0, 3)];
    const bool quarterTurn = rotation == 0 || rotation == 1;
    std::weak_ptr<HTPIPContainerViewController> weakSelf = std::static_pointer_cast<HTPIPContainerViewController>(shared_from_this());
    animateWithPlatformCurve(
        kPlainAnimation, 0, [this, angle] { contentView_->setTransform(FNAffineTransform::rotation(angle)); },
        [weakSelf, quarterTurn, completion] {
            if (auto self = weakSelf.lock()) {
                self->contentView_->setTransform(FNAffineTransform());
                if (quarterTurn) {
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

bool HTPIPContainerViewController::handleDoubleTapGesture()
{
    const auto size = HTPIPContentViewLayoutSettings::defaultContentViewSizeForAspectRatio(preferredContentSize_);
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

void HTPIPContainerViewController::viewDidAppear(bool)
{
    auto application = platform_->application();
    const auto frame = contentView_ ? contentView_->convertRectToView(contentView_->bounds(), nullptr) : FNRect();
    const float level = level_;
    displayLayoutElement_->activateWithBuilder([&](SHDisplayLayoutElement& element) {
        element.setBundleIdentifier(application ? std::optional<std::string>(application->bundleIdentifier()) : std::nullopt);
        element.setLayoutRole(5);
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
    const auto frame = view && view->window() && contentView_ ? contentView_->convertRectToView(contentView_->bounds(), nullptr)
                                                              : FNRect();
    if (frame == displayLayoutElement_->referenceFrame())
        return;
    displayLayoutElement_->updateWithBuilder([&](SHDisplayLayoutElement& element) { element.setReferenceFrame(frame); });
}

bool HTPIPContainerViewController::_stashContentViewWithContentViewCenter(FNPoint center) const
{
    const auto bounds = viewIfLoaded() ? viewIfLoaded()->bounds() : FNRect();
    const double minX = bounds.origin.x, maxX = bounds.origin.x + bounds.size.width;
    if (!stashed_)
        return center.x < minX - kStashBand || center.x > maxX + kStashBand;
    return center.x < minX + kStashBand || center.x > maxX - kStashBand;
}

void HTPIPContainerViewController::_handlePanRotationPinchGestureBeganState()
{
    if (!addContentViewLayoutConstraints_)
        return;
    addContentViewLayoutConstraints_ = false;
    frameLayout_.reset();
    const auto frame = contentView_->frame();
    gestureLayout_ = GestureLayout{{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2}, frame.size};
    initialGestureScale_ = preferredContentSize_.width > 0 ? float(frame.size.width / preferredContentSize_.width) : 1;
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
        _handlePanRotationPinchGestureBeganState();
    }
    if ((state == State::Began || state == State::Changed) && gestureLayout_) {
        const auto translation = recognizer->translationInView(view.get());
        gestureLayout_->center.x += translation.x;
        gestureLayout_->center.y += translation.y;
        recognizer->setTranslationInView({0, 0}, view.get());
        stashed_ = _stashContentViewWithContentViewCenter(gestureLayout_->center);
        platform_->setStashState(stashed_, true);
        layoutNow();
    } else if (state == State::Ended || state == State::Cancelled || state == State::Failed) {
        panGestureVelocity_ = recognizer->velocityInView(view.get());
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
    FNQueue::main()->async([weakSelf] {
        if (auto self = weakSelf.lock())
            self->_actuallyHandlePanRotationPinchGestureEndedState();
    });
}

void HTPIPContainerViewController::_actuallyHandlePanRotationPinchGestureEndedState()
{
    handlePanRotationPinchGestureEndedState_ = false;
    auto view = viewIfLoaded();
    if (!view || !gestureLayout_)
        return;
    const auto bounds = view->bounds();
    const FNRect padded = FNRect::make(bounds.origin.x + padding_.left, bounds.origin.y + padding_.top,
                                       bounds.size.width - padding_.left - padding_.right,
                                       bounds.size.height - padding_.top - padding_.bottom);
    const FNPoint center = gestureLayout_->center;
    if (panGestureHandled_) {
        const FNPoint projected{center.x + kFlingProjection * panGestureVelocity_.x, center.y + kFlingProjection * panGestureVelocity_.y};
        const bool bottom = projected.y >= padded.origin.y + padded.size.height / 2;
        const bool right = projected.x >= padded.origin.x + padded.size.width / 2;
        const HTPIPContentViewPosition corner = (bottom ? 2 : 0) + (right ? 1 : 0);
        if (corner != position_) {
            position_ = corner;
            writeSharedSettings([&] { HTPIPContentViewLayoutSettings::setContentViewPosition(corner); });
        }
        stashed_ = _stashContentViewWithContentViewCenter(projected);
    }
    gestureLayout_.reset();
    addContentViewLayoutConstraints_ = true;
    _updateContentViewLayoutConstraintsWithContentViewSize();

    // The spring starts at the speed the finger had towards where the video settles.
    double velocity = 0;
    if (panGestureHandled_) {
        const auto target = _contentViewFrameForCornerLayout();
        const FNPoint to{target.origin.x + target.size.width / 2, target.origin.y + target.size.height / 2};
        const double dx = std::abs(center.x - to.x), dy = std::abs(center.y - to.y);
        const double distance = std::hypot(dx, dy);
        if (distance > 0)
            velocity = (dx / distance * std::abs(panGestureVelocity_.x) + dy / distance * std::abs(panGestureVelocity_.y)) / distance;
    }
    const bool panned = panGestureHandled_;
    std::weak_ptr<HTPIPContainerViewController> weakSelf = std::static_pointer_cast<HTPIPContainerViewController>(shared_from_this());
    animateWithPlatformCurve(
        1, velocity,
        [this, panned] {
            layoutNow();
            if (panned)
                platform_->setStashState(stashed_, false);
        },
        [weakSelf] {
            if (auto self = weakSelf.lock())
                self->panGestureHandled_ = false;
        });
}
