#include "animations/HTUIBlockAnimationController.h"

#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "hearthfoundation/HTFLog.h"

#include <optional>

HTUIBlockAnimationController::HTUIBlockAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                                           std::shared_ptr<const GWAnimationSettings> settings,
                                                           AnimationBlock block)
    : HTUIWorkspaceAnimationController(std::move(request)),
      animationSettings_(settings ? std::move(settings) : GWAnimationSettings::settingsWithDuration(0)),
      animationBlock_(std::move(block))
{
    if (!animationBlock_)
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "animationBlock"));
}

void HTUIBlockAnimationController::_startAnimation()
{
    if (!animationBlock_) {
        HTFLog("%s: animation ran with a nil animation block", "-[HTUIBlockAnimationController _startAnimation]");
        _noteAnimationDidCommitWithSettings(false, nullptr);
        _noteAnimationDidFail();
        return;
    }
    // A block that completes before it returns has its end reported after the commit, as the
    // commit must come first.
    struct Report {
        bool insideBlock = true;
        std::optional<bool> early;
    };
    auto report = std::make_shared<Report>();
    auto weakSelf = _weakSelfAs<HTUIBlockAnimationController>();
    auto end = [weakSelf](bool finished) {
        if (auto self = weakSelf.lock())
            self->_noteAnimationDidEnd(finished);
    };
    auto block = std::exchange(animationBlock_, nullptr);
    block(workspaceTransitionRequest(), animationSettings_, [report, end](bool finished) {
        if (report->insideBlock)
            report->early = finished;
        else
            end(finished);
    });
    report->insideBlock = false;
    _noteAnimationDidCommitWithSettings(true, animationSettings_);
    if (report->early)
        end(*report->early);
}

void HTUIBlockAnimationController::_didComplete()
{
    animationBlock_ = nullptr;
    HTUIWorkspaceAnimationController::_didComplete();
}
