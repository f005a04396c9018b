#include "assistant/HTAssistantController.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <utility>

namespace {

std::shared_ptr<HTAssistantController>& instance()
{
    static auto* shared = new std::shared_ptr<HTAssistantController>;
    return *shared;
}

const FNProcessStateReset kResetInstance([] { FNProcessState::retire(std::exchange(instance(), nullptr)); });

constexpr double kDismissDuration = 0.3;

} // namespace

std::shared_ptr<HTAssistantController> HTAssistantController::sharedInstance()
{
    if (!instance())
        instance() = std::make_shared<HTAssistantController>();
    return instance();
}

std::shared_ptr<HTAssistantController> HTAssistantController::sharedInstanceIfExists()
{
    return instance();
}

bool HTAssistantController::isAssistantVisible()
{
    return instance() && instance()->visibleViewType_ != 0;
}

void HTAssistantController::showAssistantView(int viewType)
{
    visibleViewType_ = viewType;
}

void HTAssistantController::dismissAssistantViewIfNecessaryWithAnimationCompletion(int viewType, int animation,
                                                                                  Completion completion)
{
    const bool shown = visibleViewType_ == viewType;
    if (shown)
        visibleViewType_ = 0;
    if (!completion)
        return;
    if (!shown || animation == 0)
        FNQueue::main()->async(std::move(completion));
    else
        FNQueue::main()->asyncAfter(kDismissDuration, std::move(completion));
}
