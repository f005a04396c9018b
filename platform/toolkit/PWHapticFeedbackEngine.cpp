#include "toolkit/PWHapticFeedbackEngine.h"

std::shared_ptr<PWHapticFeedbackEngine> PWHapticFeedbackEngine::sharedInstance()
{
    static const auto instance = std::make_shared<PWHapticFeedbackEngine>();
    return instance;
}

void PWHapticFeedbackEngine::actuateFeedback(int kind)
{
    actuated_.push_back(kind);
}
