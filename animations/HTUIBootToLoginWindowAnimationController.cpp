#include "animations/HTUIBootToLoginWindowAnimationController.h"

#include "core/HTSecureWindow.h"
#include "foundation/FNAssert.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAnimationSettings.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"

namespace {

constexpr double kHTBootToLoginHalfDuration = 0.5;

} // namespace

HTUIBootToLoginWindowAnimationController::HTUIBootToLoginWindowAnimationController(
    std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request)),
      persistentSnapshotOverlay_(KLSDisplayRenderOverlay::existingOverlayForDisplay("main"))
{
    if (!persistentSnapshotOverlay_)
        FNRaiseInternalInconsistency(FNFormat("HTUIBootToLoginWindowAnimationController: A persistent overlay must exist "
                                              "for this transition to make sense: %@",
                                              "HTUIBootToLoginWindowAnimationController"));
}

HTUIBootToLoginWindowAnimationController::~HTUIBootToLoginWindowAnimationController()
{
    if (secondHalf_)
        secondHalf_->cancel();
}

std::shared_ptr<HTSecureWindow> HTUIBootToLoginWindowAnimationController::sharedTransitionWindow()
{
    static FNProcessWide<HTSecureWindow> shared([] {
        auto window = std::make_shared<HTSecureWindow>(PWScreen::mainScreen(), "BootToLoginWindow");
        window->setWindowLevel(PWHearthLockScreenWindowLevel + 1);
        window->setUserInteractionEnabled(false);
        return window;
    });
    return shared.get();
}

std::shared_ptr<PWWindow> HTUIBootToLoginWindowAnimationController::_getTransitionWindow()
{
    return sharedTransitionWindow();
}

void HTUIBootToLoginWindowAnimationController::_setHidden(bool hidden)
{
    sharedTransitionWindow()->setHidden(hidden);
    HTUIMainScreenAnimationController::_setHidden(hidden);
}

void HTUIBootToLoginWindowAnimationController::_startAnimation()
{
    auto container = containerView();
    if (container)
        container->setBackgroundColor(PWColor::blackColor());
    auto settings = GWAnimationSettings::settingsWithDuration(kHTBootToLoginHalfDuration);
    persistentSnapshotOverlay_->dismissWithAnimation(kHTBootToLoginHalfDuration);
    _noteAnimationDidCommitWithSettings(true, settings);
    auto weak = _weakSelfAs<HTUIBootToLoginWindowAnimationController>();
    secondHalf_ = FNQueue::main()->asyncAfter(kHTBootToLoginHalfDuration, [weak, container] {
        PWView::animateWithDurationAnimationsCompletion(
            kHTBootToLoginHalfDuration,
            [container] {
                if (container)
                    container->setBackgroundColor(nullptr);
            },
            [weak](bool) {
                if (auto self = weak.lock())
                    self->_noteAnimationDidFinish();
            });
    });
}

void HTUIBootToLoginWindowAnimationController::_cleanupAnimation()
{
    KLSDisplayRenderOverlay::dismissAllOverlays();
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
