#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>

class HTPowerDownController;

// Told what the user chose on the power-down alert.
class HTPowerDownControllerDelegate {
public:
    virtual ~HTPowerDownControllerDelegate() = default;
    virtual void powerDownRequested(const std::shared_ptr<HTPowerDownController>& controller) = 0;
    virtual void powerDownCanceled(const std::shared_ptr<HTPowerDownController>& controller) = 0;
};

// The power-down alert: ordered front over everything, it asks the user to slide to power off or
// cancel and tells its delegate which.
class HTPowerDownController : public FNObject {
public:
    void setDelegate(std::weak_ptr<HTPowerDownControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    void orderFront();
    void orderOutWithCompletion(std::function<void()> completion);
    bool isOrderedFront() const { return orderedFront_; }

    // The user's choice.
    void powerDown();
    void cancel();

private:
    bool orderedFront_ = false;
    std::weak_ptr<HTPowerDownControllerDelegate> delegate_;
};
