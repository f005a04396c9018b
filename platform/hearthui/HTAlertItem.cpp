#include "hearthui/HTAlertItem.h"

#include "hearthui/HTAlertItemSheetController.h"

#include "foundation/FNBundle.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNString.h"

namespace {

std::weak_ptr<HTAlertItemPresenter>& presenter()
{
    static std::weak_ptr<HTAlertItemPresenter> registered;
    return registered;
}
const FNProcessStateReset kResetPresenter([] { presenter().reset(); });

} // namespace

std::string HTAlertItemBoundedText(std::string_view text, std::size_t limit)
{
    static constexpr std::string_view kEllipsis = "\u2026";
    if (text.size() <= limit || limit < kEllipsis.size())
        return std::string(text.substr(0, FNStringPrefixOnCharacterBoundary(text, limit).size()));
    std::string bounded(FNStringPrefixOnCharacterBoundary(text, limit - kEllipsis.size()));
    FNLog("An alert text of %lu bytes is cut to %lu", static_cast<unsigned long>(text.size()),
          static_cast<unsigned long>(bounded.size()));
    return bounded.append(kEllipsis);
}

HTAlertItem::HTAlertItem() = default;
HTAlertItem::~HTAlertItem() = default;

void HTAlertItem::setPresenter(const std::shared_ptr<HTAlertItemPresenter>& newPresenter)
{
    presenter() = newPresenter;
}

void HTAlertItem::activateAlertItem(const std::shared_ptr<HTAlertItem>& item)
{
    if (!item)
        return;
    if (auto queue = presenter().lock()) {
        queue->activateAlertItem(item);
        return;
    }
    FNLog("No alert queue to show %@", item);
    item->didFailToActivate();
}

std::shared_ptr<PWAlertView> HTAlertItem::prepareNewAlertSheetWithLockedStateRequirePasscodeForActions(bool locked,
                                                                                                   bool requirePasscode)
{
    cleanPreviousConfiguration();
    sheet_ = newAlertSheet();
    sheet_->setDelegate(asSheetDelegate());
    configureRequirePasscodeForActions(locked, requirePasscode);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTAlertItemDidPrepareNewAlertSheetNotification, shared_from_this());
    return alertSheet();
}

std::shared_ptr<HTAlertItemSheetController> HTAlertItem::alertController()
{
    if (!alertController_)
        alertController_ = std::make_shared<HTAlertItemSheetController>(std::static_pointer_cast<HTAlertItem>(shared_from_this()));
    return alertController_;
}

std::shared_ptr<PWAlertViewDelegate> HTAlertItem::asSheetDelegate()
{
    return std::static_pointer_cast<HTAlertItem>(shared_from_this());
}

void HTAlertItem::buttonDismissed()
{
    if (auto queue = presenter().lock())
        queue->deactivateAlertItemReason(std::static_pointer_cast<HTAlertItem>(shared_from_this()),
                                         HTAlertItemDeactivationReasonButton);
}

void HTAlertItem::dismiss() { dismiss(HTAlertItemDeactivationReasonProgrammatic); }

void HTAlertItem::dismiss(HTAlertItemDeactivationReason reason)
{
    if (auto queue = presenter().lock())
        queue->deactivateAlertItemReason(std::static_pointer_cast<HTAlertItem>(shared_from_this()), reason);
}

std::string HTAlertItem::localizedString(const std::string& key)
{
    return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, std::nullopt, "Hearth");
}
