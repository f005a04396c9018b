/*
 * Turns the shell's status-bar record into the one a car display draws, for one session
 * configuration. The factory joins a provider to the aggregator, subscribes it to time, locale and
 * call-text notifications, and seeds its state. After that each visited item passes a check that
 * decides whether to post, and the record is then rewritten in place for the car. The two steps
 * share the cached time text: the check fills it when the time item is visited, and the rewrite
 * copies it out. Call text takes a separate path and is reported as a double-height string.
 */
#include "car/HTAurigaStatusBarStateProvider.h"

#include "car/HTAurigaSessionConfiguring.h"
#include "core/HTNotifications.h"
#include "foundation/FNAssert.h"
#include "foundation/FNDate.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNLocale.h"
#include "foundation/FNNotificationCenter.h"
#include "core/HTDefaults.h"
#include "core/HTPlatformController.h"
#include "telephonyui/TJStatusBarManager.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "statusbar/HTStatusBarData.h"

#include <cstring>

std::shared_ptr<HTAurigaStatusBarStateProvider>
HTAurigaStatusBarStateProvider::make(std::shared_ptr<HTAurigaSessionConfiguring> configuration)
{
    // Attaching and observing happen here rather than in the constructor because both the weak
    // pointer and the observer registration need an owning shared_ptr. The blocks hold only the
    // weak pointer, so a registration never keeps the provider alive.
    auto provider = std::make_shared<HTAurigaStatusBarStateProvider>(std::move(configuration));
    provider->_attachToAggregator();
    std::weak_ptr<HTAurigaStatusBarStateProvider> weak = provider;
    auto center = FNNotificationCenter::defaultCenter();
    for (const char* name : {HTSignificantTimeChangedNotification, HTCurrentLocaleDidChangeNotification})
        center->addObserverForName(provider, name, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>&) {
            if (auto self = weak.lock())
                self->_resetTimeItemFormatter();
        });
    center->addObserverForName(provider, TJStatusBarManagerStringChangedNotification, nullptr, nullptr,
                               [weak](const std::shared_ptr<FNNotification>&) {
                                   if (auto self = weak.lock())
                                       self->_callDurationChanged();
                               });
    // Evaluated once: a later change of the default or of the affordances does not alter the flag.
    // The call text is read straight away so that a call already in progress shows without waiting
    // for a notification.
    provider->showTapToZarnet_ = provider->_shouldShowZarnetItem();
    provider->_callDurationChanged();
    return provider;
}

// The initializers run before the assertion in the body, hence the null test on the configuration.
// Both flags are const, so the wired or wireless state and the signal default are those at
// creation.
HTAurigaStatusBarStateProvider::HTAurigaStatusBarStateProvider(std::shared_ptr<HTAurigaSessionConfiguring> configuration)
    : configuration_(std::move(configuration)),
      disableBattery_(configuration_ && !configuration_->isConnectedWirelessly()),
      showOptimalCellData_(HTDefaults::localDefaults()->statusBarDefaults()->showOptimalCellDataForAutocast())
{
    FN_PARAMETER_ASSERT(configuration_);
}

HTAurigaStatusBarStateProvider::~HTAurigaStatusBarStateProvider()
{
    FNNotificationCenter::defaultCenter()->removeObserver(this);
}

bool HTAurigaStatusBarStateProvider::_shouldShowZarnetItem() const
{
    auto platform = HTPlatformController::sharedInstance();
    // The mask is 2 | 4 = 6. A knob-only car has affordances 1, and 1 & 6 is 0, so the item stays
    // off; a car with knob and touch buttons has 3, and 3 & 6 is 2, so it may show.
    return platform && platform->isInternalInstall() && HTDefaults::localDefaults()->statusBarDefaults()->showTapToZarnetForAutocast() &&
           (configuration_->interactionAffordances() &
            (HTAurigaInteractionAffordanceTouchButton | HTAurigaInteractionAffordanceTouchGesture)) != 0;
}

void HTAurigaStatusBarStateProvider::_callDurationChanged()
{
    auto text = TJStatusBarManager::sharedInstance()->currentAbbreviatedStatusBarString();
    // Repeated notifications with the same text stop here, so observers of the style hear only
    // real changes. The new text is stored before the report because listeners read it back
    // through doubleHeightStatusStringForStyle.
    if (text == inCallDetail_)
        return;
    inCallDetail_ = std::move(text);
    _didChangeDoubleHeightStatusStringForStyle(kInCallStyle);
}

std::optional<std::string> HTAurigaStatusBarStateProvider::doubleHeightStatusStringForStyle(long style) const
{
    return style == kInCallStyle ? inCallDetail_ : std::nullopt;
}

// Both the posting check and the final rewrite use this list, so an item added here starts to post
// and stops being cleared at the same time.
bool HTAurigaStatusBarStateProvider::_itemIsIgnored(int item)
{
    switch (item) {
    case kHTStatusBarItemTime:
    case kHTStatusBarItemSignalStrength:
    case kHTStatusBarItemDataNetwork:
    case kHTStatusBarItemBattery:
    case kHTStatusBarItemZarnet:
        return false;
    default:
        return true;
    }
}

const std::shared_ptr<FNDateFormatter>& HTAurigaStatusBarStateProvider::_timeFormatter()
{
    if (!timeFormatter_) {
        auto formatter = std::make_shared<FNDateFormatter>();
        formatter->setLocale(FNLocale::currentLocale());
        formatter->setDateStyle(FNDateFormatterStyle::None);
        formatter->setTimeStyle(FNDateFormatterStyle::Short);
        // The car's bar has no room for a day-half marker: the short time without it.
        std::string pattern;
        // For example "h:mm a" becomes "h:mm " and then "h:mm"; a pattern that leads with the
        // marker, "a h:mm", becomes " h:mm" and then "h:mm". A 24-hour "HH:mm" passes unchanged.
        for (char c : formatter->dateFormat())
            if (c != 'a')
                pattern.push_back(c);
        while (!pattern.empty() && pattern.back() == ' ')
            pattern.pop_back();
        while (!pattern.empty() && pattern.front() == ' ')
            pattern.erase(pattern.begin());
        formatter->setDateFormat(pattern);
        timeFormatter_ = std::move(formatter);
    }
    return timeFormatter_;
}

void HTAurigaStatusBarStateProvider::_resetTimeItemFormatter()
{
    const auto locale = FNLocale::currentLocale();
    // A formatter with an unchanged locale is kept, as building one means deriving the pattern
    // again. One with no locale cannot be compared and is dropped.
    if (timeFormatter_ && (!timeFormatter_->locale() || timeFormatter_->locale()->identifier() != locale->identifier()))
        timeFormatter_.reset();
    // Without a formatter the next visit writes the time anew.
    updateStatusBarItem(kHTStatusBarItemTime);
}

bool HTAurigaStatusBarStateProvider::_shouldPostForVisitedItemWithUpdatesToAggregatorData(int item, bool updates,
                                                                                         const HTStatusBarData& data)
{
    if (_itemIsIgnored(item))
        return false;
    // The record's flag is any nonzero value, so it is reduced to a bool before the comparison.
    // The item posts when the shell's flag disagrees with the car's own, whatever the updates
    // argument says.
    if (item == kHTStatusBarItemZarnet && (data.itemIsEnabled[kHTStatusBarItemZarnet] != 0) != showTapToZarnet_)
        return true;
    if (item != kHTStatusBarItemTime)
        return updates;
    // The shell's own time string serves only as a tick: while its 64 bytes are the same and a
    // formatter exists, the cached car text still holds. The comparison covers the whole buffer,
    // including bytes after the end mark.
    if (timeFormatter_ && std::memcmp(data.timeString, oldAggregatorTimeCString_, sizeof oldAggregatorTimeCString_) == 0)
        return updates;
    std::memcpy(oldAggregatorTimeCString_, data.timeString, sizeof oldAggregatorTimeCString_);
    const std::string text = _timeFormatter()->stringFromDate(FNDate::now());
    // Clearing first leaves the text terminated and no remains of a longer one behind it. Up to 63
    // bytes fit; a text of 64 or more leaves the time empty.
    std::memset(timeCString_, 0, sizeof timeCString_);
    // A text that does not fit (with its end mark) is left out whole rather than cut mid-character.
    if (text.size() < sizeof timeCString_)
        std::memcpy(timeCString_, text.data(), text.size());
    return true;
}

void HTAurigaStatusBarStateProvider::_composePostDataFromAggregatorData(HTStatusBarData& data)
{
    std::memcpy(data.timeString, timeCString_, sizeof timeCString_);
    // The data network item is switched on even if the shell had it off, while the signal strength
    // item keeps the shell's flag.
    if (showOptimalCellData_) {
        data.dataNetworkType = 4;
        data.gsmSignalStrengthBars = 5;
        data.itemIsEnabled[kHTStatusBarItemDataNetwork] = 1;
    }
    // The battery is only ever forced off here; on a wireless session the shell's flag stands.
    if (disableBattery_)
        data.itemIsEnabled[kHTStatusBarItemBattery] = 0;
    data.itemIsEnabled[kHTStatusBarItemZarnet] = showTapToZarnet_ ? 1 : 0;
    for (int item = 0; item < kHTStatusBarItemCount; ++item)
        if (_itemIsIgnored(item))
            data.itemIsEnabled[item] = 0;
}
