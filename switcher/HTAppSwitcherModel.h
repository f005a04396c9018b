#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class FNNotification;
class HTAppSwitcherDefaults;
class HTDisplayItem;
class HTIconController;

inline constexpr const char* HTAppSwitcherModelDidChangeNotification = "HTAppSwitcherModelDidChangeNotification";

// The ordered list of recently used applications and web applications, each with the layout role
// it last had on the main display. It hears every application that starts activating, keeps at
// most 100 entries, saves them in the switcher's defaults after each change so they outlive the
// shell, and announces each change. Main thread only.
class HTAppSwitcherModel : public FNObject {
public:
    static std::shared_ptr<HTAppSwitcherModel> sharedInstance();
    // Loads the stored recents (or the older shells' list), drops what is no longer installed,
    // writes the result back and starts hearing activations. No defaults is a programming error.
    static std::shared_ptr<HTAppSwitcherModel> withUserDefaultsAndIconController(std::shared_ptr<HTAppSwitcherDefaults> defaults,
                                                                                std::shared_ptr<HTIconController> iconController);
    ~HTAppSwitcherModel() override;

    // Only applications and web applications may be added. A role other than primary goes behind
    // a primary application in front; the command-tab list always takes the item first.
    void addToFrontRole(const std::shared_ptr<HTDisplayItem>& item, int role);
    void remove(const std::shared_ptr<HTDisplayItem>& item);

    // The entries of the primary and side roles, in order.
    std::vector<std::shared_ptr<HTDisplayItem>> mainSwitcherDisplayItems() const;
    std::vector<std::shared_ptr<HTDisplayItem>> displayItemsForAppsOfRoles(const std::set<int>& roles) const;
    std::vector<std::shared_ptr<HTDisplayItem>> commandTabDisplayItems() const { return recentDisplayItemsForCommandTab_; }

    std::string description() const override;

private:
    struct ItemHash {
        std::size_t operator()(const std::shared_ptr<HTDisplayItem>& item) const;
    };
    struct ItemEqual {
        bool operator()(const std::shared_ptr<HTDisplayItem>& a, const std::shared_ptr<HTDisplayItem>& b) const;
    };

    HTAppSwitcherModel(std::shared_ptr<HTAppSwitcherDefaults> defaults, std::shared_ptr<HTIconController> iconController);
    void _appActivationStateDidChange(const std::shared_ptr<FNNotification>& notification);
    void _saveRecents();
    std::vector<std::shared_ptr<HTDisplayItem>> _recentsFromPrefs() const;
    std::vector<std::shared_ptr<HTDisplayItem>> _recentsFromLegacyPrefs() const;
    void _displayItemRolesFromPrefsForLoadedDisplayItems(const std::vector<std::shared_ptr<HTDisplayItem>>& items);
    void _pruneRoles();
    void _warmUpRecentIcons();
    void _warmUpIconForDisplayItem(const std::shared_ptr<HTDisplayItem>& item);
    bool _hasWebApplicationForWebClip(const std::string& identifier) const;
    int _roleForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const;
    void _removeFromLists(const std::shared_ptr<HTDisplayItem>& item);
    bool _isInFrontOfBothLists(const std::shared_ptr<HTDisplayItem>& item) const;
    void _moveToFrontRole(const std::shared_ptr<HTDisplayItem>& item, int role);
    void _postChange();

    std::shared_ptr<HTAppSwitcherDefaults> defaults_;
    std::shared_ptr<HTIconController> iconController_;
    std::vector<std::shared_ptr<HTDisplayItem>> recentDisplayItems_;
    std::vector<std::shared_ptr<HTDisplayItem>> recentDisplayItemsForCommandTab_;
    std::unordered_map<std::shared_ptr<HTDisplayItem>, int, ItemHash, ItemEqual> displayItemsToRoles_;
    bool loaded_ = false;
};
