#include "lockscreen-notifications/HTLockScreenNotificationListController.h"

#include "bulletins/HTDefaultBannerView.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "hearthui/HTUIBannerContext.h"
#include "lockscreen-notifications/HTAwayListItem.h"
#include "lockscreen-notifications/HTLockScreenNotificationBannerItem.h"

#include <cstdint>

namespace {

int behaviorOf(const std::shared_ptr<HTAwayViewPluginController>& plugin) { return plugin ? plugin->notificationBehavior() : 1; }

bool showsList(int behavior) { return behavior == 1 || behavior == 2; }

} // namespace

bool HTLockScreenNotificationListController::isUsingBanners() const { return behaviorOf(activePlugin_) == 3; }

void HTLockScreenNotificationListController::setActivePlugin(const std::shared_ptr<HTAwayViewPluginController>& plugin)
{
    if (plugin == activePlugin_)
        return;
    const int oldBehavior = behaviorOf(activePlugin_);
    const int newBehavior = behaviorOf(plugin);
    activePlugin_ = plugin;
    if ((oldBehavior == 3) != (newBehavior == 3)) {
        const bool on = newBehavior == 3;
        FNLog("Toggled banner enablement in the lockscreen: %@", on ? "YES" : "NO");
        const auto manager = HTUIBannerTargetManager::sharedInstance();
        const auto me = self();
        if (on) {
            manager->addObserver(me);
            for (const auto& target : manager->targets())
                bannerTargetManagerDidAddTarget(*manager, target);
        } else {
            listItemsBannerQueue_.clear();
            manager->removeObserver(this);
            for (const auto& target : manager->targets())
                bannerTargetManagerDidRemoveTarget(*manager, target);
        }
        if (const auto owner = delegate())
            owner->bannerEnablementChanged();
    }
    if (showsList(oldBehavior) != showsList(newBehavior) && hasAnyContent())
        if (const auto owner = delegate())
            owner->notificationListBecomingVisible(showsList(newBehavior));
}

void HTLockScreenNotificationListController::bannerTargetManagerDidAddTarget(HTUIBannerTargetManager&,
                                                                             const std::shared_ptr<HTUIBannerTargetBase>& target)
{
    if (bannerTarget_ || !target || target->bannerTargetIdiom() != 0)
        return;
    bannerTarget_ = target;
    target->registerSource(self());
}

void HTLockScreenNotificationListController::bannerTargetManagerDidRemoveTarget(HTUIBannerTargetManager&,
                                                                                const std::shared_ptr<HTUIBannerTargetBase>& target)
{
    if (!target || target != bannerTarget_)
        return;
    target->unregisterSource(self());
    bannerTarget_.reset();
}

std::shared_ptr<HTUIBannerItem> HTLockScreenNotificationListController::peekNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&)
{
    if (listItemsBannerQueue_.empty())
        return nullptr;
    return HTLockScreenNotificationBannerItemFactory::sharedInstance()->bannerItemWithAwayListItemUnlockActionHandlerDelegate(
        listItemsBannerQueue_.front(), self(), self());
}

std::shared_ptr<HTUIBannerItem> HTLockScreenNotificationListController::dequeueNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&)
{
    if (listItemsBannerQueue_.empty())
        return nullptr;
    const auto item = listItemsBannerQueue_.front();
    listItemsBannerQueue_.erase(listItemsBannerQueue_.begin());
    return HTLockScreenNotificationBannerItemFactory::sharedInstance()->bannerItemWithAwayListItemUnlockActionHandlerDelegate(item, self(), self());
}

std::shared_ptr<PWView> HTLockScreenNotificationListController::newBannerViewForContext(const std::shared_ptr<HTUIBannerContext>& context)
{
    const auto source = context ? context->source() : nullptr;
    FN_ASSERT(source.get() == static_cast<HTUIBannerSource*>(this), "%s sent to incorrect source(%p) -> %@", __func__,
              reinterpret_cast<std::uintptr_t>(source.get()), context ? context->description() : std::string("(null)"));
    return HTDefaultBannerView::withContext(context);
}

void HTLockScreenNotificationListController::bannerItemWasTapped(HTLockScreenNotificationBannerItem&)
{
    if (isUsingBanners() && bannerTarget_)
        bannerTarget_->dismissCurrentBannerContextForSource(self());
}
