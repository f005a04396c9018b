#include "controlcenter/HTControlCenterController.h"

#include "foundation/FNProcessState.h"
#include "toolkit/PWView.h"

#include <utility>

namespace {

std::shared_ptr<HTControlCenterController>& instance()
{
    static auto* shared = new std::shared_ptr<HTControlCenterController>;
    return *shared;
}

const FNProcessStateReset kResetInstance([] { FNProcessState::retire(std::exchange(instance(), nullptr)); });

} // namespace

std::shared_ptr<HTControlCenterController> HTControlCenterController::sharedInstance()
{
    if (!instance())
        instance() = std::make_shared<HTControlCenterController>();
    return instance();
}

std::shared_ptr<HTControlCenterController> HTControlCenterController::sharedInstanceIfExists()
{
    return instance();
}

void HTControlCenterController::presentAnimated(bool)
{
    visible_ = true;
}

void HTControlCenterController::dismissAnimatedWithAdditionalAnimationsCompletion(bool animated,
                                                                                  const Animations& additionalAnimations,
                                                                                  Completion completion)
{
    visible_ = false;
    PWView::animateWithDurationAnimationsCompletion(animated ? transitionAnimationDuration() : 0, additionalAnimations,
                                                    [completion = std::move(completion)](bool) {
                                                        if (completion)
                                                            completion();
                                                    });
}
