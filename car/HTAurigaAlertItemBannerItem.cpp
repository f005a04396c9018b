/*
 * Turns an alert item into a car banner. The sheet's title and message are cached and reloaded
 * whenever the item announces a new sheet, and the cached message decides whether selecting the
 * banner goes through the assistant or simply dismisses. Selecting, ignoring and the sub-action
 * all end by dismissing the alert item. The constructor only subscribes, so title and message stay
 * unset until reloadDisplayProperties has run, which the factory function takes care of.
 */
#include "car/HTAurigaAlertItemBannerItem.h"

#include "assistant/HTAssistantController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNDate.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthui/HTAlertItem.h"
#include "hearthui/HTUIBannerAction.h"
#include "postwall/POBulletin.h"
#include "toolkit/PWAlertView.h"

// Where the voice assistant files what a car alert banner hands it.
static constexpr const char* kHTAurigaAlertItemBannerSectionID = "com.varnel.hearth.auriga.notifications";
// The assistant's event for a notification read out in the car.
static constexpr int kHTAurigaAlertItemBannerAssistantEvent = 8;

HTAurigaAlertItemBannerItem::HTAurigaAlertItemBannerItem(std::shared_ptr<HTAlertItem> alertItem,
                                                         std::shared_ptr<HTAurigaSessionConfiguring> configuration)
    : HTAurigaBannerItem(std::move(configuration)), alertItem_(std::move(alertItem)),
      originDate_(FNDate::now().timeIntervalSinceReferenceDate)
{
    // The member is tested, not the parameter, which has been moved from by now.
    FN_ASSERT(alertItem_ != nullptr, "must initialize with a valid alertItem");
    // The guard ends the observation before the item goes.
    sheetObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTAlertItemDidPrepareNewAlertSheetNotification, alertItem_, nullptr, [this](const auto&) { reloadDisplayProperties(); });
}

std::shared_ptr<HTAurigaAlertItemBannerItem>
HTAurigaAlertItemBannerItem::itemWithAlertItemConfiguration(std::shared_ptr<HTAlertItem> alertItem,
                                                           std::shared_ptr<HTAurigaSessionConfiguring> configuration)
{
    auto item = std::make_shared<HTAurigaAlertItemBannerItem>(std::move(alertItem), std::move(configuration));
    // The first load waits until a shared_ptr owns the item.
    item->reloadDisplayProperties();
    return item;
}

void HTAurigaAlertItemBannerItem::reloadDisplayProperties()
{
    auto sheet = alertItem_->alertSheet();
    // Without a sheet both fields become none. A sheet titled "Timer" with the message "Done", on
    // an item that bars its message in the car, gives the title "Timer" and no message.
    title_ = sheet ? std::optional<std::string>(sheet->title()) : std::nullopt;
    message_ = sheet && alertItem_->allowMessageInCar() ? std::optional<std::string>(sheet->message()) : std::nullopt;
    // The base runs last, so whatever it reads through title() or defaultActionType() is already
    // the new value.
    HTAurigaBannerItem::reloadDisplayProperties();
}

int HTAurigaAlertItemBannerItem::priority() const { return kHTUIBannerDefaultPriority + 1; }

std::int32_t HTAurigaAlertItemBannerItem::defaultActionType() const
{
    // A missing message and an empty one count alike: with nothing to read out, the default is to
    // dismiss.
    return message_ && !message_->empty() ? HTAurigaBannerActionTypeAssistant : HTAurigaBannerActionTypeDismiss;
}

bool HTAurigaAlertItemBannerItem::matchesContext(const std::shared_ptr<FNObject>& context) const
{
    // The alert item is matched by identity, so two items with the same text keep separate
    // banners. HTAurigaAlertItemBannerSource finds its banners this way.
    return HTAurigaBannerItem::matchesContext(context) || (context && context.get() == alertItem_.get());
}

HTAurigaBannerItem::Action HTAurigaAlertItemBannerItem::action() const
{
    // The closure holds the banner weakly, so keeping the action does not keep the banner; once
    // the banner is gone the action returns false.
    std::weak_ptr<const HTAurigaAlertItemBannerItem> weakSelf =
        std::static_pointer_cast<const HTAurigaAlertItemBannerItem>(FNObject::shared_from_this());
    return [weakSelf](const std::shared_ptr<HTUIBannerContext>&) {
        auto item = weakSelf.lock();
        if (!item)
            return false;
        // The type is asked for when the action runs, so a sheet that arrived after the action was
        // handed out still counts.
        if (item->effectiveDefaultActionType() == HTAurigaBannerActionTypeAssistant) {
            auto request = std::make_shared<POBulletin>();
            request->setSectionID(kHTAurigaAlertItemBannerSectionID);
            request->setTitle(item->title_.value_or(""));
            request->setMessage(item->message_.value_or(""));
            HTAssistantController::sharedInstance()->activatePluginForEventEventSourceContext(
                kHTAurigaAlertItemBannerAssistantEvent, 0, FNValue(request));
        }
        // Reached for both action types. The locked pointer keeps the banner alive here even if
        // the dismissal makes its owner drop it.
        item->alertItem_->dismiss(HTAlertItemDeactivationReasonMenuButtonOrSystemGesture);
        return true;
    };
}

HTAurigaBannerItem::Action HTAurigaAlertItemBannerItem::ignoreAction() const
{
    // Only the alert item is needed, so the banner itself is not captured. Unlike action(), this
    // returns true even when its target is gone.
    std::weak_ptr<HTAlertItem> weakAlert = alertItem_;
    return [weakAlert](const std::shared_ptr<HTUIBannerContext>&) {
        if (auto alert = weakAlert.lock())
            alert->dismiss(HTAlertItemDeactivationReasonMenuButtonOrSystemGesture);
        return true;
    };
}

std::vector<std::shared_ptr<HTUIBannerAction>> HTAurigaAlertItemBannerItem::subActions() const
{
    std::weak_ptr<HTAlertItem> weakAlert = alertItem_;
    return {std::make_shared<HTUIBannerAction>(
        [weakAlert](const std::shared_ptr<FNObject>&, const FNValue&) {
            if (auto alert = weakAlert.lock())
                alert->dismiss(HTAlertItemDeactivationReasonMenuButtonOrSystemGesture);
            return true;
        },
        std::nullopt, std::nullopt, "dismiss", 0, 0, FNValue())};
}

std::shared_ptr<HTUISound> HTAurigaAlertItemBannerItem::sound() const
{
    // The first sound found is kept for the banner's life; a null answer is not remembered, so the
    // item is asked again next time.
    if (!sound_)
        sound_ = alertItem_->sound();
    return sound_;
}

std::string HTAurigaAlertItemBannerItem::description() const
{
    return FNFormat("<HTAurigaAlertItemBannerItem: %p; alertItem: %@>", static_cast<const void*>(this), alertItem_->description());
}
