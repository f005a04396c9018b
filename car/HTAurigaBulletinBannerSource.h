#pragma once

#include "car/HTAurigaBannerSource.h"
#include "core/HTVolumePressBandit.h"
#include "postwall/POObserver.h"

#include <memory>
#include <string>

class FNNotificationObservation;

// The car screen's banners of the bulletin server's car feed (0x80): a bulletin that comes again
// updates its banner instead of queueing another, a withdrawn one leaves the queue and the screen,
// and quiet mode drops what does not override it. With the prototyping default set, the volume
// buttons show test banners.
class HTAurigaBulletinBannerSource : public HTAurigaBannerSource, public POObserverDelegate, public HTVolumePressBandit {
public:
    static constexpr std::uint32_t kCarFeed = 0x80;

    static std::shared_ptr<HTAurigaBulletinBannerSource> sourceWithConfigurationAllowedTargetIdentifier(
        std::shared_ptr<HTAurigaSessionConfiguring> configuration, const void* allowedTargetIdentifier);
    HTAurigaBulletinBannerSource(std::shared_ptr<HTAurigaSessionConfiguring> configuration, const void* allowedTargetIdentifier);
    ~HTAurigaBulletinBannerSource() override;

    bool quietModeEnabled() const { return quietModeEnabled_; }
    const std::shared_ptr<POObserver>& observer() const { return observer_; }
    void _showTestBanner(const std::string& title);
    void _reloadVolumePressBanditPreference();

    // HTVolumePressBandit
    void handleVolumeIncrease() override { _showTestBanner("Sample Notification - Blah"); }
    void handleVolumeDecrease() override { _showTestBanner("Sample Notification - Blah Blah"); }

    // POObserverDelegate
    void observerAddBulletinForFeed(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin, std::uint32_t feed) override;
    void observerModifyBulletin(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin) override;
    void observerRemoveBulletin(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin) override;
    void observerNoteServerReceivedResponseForBulletin(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin) override;
    void observerNoteAlertBehaviorOverridesChanged(POObserver& observer, std::uint32_t overrides) override;

protected:
    void _start() override;

private:
    void _addBulletinForFeed(const std::shared_ptr<POBulletin>& bulletin, std::uint32_t feed);
    void _removeBulletin(const std::shared_ptr<POBulletin>& bulletin);

    std::shared_ptr<POObserver> observer_;
    bool quietModeEnabled_ = false;
    std::shared_ptr<FNNotificationObservation> volumeBannerObservation_;
};
