/*
 * Keeps a multiset of requested shrink amounts per priority and turns the strongest request of
 * priority 0 into a scale on the scene container and the adornment view. A change of requests
 * leads to a fresh decision on the home wallpaper and then to a transform set through the caller's
 * animation factory. With an empty requester list the bookkeeping is skipped, yet the wallpaper
 * requirement is still ended and the scale set to 1.
 */
#include "layout/HTMainDisplaySceneLayoutViewController.h"

#include "foundation/FNAssert.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "wallpaper/HTWallpaperController.h"

namespace {

constexpr const char* kRecoilReason = "Recoil";
constexpr int kRecoilWallpaperPriority = 5;

} // namespace

void HTMainDisplaySceneLayoutViewController::setRecoilAmountForPriorityWithAnimationFactory(
    bool recoil, double amount, unsigned priority, const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    if (!recoilRequesters_.empty()) {
        FN_ASSERT(priority < recoilRequesters_.size(), "Invalid parameter not satisfying: %@", "priority < recoilRequesters.count");
        auto& amounts = recoilRequesters_[priority];
        // Two requesters asking for 0.98 leave two entries, and a withdrawal erases one of them,
        // so the layout stays shrunk until both have withdrawn. Withdrawing an amount that isn't
        // held changes nothing in the set.
        if (recoil)
            amounts.insert(amount);
        else if (auto found = amounts.find(amount); found != amounts.end())
            amounts.erase(found);
    }
    _recoilByHighestPriorityWithAnimationFactory(factory);
}

void HTMainDisplaySceneLayoutViewController::_recoilByHighestPriorityWithAnimationFactory(
    const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    auto wallpaper = HTWallpaperController::sharedInstance();
    double scale = 1.0;
    if (isRecoiling()) {
        if (wallpaper) {
            wallpaper->beginRequiringWithReason(kRecoilReason);
            wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(HTWallpaperStyleNormal, kRecoilWallpaperPriority,
                                                                                  HTFWallpaperVariantHomeScreen, factory);
        }
        // The multiset is sorted upwards, so the first entry is the smallest scale: of 0.95 and
        // 0.98, 0.95 wins.
        scale = static_cast<float>(*recoilRequesters_.front().begin());
    } else if (wallpaper) {
        wallpaper->endRequiringWithReason(kRecoilReason);
        wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(kRecoilWallpaperPriority, HTFWallpaperVariantHomeScreen, factory);
    }
    _recoilMainSceneLayoutWithAnimationFactory(scale, factory);
}

void HTMainDisplaySceneLayoutViewController::_recoilMainSceneLayoutWithAnimationFactory(
    double scale, const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    std::weak_ptr<HTMainDisplaySceneLayoutViewController> weak = mainSelf();
    GWUIAnimationFactory::animateWithFactoryActions(factory, [weak, scale] {
        auto layout = weak.lock();
        if (!layout || !layout->isViewLoaded())
            return;
        const auto transform = FNAffineTransform::scale(scale, scale);
        layout->sceneContainerView()->setTransform(transform);
        layout->_adornmentView()->setTransform(transform);
    });
}
