#include "animations/HTUIAnimationForAlertAnimationProvider.h"

#include "alerts/HTAlert.h"
#include "foundation/FNAssert.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAnimationSettings.h"
#include "workspace/HTWorkspaceAlertAnimationProviding.h"

HTUIAnimationForAlertAnimationProvider::HTUIAnimationForAlertAnimationProvider(
    std::shared_ptr<HTWorkspaceTransitionRequest> request, std::shared_ptr<HTAlert> alert, bool visible)
    : HTUIMainScreenAnimationController(std::move(request)), alert_(std::move(alert)), visible_(visible)
{
    FN_PARAMETER_ASSERT_TEXT(dynamic_cast<HTWorkspaceAlertAnimationProviding*>(alert_.get()),
                             "[alert conformsToProtocol:@protocol(HTWorkspaceAlertAnimationProviding)]");
}

void HTUIAnimationForAlertAnimationProvider::_startAnimation()
{
    auto weak = _weakSelfAs<HTUIAnimationForAlertAnimationProvider>();
    dynamic_cast<HTWorkspaceAlertAnimationProviding&>(*alert_).setVisibleAnimatedCompletion(visible_, true, [weak](bool finished) {
        FNQueue::main()->async([weak, finished] {
            if (auto self = weak.lock())
                self->_noteAnimationDidEnd(finished);
        });
    });
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(0.5));
}
