#pragma once

#include "alerts/HTAlertItemsController.h"
#include "car/HTAurigaBannerSource.h"

#include <memory>

// The car screen's banners of alert items allowed in the car, queued as they activate (once while
// queued) and withdrawn as they go, except when they go only to be pended.
class HTAurigaAlertItemBannerSource : public HTAurigaBannerSource, public HTAlertItemsControllerObserver {
public:
    static std::shared_ptr<HTAurigaAlertItemBannerSource> sourceWithConfigurationAllowedTargetIdentifier(
        std::shared_ptr<HTAurigaSessionConfiguring> configuration, const void* allowedTargetIdentifier);
    using HTAurigaBannerSource::HTAurigaBannerSource;
    ~HTAurigaAlertItemBannerSource() override;

    // HTAlertItemsControllerObserver
    void alertItemsControllerWillActivateAlertItem(const std::shared_ptr<HTAlertItemsController>&,
                                                   const std::shared_ptr<HTAlertItem>& alertItem) override;
    void alertItemsControllerDidActivateAlertItem(const std::shared_ptr<HTAlertItemsController>&,
                                                  const std::shared_ptr<HTAlertItem>&) override {}
    void alertItemsControllerDidDeactivateAlertItemForReason(const std::shared_ptr<HTAlertItemsController>&,
                                                             const std::shared_ptr<HTAlertItem>& alertItem,
                                                             HTAlertItemDeactivationReason reason) override;

protected:
    void _start() override;
};
