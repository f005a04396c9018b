/*
 * Decides how the car's status bar looks when a style override is asked for, and carries out taps
 * on its buttons. The bar talks to a small delegate that holds the screen controller weakly and
 * forwards both kinds of call to it. Style questions are answered from the top display now in
 * front, while button taps lead to the menu handling, the assistant, the diagnostics or the launch
 * of the phone or maps application.
 */
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTAurigaStatusBarViewController.h"

#include "alerts/HTAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTDeactivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "assistant/HTAssistantController.h"
#include "core/HTUIController.h"
#include "foundation/FNLog.h"
#include "toolkit/PWStatusBar.h"

namespace {

constexpr const char* kHTAurigaScreenStatusBarPhone = "com.varnel.phone";
constexpr const char* kHTAurigaScreenStatusBarMaps = "com.varnel.Maps";
constexpr std::uint32_t kHTAurigaScreenStatusBarInCallOverride = 1u << 0;
// Bits 6 and 7 make the mask 0xC0, and the test below is met by either of them.
constexpr std::uint32_t kHTAurigaScreenStatusBarNavigationOverrides = (1u << 6) | (1u << 7);

// The car status bar's style delegate: the screen controller, held weakly so that the bar does not
// keep a torn-down car screen alive.
class HTAurigaScreenStatusBarStyleDelegate : public PWStatusBarStyleDelegate {
public:
    explicit HTAurigaScreenStatusBarStyleDelegate(std::weak_ptr<HTAurigaScreenController> controller)
        : controller_(std::move(controller))
    {
    }
    std::int64_t statusBarStyleForRequestedStyleOverrides(PWStatusBar*, std::int64_t requestedStyle, std::uint32_t overrides) override
    {
        auto controller = controller_.lock();
        // Once the controller is gone the bar gets back the style it asked for, as if no override
        // were set.
        return controller ? controller->statusBarStyleForRequestedStyleOverrides(requestedStyle, overrides) : requestedStyle;
    }
    void statusBarDidTriggerButtonTypeWithAction(PWStatusBar*, std::int64_t buttonType, std::int64_t action) override
    {
        if (auto controller = controller_.lock())
            controller->statusBarDidTriggerButtonTypeWithAction(buttonType, action);
    }

private:
    std::weak_ptr<HTAurigaScreenController> controller_;
};

// The car's alert in front is asked to go, and the application knows the car opened it.
void HTAurigaScreenStatusBarOpen(const std::shared_ptr<HTApplication>& application, const std::shared_ptr<HTAlertManager>& alerts)
{
    if (!application)
        return;
    // The alert is flagged before the application is activated, so the request to dismiss it
    // already stands when the activation runs.
    if (auto alert = alerts ? alerts->activeAlert() : nullptr)
        alert->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertDismissalRequested);
    application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromAuriga);
    HTUIController::sharedInstance()->activateApplication(application);
}

} // namespace

void HTAurigaScreenController::_setUpStatusBarStyleDelegate()
{
    if (statusBarViewController_)
        statusBarViewController_->setStatusBarStyleDelegate(std::make_shared<HTAurigaScreenStatusBarStyleDelegate>(weakSelf()));
}

std::int64_t HTAurigaScreenController::statusBarStyleForRequestedStyleOverrides(std::int64_t requestedStyle, std::uint32_t overrides) const
{
    // The call wins over navigation when both are set. With overrides 0x41 the bar takes the
    // in-call style; if the phone's own alert is in front, the first test fails and the navigation
    // style is tried next.
    if ((overrides & kHTAurigaScreenStatusBarInCallOverride) && _allowInCallOverrideStyle())
        return HTAurigaStatusBarViewController::kInCallStyle;
    if ((overrides & kHTAurigaScreenStatusBarNavigationOverrides) && _allowNavigationOverrideStyle())
        return HTAurigaStatusBarViewController::kNavigationStyle;
    return requestedStyle;
}

bool HTAurigaScreenController::_allowInCallOverrideStyle() const
{
    // The call's own alert in front of the car shows the call already.
    auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(effectiveTopDisplay_);
    // An alert that impersonates no application yields an empty optional, which differs from the
    // phone's identifier, so the override stays allowed.
    return !(remote && remote->_impersonatesApplicationWithBundleID() == std::optional<std::string>(kHTAurigaScreenStatusBarPhone));
}

bool HTAurigaScreenController::_allowNavigationOverrideStyle() const
{
    auto applications = HTApplicationController::sharedInstanceIfExists();
    auto maps = applications ? applications->applicationWithBundleIdentifier(kHTAurigaScreenStatusBarMaps) : nullptr;
    // Maps has to be installed and to have a car interface for this configuration. With maps
    // itself in front the override is refused, since the directions are on screen already.
    return maps && maps->supportsAurigaFullScreenForConfiguration(configuration_.get()) && maps != effectiveTopDisplay_;
}

void HTAurigaScreenController::statusBarDidTriggerButtonTypeWithAction(std::int64_t buttonType, std::int64_t action)
{
    auto applications = HTApplicationController::sharedInstanceIfExists();
    switch (buttonType) {
    case 0:
        // Actions 0 and 1 both count as a plain home press, which also takes the screen back from
        // the car.
        if (action == 0 || action == 1) {
            _handleMenuEventAndTakeScreen(true);
        } else if (action == 2) {
            // A long press on the home button asks for the assistant.
            auto assistant = HTAssistantController::sharedInstance();
            // The assistant is asked first, with the same event and source it would then be
            // activated with, so a refusal ends in a log line and no activation.
            if (assistant && assistant->pluginWantsActivationEventEventSourceInterval(7, 7, nullptr))
                assistant->activatePluginForEventEventSourceContext(7, 7, FNValue());
            else
                FNLog("Not handling Auriga Vesper button because the assistantController didn't want it");
        }
        break;
    case 1:
        _collectAutocastDiagnostics();
        break;
    case 2:
        // A missing application arrives as null, and the open helper then returns before it
        // touches the alert in front.
        HTAurigaScreenStatusBarOpen(applications ? applications->mobilePhone() : nullptr, alertManager_);
        break;
    case 3:
        HTAurigaScreenStatusBarOpen(applications ? applications->applicationWithBundleIdentifier(kHTAurigaScreenStatusBarMaps) : nullptr,
                                    alertManager_);
        break;
    default:
        break;
    }
}
