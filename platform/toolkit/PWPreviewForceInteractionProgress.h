#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <vector>

class PWPreviewForceInteractionProgress;
class PWView;

// Told each time the press's completion fraction changes.
class PWInteractionProgressObserver {
public:
    virtual ~PWInteractionProgressObserver() = default;
    virtual void interactionProgressDidUpdate(const std::shared_ptr<PWPreviewForceInteractionProgress>& progress) = 0;
};

// How far a finger's press on a view has come towards the deepest press, as a completion
// fraction: 0 resting, 1 at the panel's maximum force (the target state). Its owner hands it the
// force of the pressing finger as it changes; the observers hear every change. Main thread.
class PWPreviewForceInteractionProgress : public FNObject {
public:
    PWPreviewForceInteractionProgress(std::shared_ptr<PWView> view, int targetState, int minimumRequiredState);

    const std::shared_ptr<PWView>& view() const { return view_; }
    int targetState() const { return targetState_; }
    int minimumRequiredState() const { return minimumRequiredState_; }
    bool respectsSystemGestureTouchFiltering() const { return respectsFiltering_; }
    void setRespectsSystemGestureTouchFiltering(bool flag) { respectsFiltering_ = flag; }
    bool completesAtTargetState() const { return completesAtTarget_; }
    void setCompletesAtTargetState(bool flag) { completesAtTarget_ = flag; }
    double percentComplete() const { return percentComplete_; }

    void addProgressObserver(const std::shared_ptr<PWInteractionProgressObserver>& observer);
    void removeProgressObserver(const PWInteractionProgressObserver* observer);
    // The pressing finger's force now; a change of the fraction is reported.
    void _updateWithForce(double force);

private:
    std::shared_ptr<PWView> view_;
    int targetState_;
    int minimumRequiredState_;
    bool respectsFiltering_ = true;
    bool completesAtTarget_ = true;
    bool completed_ = false;
    double percentComplete_ = 0;
    std::vector<std::weak_ptr<PWInteractionProgressObserver>> observers_;
};
