#pragma once

#include "statusbar/HTStatusBarStateProvider.h"

#include <memory>
#include <optional>
#include <string>

class FNDateFormatter;
class HTAurigaSessionConfiguring;

// The status-bar data of a car display: of the shell's record it keeps only the time, signal,
// data network, battery and zarnet items, writes the time without an AM or PM marker, and hides
// the battery while the phone charges from the car's cable; by a default it shows full signal on
// the fastest network. It carries the call's short text for the car's in-call bar. Changes outside the items never post.
class HTAurigaStatusBarStateProvider : public HTStatusBarStateProvider {
public:
    // The car's in-call double-height style.
    static constexpr long kInCallStyle = 402;
    // Joined to the shell's status-bar aggregator.
    static std::shared_ptr<HTAurigaStatusBarStateProvider> make(std::shared_ptr<HTAurigaSessionConfiguring> configuration);
    explicit HTAurigaStatusBarStateProvider(std::shared_ptr<HTAurigaSessionConfiguring> configuration);
    ~HTAurigaStatusBarStateProvider() override;

    const std::shared_ptr<HTAurigaSessionConfiguring>& configuration() const { return configuration_; }
    static bool _itemIsIgnored(int item);
    // Drops the formatter when the locale changed and refreshes the time item.
    void _resetTimeItemFormatter();
    // Takes the telephony interface's short call text; a new one is reported for style 402.
    void _callDurationChanged();
    // Only on an internal install, by a default, on a car with touch buttons or gestures.
    bool _shouldShowZarnetItem() const;
    bool showTapToZarnet() const { return showTapToZarnet_; }

    // PWStatusBarStateProvider: the in-call text, for the car's double-height style 402 only.
    std::optional<std::string> doubleHeightStatusStringForStyle(long style) const override;

protected:
    // HTStatusBarStateProvider
    bool _shouldPostForVisitedItemWithUpdatesToAggregatorData(int item, bool updates, const HTStatusBarData& data) override;
    bool _shouldPostForUpdatesToNonItemData(const HTStatusBarData&) override { return false; }
    void _composePostDataFromAggregatorData(HTStatusBarData& data) override;

private:
    const std::shared_ptr<FNDateFormatter>& _timeFormatter();

    const std::shared_ptr<HTAurigaSessionConfiguring> configuration_;
    const bool disableBattery_;
    const bool showOptimalCellData_;
    bool showTapToZarnet_ = false;
    std::optional<std::string> inCallDetail_;
    std::shared_ptr<FNDateFormatter> timeFormatter_;
    char oldAggregatorTimeCString_[64] = {};
    char timeCString_[64] = {};
};
