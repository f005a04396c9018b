/*
 * Decides which items of the aggregator's record the main status bar shows. Disable requests and
 * cloaking flags meet in _updateDisabledItems, which keeps one flag per item and asks for an
 * update where it changed. _shouldPostForVisitedItemWithUpdatesToAggregatorData settles whether a
 * visited item needs a post and refreshes the percentage and activity decisions;
 * _composePostDataFromAggregatorData applies them to the record. The shared provider observes
 * itself, so its posts come back to it and go on to the server.
 */
#include "statusbar/HTMainStatusBarStateProvider.h"

#include "core/HTDeviceClass.h"
#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "foundation/FNAssert.h"
#include "foundation/FNProcessState.h"
#include "lockscreen/HTLockScreenManager.h"
#include "login/HTUserSessionController.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWStatusBar.h"

namespace {

bool isUILocked()
{
    // Asks only for an existing manager, so that a status-bar update doesn't create the lock
    // screen; without one the screen counts as unlocked.
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager && manager->isUILocked();
}

bool isLoginSession()
{
    auto hearth = std::dynamic_pointer_cast<Hearth>(PWApplication::sharedApplication());
    auto sessions = hearth ? hearth->userSessionController() : nullptr;
    return sessions && sessions->isLoginSession();
}

void checkItem(int item)
{
    if (item < 0 || item >= kHTStatusBarItemCount)
        FNRaiseInternalInconsistency(FNFormat("Invalid status bar item %d", item));
}

} // namespace

std::shared_ptr<HTMainStatusBarStateProvider> HTMainStatusBarStateProvider::sharedInstance()
{
    static FNProcessWide<HTMainStatusBarStateProvider> shared([] {
        auto provider = std::make_shared<HTMainStatusBarStateProvider>();
        provider->addStatusBarStateObserver(provider);
        provider->_attachToAggregator();
        return provider;
    });
    return shared.get();
}

void HTMainStatusBarStateProvider::disableStatusBarItemRequestor(int item, const std::shared_ptr<FNObject>& requestor)
{
    checkItem(item);
    FN_PARAMETER_ASSERT_TEXT(requestor != nullptr, "requestor");
    ++itemDisabledRequests_[item][requestor];
    _updateDisabledItems();
}

void HTMainStatusBarStateProvider::enableStatusBarItemRequestor(int item, const std::shared_ptr<FNObject>& requestor)
{
    checkItem(item);
    FN_PARAMETER_ASSERT_TEXT(requestor != nullptr, "requestor");
    auto& requests = itemDisabledRequests_[item];
    // An enable without a matching disable is ignored. The entry goes when its count reaches 0,
    // because _updateDisabledItems takes a non-empty map as a reason to hide the item.
    if (auto found = requests.find(requestor); found != requests.end() && --found->second == 0)
        requests.erase(found);
    _updateDisabledItems();
}

void HTMainStatusBarStateProvider::setTimeCloaked(bool flag)
{
    timeCloaked_ = flag;
    _updateDisabledItems();
}

void HTMainStatusBarStateProvider::setAllItemsExceptBatteryCloaked(bool flag)
{
    allButBatteryCloaked_ = flag;
    _updateDisabledItems();
}

void HTMainStatusBarStateProvider::setTelephonyAndBluetoothItemsCloaked(bool flag)
{
    telephonyAndBluetoothCloaked_ = flag;
    _updateDisabledItems();
}

void HTMainStatusBarStateProvider::enableTimeCrossfadeCrossfadeDuration(bool flag, bool, double duration)
{
    if (flag == timeEnabled_)
        return;
    timeEnabled_ = flag;
    if (auto application = PWApplication::sharedApplication())
        application->statusBar()->crossfadeTimeDuration(flag, duration);
}

void HTMainStatusBarStateProvider::statusBarStateProviderDidPostStatusBarDataWithActions(PWStatusBarStateProvider&,
                                                                                         const PWStatusBarData& data,
                                                                                         std::uint32_t actions)
{
    PWStatusBarServer::postStatusBarDataWithActions(data, actions);
}

void HTMainStatusBarStateProvider::_updateDisabledItems()
{
    static constexpr int kTelephonyAndBluetoothItems[] = {3, 4, 6, 11, 12, 24, 26};
    // The block gathers the updates, so cloaking many items at once doesn't have to post once per
    // item.
    beginCoalescentBlock();
    for (int item = 0; item < kHTStatusBarItemCount; ++item) {
        const bool telephonyOrBluetooth =
            std::find(std::begin(kTelephonyAndBluetoothItems), std::end(kTelephonyAndBluetoothItems), item) !=
            std::end(kTelephonyAndBluetoothItems);
        // The reasons add up: an item returns only when none is left. With all but the battery
        // cloaked, items 8 and 10 stay, while the percentage, item 9, goes.
        const bool disabled = (item == 0 && timeCloaked_) || (allButBatteryCloaked_ && item != 8 && item != 10) ||
                              (telephonyAndBluetoothCloaked_ && telephonyOrBluetooth) ||
                              !itemDisabledRequests_[item].empty();
        if (disabled != itemIsDisabled_[item]) {
            itemIsDisabled_[item] = disabled;
            updateStatusBarItem(item);
        }
    }
    endCoalescentBlock();
}

bool HTMainStatusBarStateProvider::_shouldPostForVisitedItemWithUpdatesToAggregatorData(int item, bool updates,
                                                                                       const HTStatusBarData& data)
{
    bool result = updates;
    if (item == 9) {
        const bool force = HTDeviceIsTablet() && !data.itemIsEnabled[10] && !data.itemIsEnabled[9] && isUILocked() &&
                           HTUIController::isOnAC();
        // The new decision is stored in the same step as it is compared, so a post is asked for
        // when the forced percentage starts or stops, even if the aggregator's own data did not
        // change.
        if (std::exchange(overridePercent_, force) != force)
            result = true;
    } else if (item == 26) {
        // Sync activity is let through on the lock screen; other activity is hidden there except
        // in a login session.
        const bool kill = (data.bitsA & kPWStatusBarBitSyncActivity) ? false : isUILocked() && !isLoginSession();
        if (std::exchange(killActivity_, kill) != kill)
            result = true;
    }
    // itemWasDisabled_ holds the state last answered for here, so a change of the disabled flag
    // forces one post and the next visit falls back to the ordinary result.
    if (itemIsDisabled_[item] != itemWasDisabled_[item]) {
        itemWasDisabled_[item] = itemIsDisabled_[item];
        return true;
    }
    return result;
}

void HTMainStatusBarStateProvider::_composePostDataFromAggregatorData(HTStatusBarData& data)
{
    if (overridePercent_)
        data.itemIsEnabled[9] = 1;
    if (killActivity_)
        data.itemIsEnabled[26] = 0;
    // Runs last so that disabling wins: a percentage forced on above is still hidden when item 9
    // is disabled.
    for (int item = 0; item < kHTStatusBarItemCount; ++item)
        if (itemIsDisabled_[item])
            data.itemIsEnabled[item] = 0;
}
