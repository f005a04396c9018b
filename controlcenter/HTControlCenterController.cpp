#include "controlcenter/HTControlCenterController.h"

#include "foundation/FNProcessState.h"
#include "toolkit/PWView.h"

#include <utility>

namespace {

std::shared_ptr<HTControlCenterController>& controlCenterController()
{
    static auto* shared = new std::shared_ptr<HTControlCenterController>;
    return *shared;
}

const FNProcessStateReset kResetControlCenterController([] { FNProcessState::retire(std::exchange(controlCenterController(), nullptr)); });

} // namespace

std::shared_ptr<HTControlCenterController> HTControlCenterController::sharedInstance()
{
    if (!controlCenterController())
        controlCenterController() = std::make_shared<HTControlCenterController>();
    return controlCenterController();
}

std::shared_ptr<HTControlCenterController> HTControlCenterController::sharedInstanceIfExists()
{
    return controlCenterController();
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
