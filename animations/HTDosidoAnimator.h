#pragma once

#include "animations/HTDosidoAnimatorProtocol.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class GWUIAnimationFactory;
class HTAnimationStepper;
class HTZOrderAnimatableView;
class PWView;

// Which way a swap moves its two pictures.
enum HTDosidoDirection : std::uint32_t {
    HTDosidoDirectionUnknown = 0,
    // The pictures move toward the right: the incoming one enters from the left.
    HTDosidoDirectionRight = 1,
    // The pictures move toward the left: the incoming one enters from the right.
    HTDosidoDirectionLeft = 2,
};

// "right", "left", or nothing for no direction.
std::string HTStringFromDosidoDirection(std::uint32_t direction);

// Moves an outgoing and an incoming picture inside a parent view until the incoming one fills
// it: it lays the two out in a container of its own, animates them with a factory (or, stepped,
// by a fraction under the finger), reports completion once, and tears its container down when
// cancelled, destroyed or unsuccessful. The base slides the two side by side. Main thread only.
class HTDosidoAnimator : public FNObject, public HTDosidoAnimatorProtocol {
public:

    HTDosidoAnimator(std::shared_ptr<PWView> parentView, int fromOrientation);
    ~HTDosidoAnimator() override;

    static double defaultDuration() { return 0.5; }

    // Starting after a cleanup, or twice while stepped, is a programming error.
    void animateDosidoWithFactoryCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory, Completion completion) override;
    void cancelDosido() override { _cleanupDosido(); }

    // HTUIAnimationStepping
    bool isStepped() const override { return stepped_; }
    float stepPercentage() const override;
    void setStepPercentage(float percentage) override;
    void finishSteppingForwardToEnd() override;
    void finishSteppingBackwardToStart() override;
    void setStepped(bool stepped) { stepped_ = stepped; }

    const std::shared_ptr<PWView>& animationContainerView() const { return transformContainer_; }
    const std::shared_ptr<HTZOrderAnimatableView>& _transformedContentView() const { return transformedContent_; }
    int fromOrientation() const { return fromOrientation_; }
    float spacingBetweenViews() const { return spacingBetweenViews_; }
    void setSpacingBetweenViews(float spacing) { spacingBetweenViews_ = spacing; }
    std::uint32_t direction() const { return direction_; }
    void setDirection(std::uint32_t direction) { direction_ = direction; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    bool isTransparent() const { return transparent_; }
    void setTransparent(bool transparent) { transparent_ = transparent; }
    const std::shared_ptr<PWView>& fromView() const { return fromView_; }
    virtual void setFromView(std::shared_ptr<PWView> view) { fromView_ = std::move(view); }
    const std::shared_ptr<PWView>& toView() const { return toView_; }
    virtual void setToView(std::shared_ptr<PWView> view) { toView_ = std::move(view); }
    bool isCleanedUp() const { return cleanedUp_; }
    bool animationCompleted() const { return animationCompleted_; }

protected:
    virtual void _prepareDosido();
    virtual void _animateDosidoWithFactoryCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory, Completion completion);
    virtual void _cleanupDosido();
    void _noteAnimationCompleted(bool finished);
    const std::shared_ptr<PWView>& parentView() const { return parentView_; }
    // The turn of a view to the outgoing orientation (inverted for the pictures).
    static void _rotateViewForOrientation(const std::shared_ptr<PWView>& view, int orientation, bool inverted);

private:
    std::shared_ptr<PWView> parentView_;
    std::shared_ptr<PWView> transformContainer_;
    std::shared_ptr<HTZOrderAnimatableView> transformedContent_;
    std::shared_ptr<HTAnimationStepper> stepper_;
    Completion completion_;
    bool animationCompleted_ = false;
    bool stepped_ = false;
    bool cleanedUp_ = false;
    bool hidden_ = false;
    bool transparent_ = false;
    const int fromOrientation_;
    float spacingBetweenViews_ = 0;
    std::uint32_t direction_ = HTDosidoDirectionUnknown;
    std::shared_ptr<PWView> fromView_;
    std::shared_ptr<PWView> toView_;
};
