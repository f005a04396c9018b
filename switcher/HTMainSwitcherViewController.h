#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>
#include <vector>

class HTAppSwitcherRemoteAlertSet;
class HTAppSwitcherServiceSet;
class HTDisplayItem;

inline constexpr const char* HTAppSwitcherQuitAppNotification = "HTAppSwitcherQuitAppNotification";
inline constexpr const char* HTAppSwitcherQuitAppBundleIdentifierKey = "HTAppSwitcherQuitAppBundleIdentifierKey";

// The app switcher of the main display: the ordered cards it shows (the home screen, switcher
// services, remote alerts and the recent applications), the item it returns to, and quitting the
// application behind a deleted card.
class HTMainSwitcherViewController : public FNObject {
public:
    static std::shared_ptr<HTMainSwitcherViewController> sharedInstance();

    // The switcher shows cards at half the screen's size, so pictures are kept at that size.
    float scaleForDownscaledSnapshotGeneration() const { return 0.5f; }

    // The item the switcher returns to when dismissed, the side application beside it, and the
    // item that filled the screen when the switcher was entered.
    void setReturnToDisplayItem(const std::shared_ptr<HTDisplayItem>& item) { _setReturnToDisplayItem(item); }
    void _setReturnToDisplayItem(const std::shared_ptr<HTDisplayItem>& item);
    void _setReturnToSideDisplayItem(const std::shared_ptr<HTDisplayItem>& item);
    void _setInitialDisplayItem(const std::shared_ptr<HTDisplayItem>& item);
    const std::shared_ptr<HTDisplayItem>& _returnToDisplayItem() const { return returnToDisplayItem_; }
    const std::shared_ptr<HTDisplayItem>& _returnToSideDisplayItem() const { return returnToSideDisplayItem_; }
    const std::shared_ptr<HTDisplayItem>& _initialDisplayItem() const { return initialDisplayItem_; }

    // Builds the cards once (nothing when they exist): the home card first, then placeholders and
    // remote alerts (latest first), then services (deck style; before the home card otherwise), the
    // item returned to when nothing else lists it, and the recents whose icons show.
    void _cacheAppList();
    void _destroyAppListCache();
    const std::vector<std::shared_ptr<HTDisplayItem>>& _displayItems() const { return displayItems_; }
    bool canTransitionWithTranslation() const { return displayItems_.size() > 2; }

    bool switcherContentControllerCanDeleteItem(const std::shared_ptr<HTDisplayItem>& item) const;
    // Forgets the item's application (a pinned side application stays for command-tab), tells
    // others it was quit, moves the return-to item home when it was the one, and ends the
    // application. Reason 1: the user deleted the card; 0: the system removed it.
    void _quitAppRepresentedByDisplayItemForReason(const std::shared_ptr<HTDisplayItem>& item, int reason);

private:
    bool _isDeckStyle() const;

    std::vector<std::shared_ptr<HTDisplayItem>> displayItems_;
    bool hasDisplayItems_ = false;
    std::shared_ptr<HTAppSwitcherServiceSet> switcherServices_;
    std::shared_ptr<HTAppSwitcherRemoteAlertSet> switcherRemoteAlerts_;
    std::shared_ptr<HTDisplayItem> returnToDisplayItem_;
    std::shared_ptr<HTDisplayItem> returnToSideDisplayItem_;
    std::shared_ptr<HTDisplayItem> initialDisplayItem_;
};
