#pragma once

#include "car/HTAurigaBannerItem.h"

#include <memory>
#include <optional>
#include <string>

class HTAlertItem;

// The car banner of an alert item allowed in the car: the sheet's title (and its message, kept
// only where the item allows it in the car, to hand to the voice assistant), following each new
// sheet. It stays until acted on; selecting or cancelling dismisses the alert item.
class HTAurigaAlertItemBannerItem : public HTAurigaBannerItem {
public:
    HTAurigaAlertItemBannerItem(std::shared_ptr<HTAlertItem> alertItem, std::shared_ptr<HTAurigaSessionConfiguring> configuration);
    static std::shared_ptr<HTAurigaAlertItemBannerItem>
    itemWithAlertItemConfiguration(std::shared_ptr<HTAlertItem> alertItem, std::shared_ptr<HTAurigaSessionConfiguring> configuration);

    const std::shared_ptr<HTAlertItem>& alertItem() const { return alertItem_; }
    // The kept message, which the banner does not show.
    const std::optional<std::string>& keptMessage() const { return message_; }
    // One above the default banner priority.
    int priority() const override;

    // HTAurigaBannerItem
    void reloadDisplayProperties() override;
    std::optional<std::string> title() const override { return title_; }
    std::optional<double> sourceDate() const override { return originDate_; }
    std::int32_t defaultActionType() const override;
    std::vector<std::shared_ptr<HTUIBannerAction>> subActions() const override;
    Action action() const override;
    Action ignoreAction() const override;
    std::shared_ptr<HTUISound> sound() const override;
    bool matchesContext(const std::shared_ptr<FNObject>& context) const override;

    // HTUIBannerItem
    bool isSticky() const override { return true; }
    double sortDate() const override { return originDate_; }
    std::string description() const override;

private:
    std::shared_ptr<HTAlertItem> alertItem_;
    std::optional<std::string> title_;
    std::optional<std::string> message_;
    mutable std::shared_ptr<HTUISound> sound_;
    const double originDate_;
    std::shared_ptr<FNNotificationObservation> sheetObservation_;
};
