#pragma once

#include "foundation/FNGeometry.h"
#include "layout/HTPIPContentViewLayoutSettings.h"
#include "overlook/OLPictureInPictureViewController.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWViewController.h"

#include <functional>
#include <memory>
#include <optional>

class FNCancellable;
class PWPanGestureRecognizer;
class PWPinchGestureRecognizer;
class PWRotationGestureRecognizer;
class SHDisplayLayoutElement;

// Hosts one floating video: the video's view sits in a corner of the window at a size of the
// video's aspect ratio, kept clear of the display's margins by 20 more points, follows the corner
// and size the user last gave any floating video, runs the service's start and stop animations,
// and publishes where it is in the display layout. Main thread.
class HTPIPContainerViewController : public PWViewController,
                                     public OLPictureInPictureViewControllerContentContainer,
                                     public HTPIPContentViewLayoutSettingsObserver,
                                     public PWGestureRecognizerDelegate {
public:
    static constexpr double kPaddingBeyondMargin = 20;
    // What stays on screen of a video pushed off the side.
    static constexpr double kStashedVisibleWidth = 50;
    // How far past a side edge the video's centre goes before it is pushed off, and back in
    // before it returns: the band keeps the state from flickering.
    static constexpr double kStashBand = 5;
    // How far ahead a release projects the finger's motion, in seconds.
    static constexpr double kFlingProjection = 0.15;
    // How quickly a twist approaches its quarter turn.
    static constexpr float kTwistDecayRate = 0.25f;
    // The weight of the fingers' latest scale against the smoothed one.
    static constexpr float kPinchSmoothing = 0.75f;

    static std::shared_ptr<HTPIPContainerViewController> withPictureInPictureViewController(
        const std::shared_ptr<OLPictureInPictureViewController>& viewController);
    ~HTPIPContainerViewController() override;

    const std::shared_ptr<OLPictureInPictureViewController>& pictureInPictureViewController() const { return platform_; }
    void setContentViewPaddingAnimationDurationAnimationOptions(const FNEdgeInsets& margin, double duration, unsigned options);
    const FNEdgeInsets& contentViewPadding() const { return padding_; }
    float displayLayoutElementLevel() const { return level_; }
    void setDisplayLayoutElementLevel(float level);
    const std::shared_ptr<SHDisplayLayoutElement>& displayLayoutElement() const { return displayLayoutElement_; }

    HTPIPContentViewPosition contentViewPosition() const { return position_; }
    FNSize contentViewSize() const { return contentSize_; }
    bool isContentViewStashed() const { return stashed_; }
    const std::shared_ptr<PWView>& contentView() const { return contentView_; }

    // OLPictureInPictureViewControllerContentContainer
    void preferredContentSizeDidChangeForPictureInPictureViewController() override;
    void prepareStartAnimationWithInitialLayerFrameCompletionHandler(const FNRect& frame, Handler completion) override;
    void performStartAnimationWithAnimationHandlerCompletionHandler(Handler animations, Handler completion) override;
    void performStopAnimationWithFinalLayerFrameAnimationHandlerCompletionHandler(const FNRect& frame, Handler animations,
                                                                                 Handler completion) override;
    void performRotateAnimationWithRotationCompletionHandler(int rotation, Handler completion) override;
    bool handleTapGesture() override;
    bool handleDoubleTapGesture() override;
    // For assistive use: 0 at the smallest size for the video's aspect ratio, 1 at the largest.
    double HT_accessibilityContentViewScale() const;
    // A scale outside [0, 1] is logged and changes nothing.
    void HT_accessibilitySetContentViewScale(double scale);
    // PWGestureRecognizerDelegate
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&,
                                                                           const std::shared_ptr<PWGestureRecognizer>&) override
    {
        return true;
    }
    // HTPIPContentViewLayoutSettingsObserver
    void contentViewLayoutSettingsDidChange() override;
    // PWViewController
    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Where the corner layout puts the content in the container's bounds.
    FNRect _contentViewFrameForCornerLayout() const;
    // Applies the layout in force (the container view's layout pass calls it).
    void _layoutContentView();

private:
    // Where the content's anchor point sits and the content's size.
    struct GestureLayout {
        FNPoint center;
        FNSize size;
    };
    void _handlePanGesture(const std::shared_ptr<PWPanGestureRecognizer>& recognizer);
    void _handleRotationGesture(const std::shared_ptr<PWRotationGestureRecognizer>& recognizer);
    void _handlePinchGesture(const std::shared_ptr<PWPinchGestureRecognizer>& recognizer);
    // The gesture pivots under the fingers.
    void _adjustContentViewAnchorPointForGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    // Moves the anchor point and the centre with it, so the content stays where it is.
    void setContentViewAnchorPoint(FNPoint anchor);
    // The content's middle, wherever its anchor point is.
    FNPoint _contentViewCenter() const;
    FNSize _constrainContentViewSize(FNSize size) const;
    // To the size, animated, written to the shared size; answers whether it changed.
    bool resizeContentViewAnimated(FNSize size);
    void _handlePanRotationPinchGestureBeganState();
    void _handlePanRotationPinchGestureEndedState();
    void _actuallyHandlePanRotationPinchGestureEndedState();
    bool _stashContentViewWithContentViewCenter(FNPoint center) const;
    explicit HTPIPContainerViewController(std::shared_ptr<OLPictureInPictureViewController> viewController);
    void _updateContentViewLayoutConstraintsWithContentViewSize();
    void _updateContentViewLayoutConstraintsWithFrame(const FNRect& frame);
    void _updateDisplayLayoutElementReferenceFrame();
    void _applySharedSettings();
    FNRect convertedFromReferenceSpace(const FNRect& frame) const;
    void layoutNow();
    // The service's curve; the published frame follows when it ends.
    void animateWithPlatformCurve(int type, double velocity, std::function<void()> animations,
                                  std::function<void()> completion = nullptr);
    // Writes to the shared settings without hearing of it.
    void writeSharedSettings(const std::function<void()>& write);

    std::shared_ptr<OLPictureInPictureViewController> platform_;
    std::shared_ptr<PWView> contentView_;
    FNSize preferredContentSize_;
    HTPIPContentViewPosition position_ = HTPIPContentViewPositionBottomRight;
    FNSize contentSize_;
    FNEdgeInsets padding_{kPaddingBeyondMargin, kPaddingBeyondMargin, kPaddingBeyondMargin, kPaddingBeyondMargin};
    bool addContentViewLayoutConstraints_ = true;
    bool stashed_ = false;
    // The frame the content is laid out at instead of its corner.
    std::optional<FNRect> frameLayout_;
    std::shared_ptr<FNCancellable> pendingSettingsUpdate_;
    std::shared_ptr<SHDisplayLayoutElement> displayLayoutElement_;
    float level_ = 0;
    bool observingSettings_ = false;
    // While a gesture drives the video: its centre and size.
    std::optional<GestureLayout> gestureLayout_;
    bool panGestureHandled_ = false;
    bool rotationGestureHandled_ = false;
    bool pinchGestureHandled_ = false;
    float pinchSmoothedScale_ = 1;
    bool handlePanRotationPinchGestureEndedState_ = false;
    float initialGestureScale_ = 1;
    FNPoint panGestureVelocity_;
};
