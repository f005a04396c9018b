#include "bulletins/HTBannerController.h"

#include "foundation/FNProcessState.h"

#include <utility>

namespace {

std::shared_ptr<HTBannerController>& bannerController()
{
    static auto* shared = new std::shared_ptr<HTBannerController>;
    return *shared;
}

const FNProcessStateReset kResetBannerController([] { FNProcessState::retire(std::exchange(bannerController(), nullptr)); });

} // namespace

std::shared_ptr<HTBannerController> HTBannerController::sharedInstance()
{
    if (!bannerController())
        bannerController() = std::make_shared<HTBannerController>();
    return bannerController();
}

std::shared_ptr<HTBannerController> HTBannerController::sharedInstanceIfExists()
{
    return bannerController();
}

void HTBannerController::showBanner(bool busy)
{
    showingBanner_ = true;
    busy_ = busy;
}

void HTBannerController::dismissBannerWithAnimationReason(bool animated, int reason)
{
    dismissBannerWithAnimationReasonForceEvenIfBusy(animated, reason, false);
}

void HTBannerController::dismissBannerWithAnimationReasonForceEvenIfBusy(bool animated, int reason, bool force)
{
    if (!showingBanner_ || (busy_ && !force))
        return;
    showingBanner_ = false;
    busy_ = false;
    dismissals_.push_back({animated, reason, force});
}
