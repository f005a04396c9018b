/*
 * Slides one picture over another by moving containers instead of the pictures themselves. The
 * setters put each picture into its container, preparation stacks the containers and two black
 * veils in their starting state for the effective direction, and the animation block moves them to
 * the opposite state. Preparation and animation each work out the direction, so their branches
 * have to stay matched.
 */
#include "animations/HTSlideOverDosidoAnimator.h"

#include "animations/HTZOrderAnimatableView.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWView.h"

namespace {

void slideOverSetOrigin(const std::shared_ptr<PWView>& view, FNPoint origin)
{
    FNRect frame = view->frame();
    frame.origin = origin;
    view->setFrame(frame);
}

// A missing view gives an empty rectangle at the origin.
FNRect slideOverLocalBounds(const std::shared_ptr<PWView>& view)
{
    const FNRect frame = view ? view->frame() : FNRect{};
    return FNRect::make(0, 0, frame.size.width, frame.size.height);
}

// Each picture sits at the origin of a container of its own size.
void slideOverHold(const std::shared_ptr<PWView>& view, const std::shared_ptr<PWView>& container)
{
    // Without a picture the container keeps its earlier size and contents.
    if (!view)
        return;
    const FNRect rest = slideOverLocalBounds(view);
    container->setFrame(rest);
    view->setFrame(rest);
    container->addSubview(view);
}

} // namespace

HTSlideOverDosidoAnimator::HTSlideOverDosidoAnimator(std::shared_ptr<PWView> parentView, int fromOrientation)
    : HTDosidoAnimator(std::move(parentView), fromOrientation)
{
    fromContainerView_ = std::make_shared<PWView>(FNRect{});
    toContainerView_ = std::make_shared<PWView>(FNRect{});
    fromDimmingView_ = std::make_shared<PWView>(FNRect{});
    toDimmingView_ = std::make_shared<PWView>(FNRect{});
    // Both veils are opaque black, so their darkness is controlled entirely by the view alpha set
    // later.
    fromDimmingView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 1));
    toDimmingView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 1));
}

// Only left and right are exchanged; other values pass through unchanged in either layout.
std::uint32_t HTSlideOverDosidoAnimator::_actualAnimationDirection() const
{
    const std::uint32_t given = direction();
    if (PWApplication::userInterfaceLayoutDirection() != 1)
        return given;
    if (given == HTDosidoDirectionLeft)
        return HTDosidoDirectionRight;
    if (given == HTDosidoDirectionRight)
        return HTDosidoDirectionLeft;
    return given;
}

void HTSlideOverDosidoAnimator::setFromView(std::shared_ptr<PWView> view)
{
    // The pointer is copied, not moved, because it is needed again to fill the container.
    HTDosidoAnimator::setFromView(view);
    slideOverHold(view, fromContainerView_);
}

void HTSlideOverDosidoAnimator::setToView(std::shared_ptr<PWView> view)
{
    HTDosidoAnimator::setToView(view);
    slideOverHold(view, toContainerView_);
}

void HTSlideOverDosidoAnimator::_prepareDosido()
{
    const auto& container = animationContainerView();
    const auto content = std::static_pointer_cast<PWView>(_transformedContentView());
    _rotateViewForOrientation(container, fromOrientation(), false);
    _rotateViewForOrientation(fromContainerView_, fromOrientation(), true);
    _rotateViewForOrientation(toContainerView_, fromOrientation(), true);
    // Read after the rotations, so the size carries their effect; bounds and centre are then
    // rebuilt from it with the origin at zero.
    const FNRect frame = container->frame();
    container->setBounds(FNRect::make(0, 0, frame.size.width, frame.size.height));
    container->setCenter(FNPoint{frame.size.width / 2, frame.size.height / 2});
    slideOverSetOrigin(container, FNPoint{0, 0});
    const FNRect bounds = container->bounds();

    switch (_actualAnimationDirection()) {
    case HTDosidoDirectionRight:
        // Here the outgoing container is on top. The veil added just before it lies beneath it and
        // starts at 0.4, to lift as the incoming picture is uncovered.
        fromDimmingView_->setFrame(bounds);
        fromDimmingView_->setAlpha(0.4);
        container->addSubview(fromDimmingView_);
        // In this direction toDimmingView_ covers the outgoing picture, not the incoming one: as a
        // subview of that container it travels with it while darkening to 0.2.
        toDimmingView_->setFrame(slideOverLocalBounds(fromContainerView_));
        toDimmingView_->setAlpha(0);
        fromContainerView_->addSubview(toDimmingView_);
        toContainerView_->setAlpha(0);
        content->addSubview(toContainerView_);
        container->addSubview(fromContainerView_);
        slideOverSetOrigin(fromContainerView_, FNPoint{0, 0});
        slideOverSetOrigin(toContainerView_, FNPoint{0, 0});
        content->setTransform(FNAffineTransform::scale(0.95, 0.95));
        break;
    case HTDosidoDirectionLeft:
        // Here the incoming container is added last and lies on top, with the still clear veil
        // under it, ready to darken what it slides over.
        fromDimmingView_->setFrame(bounds);
        fromDimmingView_->setAlpha(0);
        container->addSubview(fromDimmingView_);
        toDimmingView_->setFrame(slideOverLocalBounds(toContainerView_));
        toDimmingView_->setAlpha(0.2);
        toContainerView_->addSubview(toDimmingView_);
        content->addSubview(fromContainerView_);
        container->addSubview(toContainerView_);
        slideOverSetOrigin(fromContainerView_, FNPoint{0, 0});
        // The incoming picture starts one outgoing width to the right, just out of sight: at x =
        // 400 for a picture 400 wide.
        slideOverSetOrigin(toContainerView_, FNPoint{fromContainerView_->frame().size.width, 0});
        content->setTransform(FNAffineTransform::identity());
        break;
    // For any other direction nothing is stacked, and the animation block makes no change either,
    // though the completion is still passed on.
    default:
        break;
    }
}

void HTSlideOverDosidoAnimator::_animateDosidoWithFactoryCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                                    Completion completion)
{
    const auto direction = _actualAnimationDirection();
    const auto container = animationContainerView();
    const auto content = std::static_pointer_cast<PWView>(_transformedContentView());
    const bool transparent = isTransparent();
    // Everything the block uses is a local copy, so it keeps the views alive without capturing the
    // animator.
    auto from = fromContainerView_, to = toContainerView_, fromDim = fromDimmingView_, toDim = toDimmingView_;
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [=] {
            if (direction == HTDosidoDirectionRight) {
                slideOverSetOrigin(from, FNPoint{container->bounds().size.width, 0});
                fromDim->setAlpha(0);
                to->setAlpha(1.0);
                toDim->setAlpha(0.2);
                content->setTransform(FNAffineTransform::identity());
            } else if (direction == HTDosidoDirectionLeft) {
                slideOverSetOrigin(to, FNPoint{0, 0});
                // The veil lies under the incoming container and would show through a translucent
                // picture, so in that case the outgoing picture fades out instead.
                if (transparent)
                    from->setAlpha(0);
                else
                    fromDim->setAlpha(1.0);
                toDim->setAlpha(0);
                content->setTransform(FNAffineTransform::scale(0.95, 0.95));
            }
        },
        std::move(completion));
}

void HTSlideOverDosidoAnimator::_cleanupDosido()
{
    // The outgoing picture is hidden before the base clean-up runs, while fromView() can still be
    // asked for it.
    if (auto view = fromView())
        view->setHidden(true);
    HTDosidoAnimator::_cleanupDosido();
}
