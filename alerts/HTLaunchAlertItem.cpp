#include "alerts/HTLaunchAlertItem.h"

#include "alerts/HTAlertItemURLOpening.h"
#include "applications/HTApplication.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNNotificationCenter.h"
#include "telephony/HTTelephonyManager.h"
#include "telephonyui/TJAirplaneView.h"

namespace {

constexpr const char* kAirplaneModeSettingsURL = "prefs:root=ROOT#AIRPLANE_MODE";

} // namespace

HTLaunchAlertItem::HTLaunchAlertItem(int type, bool dataAlert, bool usesCellNetwork, std::string bundleID)
    : type_(type), isDataAlert_(dataAlert), usesCellNetwork_(usesCellNetwork), bundleID_(std::move(bundleID))
{
    setAllowInCar(type == 2);
}

HTLaunchAlertItem::~HTLaunchAlertItem()
{
    if (displayObservation_)
        displayObservation_->cancel();
}

void HTLaunchAlertItem::setAssociatedWithDisplay(const std::shared_ptr<HTApplication>& application)
{
    if (displayObservation_)
        displayObservation_->cancel();
    displayObservation_ = nullptr;
    associatedDisplay_ = application;
    if (!application)
        return;
    std::weak_ptr<HTLaunchAlertItem> weak = std::static_pointer_cast<HTLaunchAlertItem>(shared_from_this());
    displayObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTDisplayDidDeactivateNotification, application, nullptr, [weak](const auto&) {
            if (auto item = weak.lock())
                item->_displayDeactivated();
        });
}

void HTLaunchAlertItem::_displayDeactivated()
{
    setAssociatedWithDisplay(nullptr);
    dismiss();
}

std::optional<std::string> HTLaunchAlertItem::_customAirplaneModeAlertPrompt() const
{
    if (bundleID_ == "com.varnel.Messages" && type_ == 1)
        return "AIRPLANE_CELL_PROMPT_SMS";
    return std::nullopt;
}

void HTLaunchAlertItem::configureRequirePasscodeForActions(bool, bool)
{
    if (sheet_)
        return;
    const std::optional<std::string> prompt = _customAirplaneModeAlertPrompt();
    if (type_ == 2) {
        sheet_ = std::make_shared<PWAlertView>();
        sheet_->setTitle(localizedString("IN_CALL_LAUNCH_ALERT"));
        sheet_->setCancelButtonIndex(sheet_->addButtonWithTitle(localizedString("IN_CALL_LAUNCH_OK")));
    } else if (type_ == 1 && !isDataAlert_) {
        sheet_ = TJAirplaneViewCreate(false);
    } else if (type_ == 1 && usesCellNetwork_) {
        sheet_ = TJAirplaneViewCreate(true);
        sheet_->setTitle(localizedString(prompt.value_or("AIRPLANE_CELL_PROMPT")));
    } else if (type_ == 1) {
        std::string title;
        if (prompt)
            title = *prompt;
        else if (DQGetBoolAnswer("wi-fi"))
            title = DQGetBoolAnswer("wapi") ? "AIRPLANE_DATA_PROMPT_WLAN" : "AIRPLANE_DATA_PROMPT";
        else
            title = "AIRPLANE_DATA_PROMPT_NO_WIFI";
        sheet_ = std::make_shared<PWAlertView>();
        sheet_->setTitle(localizedString(title));
        sheet_->setCancelButtonIndex(sheet_->addButtonWithTitle(localizedString("AIRPLANE_DATA_SETTINGS")));
        sheet_->addButtonWithTitle(localizedString("AIRPLANE_DATA_OK"));
    }
    if (sheet_)
        sheet_->setDelegate(asSheetDelegate());
}

void HTLaunchAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index)
{
    if (type_ == 1) {
        const bool platformView = !isDataAlert_ || usesCellNetwork_;
        if (platformView && index == kTJAirplaneViewTurnOffButtonIndex)
            HTTelephonyManager::sharedTelephonyManager()->setIsInAirplaneMode(false);
        else if (!platformView && index == 0)
            HTAlertItemOpenURL(kAirplaneModeSettingsURL);
    }
    buttonDismissed();
}
