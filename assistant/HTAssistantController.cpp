#include "assistant/HTAssistantController.h"

#include "applications/HTActivationSettings.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <utility>

namespace {

std::shared_ptr<HTAssistantController>& assistantController()
{
    static auto* shared = new std::shared_ptr<HTAssistantController>;
    return *shared;
}

const FNProcessStateReset kResetAssistantController([] { FNProcessState::retire(std::exchange(assistantController(), nullptr)); });

constexpr double kDismissDuration = 0.3;

} // namespace

std::shared_ptr<HTAssistantController> HTAssistantController::sharedInstance()
{
    if (!assistantController())
        assistantController() = std::make_shared<HTAssistantController>();
    return assistantController();
}

std::shared_ptr<HTAssistantController> HTAssistantController::sharedInstanceIfExists()
{
    return assistantController();
}

bool HTAssistantController::isAssistantVisible()
{
    return assistantController() && assistantController()->visibleViewType_ != 0;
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

std::shared_ptr<HTActivationSettings> HTAssistantController::activationSettings()
{
    auto settings = std::make_shared<HTActivationSettings>();
    settings->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromAssistant);
    return settings;
}
