#pragma once

#include "car/HTAurigaBannerItem.h"

#include <cstdint>
#include <memory>

class HTApplication;
class POAction;
class POBulletin;
class POObserver;

// The car banner of one bulletin of the car feed: its texts (the bulletin's car banner content
// first), the application's small car icon or the alert glyph of a critical section, and what
// selecting does by the application's car support (the voice assistant, opening it, or an
// acknowledgement sent back to the bulletin server). Updated in place when the bulletin comes again.
class HTAurigaBulletinBannerItem : public HTAurigaBannerItem {
public:
    HTAurigaBulletinBannerItem(std::shared_ptr<POBulletin> bulletin, std::uint32_t feed,
                               std::shared_ptr<HTAurigaSessionConfiguring> configuration);
    static std::shared_ptr<HTAurigaBulletinBannerItem> itemWithBulletinFeedConfiguration(
        std::shared_ptr<POBulletin> bulletin, std::uint32_t feed, std::shared_ptr<HTAurigaSessionConfiguring> configuration);

    const std::shared_ptr<POBulletin>& bulletin() const { return bulletin_; }
    std::uint32_t feed() const { return feed_; }
    // Where acknowledgements go; the source's observer.
    void setObserver(const std::shared_ptr<POObserver>& observer) { observer_ = observer; }
    // Takes the new instance of the same bulletin; another bulletin changes nothing.
    void updateBulletinToInstance(const std::shared_ptr<POBulletin>& bulletin);

    // HTAurigaBannerItem
    std::optional<std::string> title() const override;
    std::optional<std::string> subTitle() const override;
    std::optional<std::string> message() const override;
    std::shared_ptr<PWImage> categoryImage() const override;
    std::optional<double> sourceDate() const override;
    std::int32_t defaultActionType() const override;
    std::optional<std::vector<std::string>> subActionLabels() const override;
    std::vector<std::shared_ptr<HTUIBannerAction>> subActions() const override;
    bool shouldShowModalSubActions() const override;
    Action action() const override;
    std::shared_ptr<HTUISound> sound() const override;
    bool matchesContext(const std::shared_ptr<FNObject>& context) const override;

    // HTUIBannerItem
    double sortDate() const override;
    std::string description() const override;

    bool _supportsSubActions() const;
    std::shared_ptr<POAction> _dismissAction() const;
    std::vector<std::shared_ptr<POAction>> _allActions() const;

private:
    std::shared_ptr<HTApplication> _application() const;
    bool _sectionDisplaysCriticalBulletins() const;
    std::shared_ptr<HTUIBannerAction> _uiBannerActionForPOAction(const std::shared_ptr<POAction>& action) const;

    std::shared_ptr<POBulletin> bulletin_;
    const std::uint32_t feed_;
    mutable std::shared_ptr<HTUISound> sound_;
    mutable std::shared_ptr<POAction> emptyDismissAction_;
    std::weak_ptr<POObserver> observer_;
};
