#pragma once

#include "hearthui/HTAlertItem.h"

#include <memory>
#include <set>

class HTIcon;

// Asked after the user chose to delete an application: one question per kind of data the
// application left with other services (health data, then game statistics), each answered by
// keeping or deleting it. After the last answer the data to go is purged and the application is
// uninstalled, whatever the answers were.
class HTRelatedDataDeletionAlertItem : public HTAlertItem {
public:
    static constexpr long kVitalisDataStore = 0;
    static constexpr long kPlayhallDataStore = 1;

    explicit HTRelatedDataDeletionAlertItem(std::shared_ptr<HTIcon> icon) : icon_(std::move(icon)) {}

    const std::shared_ptr<HTIcon>& icon() const { return icon_; }
    void setHasVitalisData(bool flag) { setStore(kVitalisDataStore, flag); }
    void setHasPlayhallData(bool flag) { setStore(kPlayhallDataStore, flag); }
    const std::set<long>& relatedDataStores() const { return relatedDataStores_; }
    const std::set<long>& dataStoresToPurge() const { return dataStoresToPurge_; }

    bool shouldShowInLockScreen() const override { return false; }
    bool dismissOnLock() const override { return true; }

    // PWAlertViewDelegate
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    void setStore(long store, bool flag);
    // The lowest store not asked about yet; -1 when none is left.
    long candidate() const { return relatedDataStores_.empty() ? -1 : *relatedDataStores_.begin(); }
    void purgeAndUninstall();

    std::shared_ptr<HTIcon> icon_;
    std::set<long> relatedDataStores_;
    std::set<long> dataStoresToPurge_;
    long deleteButtonIndex_ = -1;
};
