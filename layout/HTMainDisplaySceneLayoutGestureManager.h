#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "gestures/HTGrabberTongue.h"
#include "groundwork/GWTransactionObserver.h"
#include "layout/HTSceneResizeSnakebiteGestureRecognizer.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class FNNotification;
class FNNotificationObservation;
class HTAppResizeGestureWorkspaceTransaction;
class HTLayoutElementContainerView;
class HTMainDisplaySceneLayoutViewController;
class HTSideAppSlideGestureWorkspaceTransaction;
class PWLongPressGestureRecognizer;
class _PWDynamicValueAnimation;

// Whether the recognizer follows a finger now (begun or changed).
bool HTLayoutGestureIsTracking(const std::shared_ptr<PWGestureRecognizer>& recognizer);

// The system gestures that change the main display's split screen: the side-edge pull that
// reveals a side application, the divider drag that resizes it, and the press on the side
// element's grabber. It decides when each may take touches, answers the tongues and the divider
// recognizer, and turns each gesture into a workspace request. Made by the main display's scene
// layout view controller on a split-screen device, and invalidated by it when it goes.
class HTMainDisplaySceneLayoutGestureManager : public FNObject,
                                               public HTSceneResizeSnakebiteGestureRecognizerDelegate,
                                               public GWTransactionObserver,
                                               public HTGrabberTongueDelegate {
public:
    static std::shared_ptr<HTMainDisplaySceneLayoutGestureManager>
    withSceneLayoutViewController(HTMainDisplaySceneLayoutViewController* owner);
    ~HTMainDisplaySceneLayoutGestureManager() override;
    // The owner is going: the tongues let go of their delegate and the recognizers of theirs.
    void invalidate();

    HTMainDisplaySceneLayoutViewController* sceneViewController() const { return owner_; }
    void installAccessoriesInView(const std::shared_ptr<PWView>& view);
    // True when a grabber was showing and went.
    bool dismissGrabbersWithStyleAnimated(int style, bool animated);
    std::shared_ptr<PWGestureRecognizer> sideSwitcherRevealGesture() const;

    bool anyLayoutGestureActive() const;
    bool anyLayoutGestureWaitingToComplete() const;
    bool sideSwitcherRevealGestureActive() const { return sideSwitcherRevealGestureIsActive_; }

    const std::shared_ptr<HTGrabberTongue>& sideAppGrabberTongue() const { return sideAppGrabberTongue_; }
    const std::shared_ptr<HTGrabberTongue>& sideSwitcherGrabberTongue() const { return sideSwitcherGrabberTongue_; }
    const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& resizeGestureRecognizer() const
    {
        return resizeGestureRecognizer_;
    }
    const std::shared_ptr<HTAppResizeGestureWorkspaceTransaction>& resizeGestureTransaction() const
    {
        return resizeGestureTransaction_;
    }
    void setResizeGestureTransaction(std::shared_ptr<HTAppResizeGestureWorkspaceTransaction> transaction)
    {
        resizeGestureTransaction_ = std::move(transaction);
    }
    const std::shared_ptr<PWLongPressGestureRecognizer>& sideSwitcherPressGestureRecognizer() const
    {
        return sideSwitcherPressGestureRecognizer_;
    }
    const std::shared_ptr<HTSideAppSlideGestureWorkspaceTransaction>& currentSideAppRevealTransaction() const
    {
        return currentSideAppRevealWorkspaceTransaction_;
    }
    const std::shared_ptr<HTSideAppSlideGestureWorkspaceTransaction>& currentSideSwitcherRevealTransaction() const
    {
        return currentSideSwitcherRevealWorkspaceTransaction_;
    }
    FNRect effectiveKeyboardFrame() const { return effectiveKeyboardFrame_; }

    // Yes: the gesture of the type may not run now (the first common reason that holds).
    bool _disableGestureWithTypeForCommonReasons(unsigned type) const;
    // The recorded outcome of a pull that ended before its transaction began: 1 yes, 0 no,
    // 0x7FFFFFFF none.
    long _sidePullGestureSucceededForRequestID(const std::string& requestID) const;

    // HTSystemGestureRecognizerDelegate
    std::shared_ptr<PWView> viewForSystemGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&) override;
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                             const std::shared_ptr<PWTouch>& touch) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&,
                                                                             const std::shared_ptr<PWGestureRecognizer>&) override
    {
        return true;
    }

    // HTSceneResizeSnakebiteGestureRecognizerDelegate
    float locationOfDividerForSceneResizeGestureRecognizer(const Recognizer&) override;
    float sceneResizeGestureRecognizerLocationForViewOffset(const Recognizer&, float offset) override;
    float sceneResizeGestureRecognizerViewOffsetForLocation(const Recognizer&, float location) override;
    float heightOfSingleTapAreaInDividerForSceneResizeGestureRecognizer(const Recognizer&) override;
    float heightOfPinningAreaInDividerForSceneResizeGestureRecognizer(const Recognizer&) override { return 72; }
    long interfaceOrientationForSceneResizeGestureRecognizer(const Recognizer&) override;
    double minimumDurationForSingleTouchForSceneResizeGestureRecognizer(const Recognizer&) override;
    float minimumDistanceForSingleTouchForSceneResizeGestureRecognizer(const Recognizer&) override { return 20; }
    float verticalCenterOfSingleTouchRegionForSceneResizeGestureRecognizer(const Recognizer&) override;
    bool sceneResizeGestureRecognizerShouldWaitForInvalidSingleTouchToBecomeValidWithDistanceFromDivider(
        const Recognizer&, float distance) override;
    bool sceneResizeGestureRecognizerShouldOnlyRecognizeForSingleTouch(const Recognizer&) override;

    // HTGrabberTongueDelegate
    bool grabberTongueOrPullEnabled(const std::shared_ptr<HTGrabberTongue>& tongue) override;
    bool grabberTongueRequiredForWholeEdge(const std::shared_ptr<HTGrabberTongue>& tongue) override;
    bool grabberTongueRequiredOutsideGrabberFreeRegion(const std::shared_ptr<HTGrabberTongue>& tongue) override;
    std::optional<double> grabberTongueCenterOnEdge(const std::shared_ptr<HTGrabberTongue>& tongue) override;
    std::optional<double> grabberTongueWidthOfGrabberFreeRegion(const std::shared_ptr<HTGrabberTongue>& tongue) override;
    std::optional<double> grabberTongueWidthOfActiveEdge(const std::shared_ptr<HTGrabberTongue>& tongue) override;
    void grabberTongueBeganPullingWithDistanceAndVelocity(const std::shared_ptr<HTGrabberTongue>& tongue, double distance,
                                                          double velocity) override;
    void grabberTongueUpdatedPullingWithDistanceAndVelocity(const std::shared_ptr<HTGrabberTongue>& tongue, double distance,
                                                            double velocity) override;
    void grabberTongueEndedPullingWithDistanceAndVelocity(const std::shared_ptr<HTGrabberTongue>& tongue, double distance,
                                                          double velocity) override;
    void grabberTongueCanceledPullingWithDistanceAndVelocity(const std::shared_ptr<HTGrabberTongue>& tongue, double distance,
                                                             double velocity) override;
    void grabberTongueWillPresent(const std::shared_ptr<HTGrabberTongue>& tongue) override;

    // GWTransactionObserver
    void transactionDidBegin(const std::shared_ptr<GWTransaction>& transaction) override;
    void transactionDidComplete(const std::shared_ptr<GWTransaction>& transaction) override;

    // The side-app reveal.
    void _sideAppRevealGestureBeganForActivationOfSideSwitcher(bool activation, bool sideSwitcher);
    void _sideAppRevealGestureUpdatedWithDistance(float distance);
    void _finishSideAppRevealGestureWithVelocityDistanceForActivation(float velocity, float distance, bool activation);
    void _sideSwitcherRevealGestureBegan();
    void _sideSwitcherRevealGestureUpdatedWithDistance(float distance);
    void _finishSideSwitcherRevealGestureWithVelocityDistance(float velocity, float distance);
    // Progress of the side switcher's presentation for a pull that far down: the distance over
    // the pull at which the page reaches its final size, damped beyond it.
    float _progressForSideAppTransitionWithNewDistance(float distance);
    // Overshoot past 1.12 is squeezed so that the value never exceeds 1.5.
    static double _effectiveValue(double value);

private:
    explicit HTMainDisplaySceneLayoutGestureManager(HTMainDisplaySceneLayoutViewController* owner);
    std::shared_ptr<HTMainDisplaySceneLayoutGestureManager> self();
    void setUp();

    bool _touchIsInKeyboardOrPictureInPicture(FNPoint location) const;
    void _resizeGestureDidUpdate(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _resizeGestureBegan();
    void _startResizeTransactionWithLabelCheckGestureStatus(const std::string& label, bool checkGestureStatus);
    void _sideSwitcherLongPress(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _keyboardFrameDidChange(const FNNotification& notification);
    void _activateSideAppViewWithInitialPositionForActivation(float position, bool activation);
    void _activateSideSwitcherViewWithInitialDistance(float distance);
    // The share of the side view shown, from its sliding transform.
    double revealedFraction(const FNAffineTransform& transform, const FNSize& size) const;
    void dimForReveal(double percent, int primaryLevel, int breadcrumbLevel);
    std::shared_ptr<HTLayoutElementContainerView> containerForRole(int role) const;
    bool sideElementIsSideSwitcher() const;
    void recordOutcome(const std::string& requestID, bool success);

    HTMainDisplaySceneLayoutViewController* owner_;
    std::shared_ptr<HTGrabberTongue> sideAppGrabberTongue_;
    std::shared_ptr<HTGrabberTongue> sideSwitcherGrabberTongue_;
    std::shared_ptr<PWView> adornmentView_;
    bool sideAppRevealGestureIsActive_ = false;
    bool sideSwitcherRevealGestureIsActive_ = false;
    bool sideSwitcherRevealGestureAsOverlayIsActive_ = false;
    FNRect effectiveKeyboardFrame_;
    std::optional<std::string> lastSideAppRevealGestureTransactionRequestUUID_;
    std::optional<std::string> lastSideSwitcherRevealGestureTransactionRequestUUID_;
    std::map<std::string, bool> transactionRequestUUIDToRevealGestureSuccess_;
    std::shared_ptr<HTSideAppSlideGestureWorkspaceTransaction> currentSideAppRevealWorkspaceTransaction_;
    std::shared_ptr<HTSideAppSlideGestureWorkspaceTransaction> currentSideSwitcherRevealWorkspaceTransaction_;
    std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer> resizeGestureRecognizer_;
    std::shared_ptr<HTAppResizeGestureWorkspaceTransaction> resizeGestureTransaction_;
    std::shared_ptr<PWLongPressGestureRecognizer> sideSwitcherPressGestureRecognizer_;
    std::shared_ptr<_PWDynamicValueAnimation> sideAppAnimation_;
    std::shared_ptr<_PWDynamicValueAnimation> sideSwitcherAnimation_;
    std::shared_ptr<FNNotificationObservation> keyboardObservation_;
};
