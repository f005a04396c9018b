#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <vector>

class PWInteractionProgress;

// Told of every change of an interaction's progress and of its end.
class PWInteractionProgressObserving {
public:
    virtual ~PWInteractionProgressObserving() = default;
    virtual void interactionProgressDidUpdate(PWInteractionProgress& progress) = 0;
    virtual void interactionProgressDidEnd(PWInteractionProgress& progress, bool completed) = 0;
};

// How far a firm press has come from the peek force (0) to the pop force (1). Its owner hands it
// the pressing finger's force; reaching the pop force ends it completed, and the owner ends it
// uncompleted when the finger lifts first. One progress serves press after press: each begins
// anew. Main thread.
class PWInteractionProgress : public FNObject {
public:
    PWInteractionProgress(double peekForce, double popForce) : peekForce_(peekForce), popForce_(popForce) {}

    double percentComplete() const { return percentComplete_; }
    bool hasEnded() const { return ended_; }
    void addProgressObserver(const std::shared_ptr<PWInteractionProgressObserving>& observer);
    void removeProgressObserver(const PWInteractionProgressObserving* observer);
    // A new press: back to 0, not ended, without telling the observers.
    void beginInteraction();
    void updateWithForce(double force);
    void endInteraction(bool completed);

private:
    template <typename Call> void _notify(Call call);

    const double peekForce_;
    const double popForce_;
    double percentComplete_ = 0;
    bool ended_ = false;
    std::vector<std::weak_ptr<PWInteractionProgressObserving>> observers_;
};
