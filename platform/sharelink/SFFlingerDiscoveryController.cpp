#include "sharelink/SFFlingerDiscoveryController.h"

#include "bluetooth/BTLinkManager.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "toolkit/PWAlertController.h"

#include <algorithm>
#include <vector>

namespace {

struct DeviceSharing {
    bool frameworkAvailable = true;
    int mode = SFFlingerDiscoveryController::kModeContactsOnly;
    std::vector<SFFlingerDiscoveryController*> controllers;
};

DeviceSharing& device()
{
    static DeviceSharing shared;
    return shared;
}

const FNProcessStateReset kResetSharing([] {
    auto controllers = std::move(device().controllers);
    device() = DeviceSharing();
    device().controllers = std::move(controllers);
});

template <typename Call> void tellControllers(Call call)
{
    const auto controllers = device().controllers;
    for (SFFlingerDiscoveryController* controller : controllers)
        if (std::find(device().controllers.begin(), device().controllers.end(), controller) != device().controllers.end())
            call(*controller);
}

} // namespace

std::shared_ptr<SFFlingerDiscoveryController> SFFlingerDiscoveryController::make()
{
    auto controller = std::make_shared<SFFlingerDiscoveryController>();
    controller->_makeAlertController();
    controller->_observeRadio();
    return controller;
}

SFFlingerDiscoveryController::SFFlingerDiscoveryController()
{
    device().controllers.push_back(this);
}

SFFlingerDiscoveryController::~SFFlingerDiscoveryController()
{
    std::erase(device().controllers, this);
    if (alertController_ && alertController_->isPresented())
        alertController_->dismissAnimated(false);
}

bool SFFlingerDiscoveryController::frameworkAvailable() { return device().frameworkAvailable; }
void SFFlingerDiscoveryController::setFrameworkAvailable(bool available) { device().frameworkAvailable = available; }
int SFFlingerDiscoveryController::discoverableMode() const { return device().mode; }
bool SFFlingerDiscoveryController::isVisible() const { return visible_; }

void SFFlingerDiscoveryController::_observeRadio()
{
    visible_ = BTLinkManager::sharedInstance()->enabled();
    std::weak_ptr<SFFlingerDiscoveryController> weakSelf =
        std::static_pointer_cast<SFFlingerDiscoveryController>(shared_from_this());
    radioObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        BluetoothPowerChangedNotification, nullptr, nullptr, [weakSelf](const auto&) {
            if (auto self = weakSelf.lock())
                self->_radioPowerChanged();
        });
}

void SFFlingerDiscoveryController::_radioPowerChanged()
{
    const bool visible = BTLinkManager::sharedInstance()->enabled();
    if (visible == visible_)
        return;
    visible_ = visible;
    auto keep = shared_from_this();
    if (auto delegate = delegate_.lock())
        delegate->discoveryControllerVisibilityDidChange(*this);
}

void SFFlingerDiscoveryController::setDiscoverableMode(int mode)
{
    setDeviceDiscoverableMode(mode);
}

void SFFlingerDiscoveryController::setDeviceDiscoverableMode(int mode)
{
    mode = std::clamp(mode, kModeOff, kModeEveryone);
    if (device().mode == mode)
        return;
    device().mode = mode;
    tellControllers([](SFFlingerDiscoveryController& controller) {
        auto keep = controller.shared_from_this();
        if (auto delegate = controller.delegate_.lock())
            delegate->discoveryControllerSettingsDidChange(controller);
    });
}

void SFFlingerDiscoveryController::_makeAlertController()
{
    alertController_ = PWAlertController::alertControllerWithTitleMessagePreferredStyle(
        "Flinger", "Who may send to this device", PWAlertController::kStyleActionSheet);
    std::weak_ptr<SFFlingerDiscoveryController> weakSelf =
        std::static_pointer_cast<SFFlingerDiscoveryController>(shared_from_this());
    const struct {
        const char* title;
        int mode;
        int style;
    } choices[] = {{"Receiving Off", kModeOff, PWAlertAction::Default},
                   {"Contacts Only", kModeContactsOnly, PWAlertAction::Default},
                   {"Everyone", kModeEveryone, PWAlertAction::Default},
                   {"Cancel", -1, PWAlertAction::Cancel}};
    for (const auto& choice : choices)
        alertController_->addAction({choice.title, choice.style, [weakSelf, mode = choice.mode](const PWAlertAction&) {
                                         if (auto self = weakSelf.lock())
                                             self->_choose(mode);
                                     }});
}

void SFFlingerDiscoveryController::_choose(int mode)
{
    auto keep = shared_from_this();
    if (mode >= 0)
        setDiscoverableMode(mode);
    if (auto delegate = alertDelegate_.lock())
        delegate->discoveryControllerAlertControllerDidDismiss(*this, *alertController_);
}

void SFFlingerDiscoveryController::presentDiscoverableModeAlertController(bool animated)
{
    if (alertController_ && !alertController_->isPresented())
        alertController_->presentAnimated(animated);
}

void SFFlingerDiscoveryController::dismissDiscoverableModeAlertController(bool animated)
{
    if (!alertController_ || !alertController_->isPresented())
        return;
    auto keep = shared_from_this();
    alertController_->dismissAnimated(animated);
    // Closed without a choice: the owner hears of it as of any other close.
    if (auto delegate = alertDelegate_.lock())
        delegate->discoveryControllerAlertControllerDidDismiss(*this, *alertController_);
}

bool SFFlingerDiscoveryController::isPresentingDiscoverableModeAlertController() const
{
    return alertController_ && alertController_->isPresented();
}
