#include "lockscreen/HTLockScreenDeviceInformationTextViewController.h"

#include "foundation/FNBundle.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "lockscreen/HTLockScreenDeviceInformationTextView.h"
#include "managedconfig/MNProfileConnection.h"
#include "toolkit/PWDevice.h"

#include <optional>
#include <string>
#include <vector>

HTLockScreenDeviceInformationTextViewController::~HTLockScreenDeviceInformationTextViewController()
{
    if (observing_)
        FNNotificationCenter::defaultCenter()->removeObserver(this);
}

void HTLockScreenDeviceInformationTextViewController::loadView()
{
    auto text = HTLockScreenDeviceInformationTextView::withFrame(FNRect::make(0, 0, 0, 0));
    // Only words: touches go to what lies under the foot of the lock screen.
    text->setUserInteractionEnabled(false);
    setView(text);
    if (!observing_) {
        observing_ = true;
        std::weak_ptr<HTLockScreenDeviceInformationTextViewController> weak =
            std::static_pointer_cast<HTLockScreenDeviceInformationTextViewController>(shared_from_this());
        for (const auto& name : {MNProfileListChangedNotification, MNCloudConfigurationDidChangeNotification}) {
            FNNotificationCenter::defaultCenter()->addObserverForName(weak, name, nullptr, nullptr, [weak](const auto&) {
                if (auto controller = weak.lock())
                    controller->profileStateChangedNotification();
            });
        }
    }
    _updateText();
}

std::shared_ptr<HTLockScreenDeviceInformationTextView> HTLockScreenDeviceInformationTextViewController::deviceInformationTextView()
{
    return std::static_pointer_cast<HTLockScreenDeviceInformationTextView>(view());
}

void HTLockScreenDeviceInformationTextViewController::_updateText()
{
    auto text = std::dynamic_pointer_cast<HTLockScreenDeviceInformationTextView>(isViewLoaded() ? view() : nullptr);
    if (!text)
        return;
    auto connection = MNProfileConnection::sharedConnection();
    std::vector<std::string> lines;
    if (auto message = connection->deviceIfLostMessage())
        lines.push_back(*message);
    if (auto tag = connection->deviceAssetTag())
        lines.push_back(*tag);
    text->setDeviceInformationText(lines);
    std::optional<std::string> supervision;
    if (connection->isSupervised())
        supervision = FNBundle::mainBundle()->localizedStringForKeyValueTable(
            PWDevice::modelSpecificLocalizedStringKeyForKey("LOCK_SCREEN_SUPERVISION_NOTICE"), std::nullopt, "Hearth");
    text->setSupervisionText(supervision);
}

void HTLockScreenDeviceInformationTextViewController::profileStateChangedNotification()
{
    // The service may post from any thread.
    std::weak_ptr<HTLockScreenDeviceInformationTextViewController> weak =
        std::static_pointer_cast<HTLockScreenDeviceInformationTextViewController>(shared_from_this());
    FNQueue::main()->async([weak] {
        if (auto controller = weak.lock())
            controller->_updateText();
    });
}
