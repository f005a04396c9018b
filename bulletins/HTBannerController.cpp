#include "bulletins/HTBannerController.h"

#include "foundation/FNProcessState.h"

#include <utility>

namespace {

std::shared_ptr<HTBannerController>& instance()
{
    static auto* shared = new std::shared_ptr<HTBannerController>;
    return *shared;
}

const FNProcessStateReset kResetInstance([] { FNProcessState::retire(std::exchange(instance(), nullptr)); });

} // namespace

std::shared_ptr<HTBannerController> HTBannerController::sharedInstance()
{
    if (!instance())
        instance() = std::make_shared<HTBannerController>();
    return instance();
}

std::shared_ptr<HTBannerController> HTBannerController::sharedInstanceIfExists()
{
    return instance();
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
