#pragma once

#include "device/HTDateTimeOverrideObserver.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"
#include "statusbar/HTStatusBarData.h"
#include "statusbar/HTStatusBarStateAggregatorPosting.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNCancellable;
class FNDateFormatter;
class FNNotificationObservation;
class FNTimer;
class BYBatteryDevice;
class HTSStatusBarStyleOverridesAssertion;
class HTUserSessionController;

// The one owner of what the status bar shows: keeps the status-bar record, refreshes its items
// from the notifications of the subsystems that own the state, and hands every change to its
// posting observers (the status-bar providers) in coalesced posts, one per outermost block.
// Main thread only.
class HTStatusBarStateAggregator : public FNObject, public HTDateTimeOverrideObserver {
public:
    HTStatusBarStateAggregator();
    ~HTStatusBarStateAggregator() override;

    static std::shared_ptr<HTStatusBarStateAggregator> sharedInstance();
    static std::shared_ptr<HTStatusBarStateAggregator> sharedInstanceIfExists();

    void beginCoalescentBlock();
    void endCoalescentBlock();
    void addPostingObserver(const std::shared_ptr<HTStatusBarStateAggregatorPosting>& observer);
    void removePostingObserver(const std::shared_ptr<HTStatusBarStateAggregatorPosting>& observer);

    // State other subsystems set; each refreshes its items at once.
    void setShowsOverridesForRecording(bool flag);
    void setShowsActivityIndicatorEverywhere(bool flag);
    void setShowsSyncActivityIndicator(bool flag);
    void setShowsActivityIndicatorOnHomeScreen(bool flag);
    void setAlarmEnabled(bool flag);
    void setUserNameOverride(const std::optional<std::string>& name);
    void sendStatusBarActions(std::uint32_t actions);
    void updateStatusBarItem(int item);
    // The battery display defaults changed.
    void _updateBatteryStuff();

    const std::string& operatorName() const { return operatorName_; }
    const HTStatusBarData& _statusBarData() const { return data_; }
    std::shared_ptr<HTUserSessionController> _userSessionController();
    void _setUserSessionController(std::shared_ptr<HTUserSessionController> controller);

    // Observes the state owners; once, right after creation.
    void _registerForNotifications();

    // Recording primitives: each runs in a block of its own.
    bool _setItemEnabled(int item, bool enabled);
    void _notifyItemChanged(int item);
    void _notifyNonItemDataChanged();
    void _requestActions(std::uint32_t actions);

    // HTDateTimeOverrideObserver
    void controllerDidChangeOverrideDateFromDate(HTDateTimeController& controller,
                                                 const std::optional<FNDate>& previousOverrideDate) override;

private:
    void observe(const char* name, std::function<void()> handler);
    void inBlock(const std::function<void()>& body);
    void _postItemWithState(int item, std::uint32_t state);
    void _tickRefCountUpWithTransitionBlock(int& count, bool up, const std::function<void(bool)>& transition);
    bool showsRecordingOverrides() const { return showsRecordingOverrides_ > 0; }

    // Time.
    void _resetTimeItemFormatter();
    void _restartTimeItemTimer();
    void _stopTimeItemTimer();
    void _updateTimeItems();

    // Item rules.
    void _updateQuietModeItem();
    void _updateAirplaneMode();
    void _noteAirplaneModeChanged();
    void _updateSignalStrengthItem();
    void _updateServiceItem();
    void _updatePersonNameItem();
    bool _shouldShowPersonName();
    void _updateDataNetworkItem();
    void _updateBatteryItems(const std::shared_ptr<BYBatteryDevice>& device);
    void _updateAllInternalBatteryItems();
    bool _shouldShowNotChargingItem() const;
    void _noteNotChargingStatusChanged();
    void _setShowingNotChargingItem();
    void _updateBluetoothBatteryItem();
    void _updateBluetoothItem();
    void _updateTTYItem();
    void _updateAlarmItem();
    void _updateLocationItem();
    // Listens to the location service from boot on, and asks it which icon it wants.
    void _buildLocationState();
    void _updateLocationState();
    void _updateRotationLockItem();
    void _updateSkycastItem();
    void _updateAssistantItem();
    void _updateAutocastItem();
    void _updateVPNItem();
    void _updateCallForwardingItem();
    void _updateActivityItem();
    void _updateThermalColorItem();
    void _updateTetheringState();
    // A style override of the shell's own, held while the assistant runs hidden or the personal
    // hotspot serves; the server ending one drops it.
    std::shared_ptr<HTSStatusBarStyleOverridesAssertion> _acquireStyleOverride(
        std::uint32_t overrides, const char* failureLog,
        std::shared_ptr<HTSStatusBarStyleOverridesAssertion> HTStatusBarStateAggregator::*field);
    void _removeAssistantEyesFreeStatusBarStyleOverride();
    void _removeTetheringStatusBarStyleOverrideAssertion();
    void _wifiHandler();
    void _operatorHandler();
    bool _shouldShowEmergencyOnlyStatus() const;
    std::optional<std::string> _htCarrierNameForOperator(const std::optional<std::string>& operatorName) const;
    void writeMarked(int item, bool changed);

public:
    static int _thermalColorForLevel(int level);

private:
    std::uint32_t coalescentBlockDepth_ = 0;
    bool hasPostedOnce_ = false;
    std::array<std::uint32_t, kHTStatusBarItemCount> itemPostState_{};
    bool nonItemDataChanged_ = false;
    HTStatusBarData data_{};
    std::uint32_t actions_ = 0;
    FNWeakCollection<HTStatusBarStateAggregatorPosting> postObservers_;
    bool notifyingPostObservers_ = false;
    int showsRecordingOverrides_ = 0;
    std::shared_ptr<FNDateFormatter> timeItemDateFormatter_;
    std::shared_ptr<FNTimer> timeItemTimer_;
    std::string timeItemTimeString_;
    std::string operatorName_;
    std::string serviceString_;
    std::string serviceCrossfadeString_;
    std::vector<std::string> countryCodesShowingEmergencyOnlyStatus_;
    std::uint32_t airplaneTransitionToken_ = 0;
    bool suppressCellServiceForAirplaneModeTransition_ = false;
    bool showsActivityIndicatorOnHomeScreen_ = false;
    int activityIndicatorEverywhereCount_ = 0;
    int syncActivityIndicatorCount_ = 0;
    std::string activityDisplayIdentifier_;
    bool showingNotChargingItem_ = false;
    std::string batteryDetailString_;
    bool alarmEnabled_ = false;
    bool applyingAssistantStyle_ = false;
    std::shared_ptr<HTSStatusBarStyleOverridesAssertion> vesperEyesFreeStatusBarStyleOverrideAssertion_;
    std::shared_ptr<HTSStatusBarStyleOverridesAssertion> tetheringStatusBarStyleOverrideAssertion_;
    int locationStatusBarIconType_ = 0;
    std::optional<int> locationNotifyToken_;
    // The application's, asked for once it is there; held weakly as the policy aggregator does, so
    // that an aggregator kept past its shell does not keep that shell's session and user manager.
    std::weak_ptr<HTUserSessionController> lazyUserSessionController_;
    std::optional<std::string> personName_;
    std::optional<std::string> overridePersonName_;
    std::shared_ptr<FNCancellable> pendingNotChargingChange_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::vector<std::shared_ptr<FNObject>> defaultsObservations_;
};
