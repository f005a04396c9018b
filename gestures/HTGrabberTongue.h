#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "gestures/HTSystemGestureRecognizerDelegate.h"

#include <memory>
#include <optional>

class FNTimer;
class HTChevronView;
class HTGrabberTongue;
class HTScreenEdgePanGestureRecognizer;
class PWView;
class _PWBackdropView;

// What a grabber tongue asks of its owner: whether pulls are on, where the tongue needs showing
// first, its place and zones along the edge, and what the pulls did.
class HTGrabberTongueDelegate {
public:
    virtual ~HTGrabberTongueDelegate() = default;
    virtual bool grabberTongueOrPullEnabled(const std::shared_ptr<HTGrabberTongue>& tongue) = 0;
    virtual bool grabberTongueRequiredForWholeEdge(const std::shared_ptr<HTGrabberTongue>& tongue) = 0;
    virtual bool grabberTongueRequiredOutsideGrabberFreeRegion(const std::shared_ptr<HTGrabberTongue>& tongue) = 0;
    // Optional: an empty answer leaves the default.
    virtual std::optional<double> grabberTongueCenterOnEdge(const std::shared_ptr<HTGrabberTongue>&) { return std::nullopt; }
    virtual std::optional<double> grabberTongueWidthOfGrabberFreeRegion(const std::shared_ptr<HTGrabberTongue>&) { return std::nullopt; }
    virtual std::optional<double> grabberTongueWidthOfActiveEdge(const std::shared_ptr<HTGrabberTongue>&) { return std::nullopt; }
    virtual void grabberTongueBeganPullingWithDistanceAndVelocity(const std::shared_ptr<HTGrabberTongue>&, double, double) {}
    virtual void grabberTongueUpdatedPullingWithDistanceAndVelocity(const std::shared_ptr<HTGrabberTongue>&, double, double) {}
    virtual void grabberTongueEndedPullingWithDistanceAndVelocity(const std::shared_ptr<HTGrabberTongue>&, double, double) {}
    virtual void grabberTongueCanceledPullingWithDistanceAndVelocity(const std::shared_ptr<HTGrabberTongue>&, double, double) {}
    virtual void grabberTongueWillPresent(const std::shared_ptr<HTGrabberTongue>&) {}
};

// A small tab with a chevron that slides out of one screen edge and guards a pull from that
// edge: as its delegate says, a pull works at once, or a first swipe only shows the tongue and a
// second one on the tongue pulls, while a swipe elsewhere on the edge hides it. An untouched
// tongue slides back after 2 s; while it shows, the interface orientation is held. Its pull
// recognizer is a system gesture of the main display under the type given. Must be invalidated
// before it goes. Main thread.
class HTGrabberTongue : public FNObject, public HTSystemGestureRecognizerDelegate {
public:
    static constexpr double kTongueWidth = 62;
    static constexpr double kTongueHeight = 36;
    static constexpr double kDefaultGrabberFreeWidth = 62;
    static constexpr double kPresentationDuration = 0.451;
    static constexpr double kAutoDismissDelay = 2.0;

    // No delegate, or an edge that is not a single one, is a programming error (the edge when installed).
    static std::shared_ptr<HTGrabberTongue> withDelegateEdgeType(const std::shared_ptr<HTGrabberTongueDelegate>& delegate,
                                                                 unsigned edge, unsigned systemGestureType);
    ~HTGrabberTongue() override;

    // Once only; colour style 0 is light, any other dark.
    void installInViewWithColorStyle(const std::shared_ptr<PWView>& view, int colorStyle);
    // Style 0 slides the tongue out, any other fades it; no when it was not showing.
    bool dismissWithStyleAnimated(int style, bool animated);
    void invalidate();

    unsigned screenEdge() const { return screenEdge_; }
    unsigned systemGestureType() const { return systemGestureType_; }
    bool isTongueVisible() const { return tongueVisible_; }
    const std::shared_ptr<HTScreenEdgePanGestureRecognizer>& edgePullGestureRecognizer() const { return edgePullGestureRecognizer_; }
    const std::shared_ptr<PWView>& tongueContainer() const { return tongueContainer_; }
    const std::shared_ptr<HTChevronView>& tongueChevron() const { return tongueChevron_; }
    const std::shared_ptr<_PWBackdropView>& tongueBackdropView() const { return tongueBackdropView_; }
    double distanceFromEdge() const { return _distanceFromEdgeForRecognizer(edgePullGestureRecognizer_); }

    FNRect _frameForTongueWhenVisible(bool visible) const;
    FNAffineTransform _transformForTongue() const;

    // HTSystemGestureRecognizerDelegate
    std::shared_ptr<PWView> viewForSystemGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                             const std::shared_ptr<PWTouch>& touch) override;
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;

private:
    HTGrabberTongue(std::shared_ptr<HTGrabberTongueDelegate> delegate, unsigned edge, unsigned type);
    std::shared_ptr<HTGrabberTongue> self() { return std::static_pointer_cast<HTGrabberTongue>(shared_from_this()); }

    void _createTongueAndGestureRecognizersIfNecessaryWithColorStyle(int colorStyle);
    std::shared_ptr<HTChevronView> _newChevronViewWithColorStyle(int colorStyle) const;
    void _handlePullGesture(const std::shared_ptr<HTScreenEdgePanGestureRecognizer>& recognizer);
    void _presentTongue();
    void _dismissTongueWithStyleAnimated(int style, bool animated);
    void _updateCancelsTouchesInView();
    FNRect _chevronFrameForTongueBounds(const FNRect& bounds) const;
    double _alongEdge(FNPoint point) const;
    double _edgeLength() const;
    using Question = std::optional<double> (HTGrabberTongueDelegate::*)(const std::shared_ptr<HTGrabberTongue>&);
    // The delegate's answer, or the fallback when it gives none (or is gone).
    double _delegateAnswerOr(Question question, double fallback) const;
    double _centerOnScreenEdge() const;
    double _widthOfActiveEdgeCenteredAtTongue() const;
    double _widthOfGrabberFreeRegionAroundTongue() const;
    bool _isInZone(double coordinate, double width) const;
    bool _directPullAllowedForRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer) const;
    double _distanceFromEdgeForRecognizer(const std::shared_ptr<HTScreenEdgePanGestureRecognizer>& recognizer) const;
    double _edgeOrientedVelocityForRecognizer(const std::shared_ptr<HTScreenEdgePanGestureRecognizer>& recognizer) const;
    FNPoint _locationOfRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer) const;

    std::shared_ptr<HTGrabberTongueDelegate> delegate_;
    const unsigned screenEdge_;
    const unsigned systemGestureType_;
    bool invalidated_ = false;
    bool installed_ = false;
    std::shared_ptr<HTScreenEdgePanGestureRecognizer> edgePullGestureRecognizer_;
    std::shared_ptr<PWView> tongueContainer_;
    std::shared_ptr<_PWBackdropView> tongueBackdropView_;
    std::shared_ptr<HTChevronView> tongueChevron_;
    std::shared_ptr<FNTimer> dismissTimer_;
    bool tongueVisible_ = false;
    bool inPullGesture_ = false;
    bool inTongueGesture_ = false;
    bool inTongueDismissGesture_ = false;
    std::weak_ptr<PWView> containingView_;
};
