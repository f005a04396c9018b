#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <vector>

// The device's haptic engine: it plays a feedback kind (0 a light tap, 1 a firm one, 2 a refusal)
// and keeps the kinds it played, in order, as the simulated device's record, with the kinds it was
// asked to get ready for. Main thread.
class PWHapticFeedbackEngine : public FNObject {
public:
    static std::shared_ptr<PWHapticFeedbackEngine> sharedInstance();

    void actuateFeedback(int kind);
    const std::vector<int>& actuatedFeedbacks() const { return actuated_; }
    // Readies the engine so a feedback that may follow plays at once; balanced by the end.
    void prepareFeedback(int kind);
    void endPreparingFeedback(int kind);
    // The kinds being prepared now (a kind prepared twice counts twice).
    const std::vector<int>& preparedFeedbacks() const { return prepared_; }

private:
    std::vector<int> actuated_;
    std::vector<int> prepared_;
};
