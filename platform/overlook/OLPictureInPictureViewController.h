#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNGeometry.h"
#include "toolkit/PWViewController.h"

#include <functional>
#include <memory>

class OLPictureInPictureApplication;
class OLPictureInPictureViewController;

// What hosts a floating video's view controller: it places the video and runs the animations the
// service asks for, and is offered the taps on the video first.
class OLPictureInPictureViewControllerContentContainer {
public:
    using Handler = std::function<void()>;
    virtual ~OLPictureInPictureViewControllerContentContainer() = default;
    virtual void preferredContentSizeDidChangeForPictureInPictureViewController() = 0;
    // The initial and final frames are in the display's portrait reference space.
    virtual void prepareStartAnimationWithInitialLayerFrameCompletionHandler(const FNRect& frame, Handler completion) = 0;
    virtual void performStartAnimationWithAnimationHandlerCompletionHandler(Handler animations, Handler completion) = 0;
    virtual void performStopAnimationWithFinalLayerFrameAnimationHandlerCompletionHandler(const FNRect& frame,
                                                                                         Handler animations,
                                                                                         Handler completion) = 0;
    // 0 a quarter turn back, 1 a quarter turn on, 2 and 3 half turns.
    virtual void performRotateAnimationWithRotationCompletionHandler(int rotation, Handler completion) = 0;
    virtual bool handleTapGesture() = 0;
    virtual bool handleDoubleTapGesture() = 0;
};

// The view controller of one floating video: its view shows the video (drawn as a flat picture in
// the simulation), at the size the host says it is hosted at. Every request of the host is
// recorded for tests.
class OLPictureInPictureViewController : public PWViewController {
public:
    OLPictureInPictureViewController(std::shared_ptr<OLPictureInPictureApplication> application, FNSize preferredContentSize);

    const std::shared_ptr<OLPictureInPictureApplication>& application() const { return application_; }
    FNSize preferredContentSize() const { return preferredContentSize_; }
    // The video's natural size changed: the container hears of it.
    void setPreferredContentSize(FNSize size);

    std::shared_ptr<OLPictureInPictureViewControllerContentContainer> contentContainer() const { return container_.lock(); }
    void setContentContainer(const std::shared_ptr<OLPictureInPictureViewControllerContentContainer>& container);

    void setStashState(bool stashed, bool animated);
    bool isStashed() const { return stashed_; }
    void hostedWindowSizeChangeBegan();
    void hostedWindowSizeChangeEnded();
    void updateHostedWindowSize(FNSize size);
    FNSize hostedWindowSize() const { return hostedWindowSize_; }
    void updateLayerHostTransform(const FNAffineTransform& transform);
    const FNAffineTransform& layerHostTransform() const { return layerHostTransform_; }

    // The service's animation curves: type 1 a spring that continues the finger's motion, type 0
    // the plain curve. Runs through the toolkit's animations on the virtual clock.
    static void animateViewWithAnimationTypeInitialSpringVelocityAnimationsCompletion(int type, double velocity,
                                                                                      std::function<void()> animations,
                                                                                      std::function<void(bool)> completion);
    static double durationForAnimationType(int type) { return type == 1 ? 0.5 : 0.3; }

    // "setStashState(stashed, animated)", "hostedWindowSizeChangeBegan()", "hostedWindowSizeChangeEnded()",
    // "updateHostedWindowSize(width, height)", "updateLayerHostTransform(a, d)"; a tap or double
    // tap its host leaves alone: "showControls()", "toggleFill()".
    std::vector<FNRecordedCall> calls() const { return recorder_.calls(); }
    std::vector<FNRecordedCall> callsNamed(std::string_view name) const { return recorder_.callsNamed(name); }

    // PWViewController
    void loadView() override;

private:
    std::shared_ptr<OLPictureInPictureApplication> application_;
    FNSize preferredContentSize_;
    FNSize hostedWindowSize_;
    FNAffineTransform layerHostTransform_;
    bool stashed_ = false;
    FNCallRecorder recorder_;
    std::weak_ptr<OLPictureInPictureViewControllerContentContainer> container_;
};
