#pragma once

#include "statusbar/HTStatusBarStateProvider.h"

#include <array>
#include <map>
#include <memory>

// The provider of the main screen's status bar: hides items per requestor and by group
// (cloaking), forces the battery percentage on a locked tablet on external power, keeps the
// activity indicator off the lock screen, and sends every post to the status-bar server, which
// delivers it to every application. Main thread only.
class HTMainStatusBarStateProvider : public HTStatusBarStateProvider, public PWStatusBarStateObserver {
public:
    static std::shared_ptr<HTMainStatusBarStateProvider> sharedInstance();

    // Requestors are counted: each disable needs its own enable.
    void disableStatusBarItemRequestor(int item, const std::shared_ptr<FNObject>& requestor);
    void enableStatusBarItemRequestor(int item, const std::shared_ptr<FNObject>& requestor);
    void setTimeCloaked(bool flag);
    void setAllItemsExceptBatteryCloaked(bool flag);
    void setTelephonyAndBluetoothItemsCloaked(bool flag);

    // Whether the shell's own status bar shows the time (not a field of the record).
    bool isTimeEnabled() const { return timeEnabled_; }
    void enableTime(bool flag) { enableTimeCrossfadeCrossfadeDuration(flag, false, 0); }
    void enableTimeCrossfadeCrossfadeDuration(bool flag, bool crossfade, double duration);

    // PWStatusBarStateObserver
    void statusBarStateProviderDidPostStatusBarDataWithActions(PWStatusBarStateProvider& provider,
                                                               const PWStatusBarData& data,
                                                               std::uint32_t actions) override;

protected:
    bool _shouldPostForVisitedItemWithUpdatesToAggregatorData(int item, bool updates, const HTStatusBarData& data) override;
    void _composePostDataFromAggregatorData(HTStatusBarData& data) override;

private:
    void _updateDisabledItems();

    bool overridePercent_ = false;
    bool killActivity_ = false;
    std::array<bool, kHTStatusBarItemCount> itemIsDisabled_{};
    std::array<bool, kHTStatusBarItemCount> itemWasDisabled_{};
    // Counted, and kept alive while counted, as a counted set keeps its members.
    std::array<std::map<std::shared_ptr<FNObject>, int>, kHTStatusBarItemCount> itemDisabledRequests_;
    bool timeEnabled_ = true;
    bool timeCloaked_ = false;
    bool allButBatteryCloaked_ = false;
    bool telephonyAndBluetoothCloaked_ = false;
};
