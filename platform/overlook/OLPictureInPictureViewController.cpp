#include "overlook/OLPictureInPictureViewController.h"

#include "toolkit/PWColor.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWView.h"

namespace {

// The simulated video: a deep blue picture with a lighter band across its middle, so a rendered
// screen shows where and how large it is.
class VideoView : public PWView {
public:
    VideoView()
    {
        setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.08, 0.16, 0.42, 1));
        band_->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.95, 0.62, 0.18, 1));
    }
    void didMoveToSuperview() override
    {
        if (!band_->superview())
            addSubview(band_);
    }
    void layoutSubviews() override
    {
        const auto size = bounds().size;
        band_->setFrame(FNRect::make(0, size.height / 3, size.width, size.height / 3));
    }

private:
    std::shared_ptr<PWView> band_ = std::make_shared<PWView>();
};

} // namespace

OLPictureInPictureViewController::OLPictureInPictureViewController(std::shared_ptr<OLPictureInPictureApplication> application,
                                                                   FNSize preferredContentSize)
    : application_(std::move(application)), preferredContentSize_(preferredContentSize)
{
}

void OLPictureInPictureViewController::setPreferredContentSize(FNSize size)
{
    if (size == preferredContentSize_)
        return;
    preferredContentSize_ = size;
    if (auto container = contentContainer())
        container->preferredContentSizeDidChangeForPictureInPictureViewController();
}

void OLPictureInPictureViewController::setContentContainer(
    const std::shared_ptr<OLPictureInPictureViewControllerContentContainer>& container)
{
    container_ = container;
}

void OLPictureInPictureViewController::setStashState(bool stashed, bool animated)
{
    stashed_ = stashed;
    recorder_.record("setStashState", {stashed, animated});
}

void OLPictureInPictureViewController::hostedWindowSizeChangeBegan()
{
    recorder_.record("hostedWindowSizeChangeBegan");
}

void OLPictureInPictureViewController::hostedWindowSizeChangeEnded()
{
    recorder_.record("hostedWindowSizeChangeEnded");
}

void OLPictureInPictureViewController::updateHostedWindowSize(FNSize size)
{
    hostedWindowSize_ = size;
    recorder_.record("updateHostedWindowSize", {size.width, size.height});
}

void OLPictureInPictureViewController::updateLayerHostTransform(const FNAffineTransform& transform)
{
    layerHostTransform_ = transform;
    recorder_.record("updateLayerHostTransform", {transform.a, transform.d});
}

void OLPictureInPictureViewController::animateViewWithAnimationTypeInitialSpringVelocityAnimationsCompletion(
    int type, double, std::function<void()> animations, std::function<void(bool)> completion)
{
    PWView::animateWithDurationAnimationsCompletion(durationForAnimationType(type), animations,
                                                    [completion = std::move(completion)](bool finished) {
                                                        if (completion)
                                                            completion(finished);
                                                    });
}

void OLPictureInPictureViewController::loadView()
{
    auto view = std::make_shared<VideoView>();
    // Taps on the video are offered to its host first (a stashed video comes back on a tap).
    auto doubleTap = std::make_shared<PWTapGestureRecognizer>();
    doubleTap->setNumberOfTapsRequired(2);
    auto tap = std::make_shared<PWTapGestureRecognizer>();
    tap->requireGestureRecognizerToFail(doubleTap);
    std::weak_ptr<OLPictureInPictureViewController> weakSelf =
        std::static_pointer_cast<OLPictureInPictureViewController>(shared_from_this());
    tap->addTargetAction(shared_from_this(), [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        auto self = weakSelf.lock();
        auto container = self ? self->contentContainer() : nullptr;
        if (container && recognizer->state() == PWGestureRecognizerState::Recognized && !container->handleTapGesture())
            self->recorder_.record("showControls");
    });
    doubleTap->addTargetAction(shared_from_this(), [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        auto self = weakSelf.lock();
        auto container = self ? self->contentContainer() : nullptr;
        if (container && recognizer->state() == PWGestureRecognizerState::Recognized && !container->handleDoubleTapGesture())
            self->recorder_.record("toggleFill");
    });
    view->addGestureRecognizer(doubleTap);
    view->addGestureRecognizer(tap);
    setView(view);
}
