#pragma once

#include "hearthui/HTUIBannerTargetManager.h"

#include "foundation/FNObject.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class HTAurigaBannerItem;
class HTAurigaSessionConfiguring;

// The base of the car screen's banner sources: queues car banner items, attaches to the one
// target it serves when the target manager reports it, and makes the car banner view of each of
// its contexts. Main thread only.
class HTAurigaBannerSource : public FNObject, public HTUIBannerSource, public HTUIBannerTargetManagerObserver {
public:
    HTAurigaBannerSource(std::shared_ptr<HTAurigaSessionConfiguring> configuration, const void* allowedTargetIdentifier);
    ~HTAurigaBannerSource() override;

    const std::shared_ptr<HTAurigaSessionConfiguring>& configuration() const { return configuration_; }
    const std::shared_ptr<HTUIBannerTargetBase>& target() const { return target_; }
    const std::vector<std::shared_ptr<HTAurigaBannerItem>>& enqueuedItems() const { return enqueuedItems_; }

    void enqueueItem(const std::shared_ptr<HTAurigaBannerItem>& item);
    // The item of the target's context of this source, on screen or pended.
    std::shared_ptr<HTAurigaBannerItem> currentItemFromTarget() const;
    void dismissCurrentItemFromTarget();
    std::vector<std::size_t> indexesOfEnqueuedItemsMatchingContext(const std::shared_ptr<FNObject>& context) const;
    void removeEnqueuedItemsAtIndexes(const std::vector<std::size_t>& indexes);
    // The target's item of this source, then every queued item, that stands for the object;
    // answers how many did.
    std::size_t enumerateAllItemsMatchingContextWithBlock(const std::shared_ptr<FNObject>& context,
                                                           const std::function<void(const std::shared_ptr<HTAurigaBannerItem>&)>& block);

    // HTUIBannerSource
    std::shared_ptr<HTUIBannerItem> peekNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&) override;
    std::shared_ptr<HTUIBannerItem> dequeueNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&) override;
    std::shared_ptr<PWView> newBannerViewForContext(const std::shared_ptr<HTUIBannerContext>& context) override;

    // HTUIBannerTargetManagerObserver
    void bannerTargetManagerDidAddTarget(HTUIBannerTargetManager&, const std::shared_ptr<HTUIBannerTargetBase>& target) override;
    void bannerTargetManagerDidRemoveTarget(HTUIBannerTargetManager&, const std::shared_ptr<HTUIBannerTargetBase>& target) override;

protected:
    // Watches the target manager; called right after the source is made.
    virtual void _start();
    std::shared_ptr<HTUIBannerSource> asSource()
    {
        return std::static_pointer_cast<HTAurigaBannerSource>(FNObject::shared_from_this());
    }

private:
    std::shared_ptr<HTAurigaSessionConfiguring> configuration_;
    const void* const allowedTargetIdentifier_;
    std::shared_ptr<HTUIBannerTargetBase> target_;
    std::vector<std::shared_ptr<HTAurigaBannerItem>> enqueuedItems_;
};
