#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <vector>

// The device's haptic engine: it plays a feedback kind (0 a light tap, 1 a firm one) and keeps
// the kinds it played, in order, as the simulated device's record. Main thread.
class PWHapticFeedbackEngine : public FNObject {
public:
    static std::shared_ptr<PWHapticFeedbackEngine> sharedInstance();

    void actuateFeedback(int kind);
    const std::vector<int>& actuatedFeedbacks() const { return actuated_; }

private:
    std::vector<int> actuated_;
};
