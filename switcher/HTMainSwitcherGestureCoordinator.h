#pragma once

#include "foundation/FNObject.h"
#include "groundwork/GWTransactionObserver.h"

#include <memory>
#include <string>

class HTMainSwitcherViewController;
class HTSwitcherForcePressSystemGestureTransaction;
class HTTouchTemplateGestureRecognizer;
class PWGestureRecognizer;

// Turns the two system gestures that reach the switcher into workspace requests: the slide-up
// shows or hides it once it has travelled far enough, the edge force press asks for the
// interactive force-press transaction and feeds it the recognizer's changes. It tracks at most one
// force-press transaction at a time. Main thread.
class HTMainSwitcherGestureCoordinator : public FNObject, public GWTransactionObserver {
public:
    explicit HTMainSwitcherGestureCoordinator(std::shared_ptr<HTMainSwitcherViewController> switcherController);

    static std::shared_ptr<HTMainSwitcherGestureCoordinator> sharedInstance();

    void handleSwitcherForcePressGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void handleSwitcherSlideUpGesture(const std::shared_ptr<HTTouchTemplateGestureRecognizer>& recognizer);
    bool isAppSwitcherShowing() const;
    const std::shared_ptr<HTSwitcherForcePressSystemGestureTransaction>& switcherForcePressTransaction() const
    {
        return switcherForcePressTransaction_;
    }
    bool isWaitingForTransactionCreation() const { return waitingForTransactionCreation_; }

    // GWTransactionObserver
    void transactionDidComplete(const std::shared_ptr<GWTransaction>& transaction) override;

private:
    void _handleSwitcherForcePressGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _handleSwitcherSlideUpGesture(const std::shared_ptr<HTTouchTemplateGestureRecognizer>& recognizer);
    void _forcePressGestureBeganWithGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _slideUpGestureBegan();
    void _slideUpGestureChanged(float percentage);
    void _slideUpGestureEndedWithCompletionTypeCumulativePercentage(int completionType, float percentage);
    void _slideUpGestureCancelled();
    std::string _slideUpFamily(bool atBegin) const;

    std::shared_ptr<HTMainSwitcherViewController> switcherController_;
    std::shared_ptr<HTSwitcherForcePressSystemGestureTransaction> switcherForcePressTransaction_;
    bool waitingForTransactionCreation_ = false;
    bool switcherAnimationRevealing_ = false;
    bool slideUpGestureRevealedOrDismissedSwitcher_ = false;
};
