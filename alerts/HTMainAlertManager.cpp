#include "alerts/HTMainAlertManager.h"

#include "assistant/HTAssistantController.h"
#include "assistant/HTAssistantWindow.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "core/HTWindowSelfHostWrapper.h"
#include "core/Hearth.h"
#include "device/HTDisableActiveInterfaceOrientationChangeAssertion.h"
#include "foundation/FNNotificationCenter.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"

#include <algorithm>

namespace {

constexpr const char* kNotificationCenterRequester = "HideNCForHTAlert";
constexpr const char* kControlCenterRequester = "HideCCForHTAlert";
constexpr const char* kAssistantRequester = "HideVesperForHTAlert";
constexpr const char* kOrientationLockReason = "HTAlertManager";
constexpr int kAlertLayoutLayer = 2;

void giveTouchesBack(const std::shared_ptr<HTWindowSelfHostWrapper>& wrapper)
{
    wrapper->stopHosting();
    if (wrapper->window())
        wrapper->window()->setUserInteractionEnabled(true);
}

} // namespace

HTMainAlertManager::HTMainAlertManager(std::shared_ptr<PWScreen> screen, const std::shared_ptr<HTAlertManagerDelegate>& delegate)
    : HTAlertManager(std::move(screen), delegate)
{
}

HTMainAlertManager::~HTMainAlertManager()
{
    if (orientationLockAssertion_)
        orientationLockAssertion_->invalidate();
}

void HTMainAlertManager::observeAccessories()
{
    if (!observations_.empty())
        return;
    std::weak_ptr<HTMainAlertManager> weakSelf = std::static_pointer_cast<HTMainAlertManager>(shared_from_this());
    auto centre = FNNotificationCenter::defaultCenter();
    for (const auto& [name, requester] : {std::pair{HTNotificationCenterControllerDidDismissNotification, kNotificationCenterRequester},
                                          std::pair{HTControlCenterControllerDidDismissNotification, kControlCenterRequester}}) {
        observations_.push_back(centre->addObserverForName(name, nullptr, nullptr, [weakSelf, requester = std::string(requester)](const auto&) {
            if (auto self = weakSelf.lock())
                self->_removeHostedAccessoryViewsForRequester(requester);
        }));
    }
    // The assistant's visibility also changes between its screens: let go only once it is on none.
    observations_.push_back(centre->addObserverForName(HTAssistantVisibilityDidChangeNotification, nullptr, nullptr, [weakSelf](const auto&) {
        if (auto self = weakSelf.lock(); self && !HTAssistantController::isAssistantVisible())
            self->_removeHostedAccessoryViewsForRequester(kAssistantRequester);
    }));
}

std::vector<std::shared_ptr<PWView>> HTMainAlertManager::hostedAccessoryViewsForAlert(const std::shared_ptr<HTAlert>& alert) const
{
    std::vector<std::shared_ptr<PWView>> views;
    if (auto found = alertToAccessoryWrappersMap_.find(alert); found != alertToAccessoryWrappersMap_.end())
        for (const auto& wrapper : found->second)
            views.push_back(wrapper->contextHostView());
    return views;
}

void HTMainAlertManager::hideHostedAccessoryViewsForAlert(const std::shared_ptr<HTAlert>& alert)
{
    for (const auto& view : hostedAccessoryViewsForAlert(alert))
        view->setAlpha(0);
}

void HTMainAlertManager::_noteWillDisplayAlert(const std::shared_ptr<HTAlert>& alert)
{
    HTAlertManager::_noteWillDisplayAlert(alert);
    observeAccessories();
    if (!alert->boolForActivationSetting(HTActivationSettingFromDeactivatingAlert))
        _hostAccessoryWindowsForActivatingAlert(alert);
    if (_needsPortraitOrientationLockForAlert(*alert) && !orientationLockAssertion_)
        _enablePortraitOrientationLock();
    PWView::animateWithDurationAnimations(0.3, [] { HTAppStatusBarManager::sharedInstance()->addActiveLayoutLayer(kAlertLayoutLayer); });
}

void HTMainAlertManager::_hostAccessoryWindowsForActivatingAlert(const std::shared_ptr<HTAlert>& alert)
{
    auto window = alertWindow();
    if (!window)
        return;
    std::vector<std::shared_ptr<HTWindowSelfHostWrapper>> wrappers;
    auto addWrapper = [&](const std::shared_ptr<PWWindow>& accessory, const char* requester) {
        if (accessory)
            // The centres and the assistant draw into no scene pixels of their own: their layers are shown.
            if (auto wrapper = HTWindowSelfHostWrapperShowingWindowLayers(accessory, window, requester);
                wrapper && wrapper->contextHostView())
                wrappers.push_back(wrapper);
    };
    if (auto centre = HTNotificationCenterController::sharedInstanceIfExists(); centre && centre->isVisible())
        addWrapper(centre->window(), kNotificationCenterRequester);
    if (auto centre = HTControlCenterController::sharedInstanceIfExists(); centre && centre->isVisible())
        addWrapper(centre->_controlCenterWindow(), kControlCenterRequester);
    if (auto assistant = HTAssistantController::sharedInstanceIfExists(); assistant && assistant->isPluginVisible())
        addWrapper(assistant->window(), kAssistantRequester);
    if (wrappers.empty())
        return;
    for (const auto& wrapper : wrappers) {
        window->addViewToBeObscuredByAlert(wrapper->contextHostView(), alert);
        wrapper->window()->setUserInteractionEnabled(false);
        // Shown under the alert, the window no longer covers it from its own level.
        wrapper->leaveOwnPlaceWhileHosted();
    }
    alertToAccessoryWrappersMap_[alert] = std::move(wrappers);
}

void HTMainAlertManager::_noteFinishedWithAlertAtIndex(const std::shared_ptr<HTAlert>& alert, std::optional<std::size_t> index)
{
    HTAlertManager::_noteFinishedWithAlertAtIndex(alert, index);
    if ((index && *index == 0) || _alertCount() == 0) {
        _stopHostingAccessoryWindowsForDeactivatingAlert(alert);
        return;
    }
    if (!index || *index == 0 || *index - 1 >= _alertCount())
        return;
    auto found = alertToAccessoryWrappersMap_.find(alert);
    if (found == alertToAccessoryWrappersMap_.end())
        return;
    auto wrappers = std::move(found->second);
    alertToAccessoryWrappersMap_.erase(found);
    auto& above = alertToAccessoryWrappersMap_[_alertAtIndex(*index - 1)];
    above.insert(above.end(), wrappers.begin(), wrappers.end());
}

void HTMainAlertManager::_stopHostingAccessoryWindowsForDeactivatingAlert(const std::shared_ptr<HTAlert>& alert)
{
    auto found = alertToAccessoryWrappersMap_.find(alert);
    if (found == alertToAccessoryWrappersMap_.end())
        return;
    for (const auto& wrapper : found->second)
        giveTouchesBack(wrapper);
    alertToAccessoryWrappersMap_.erase(found);
}

void HTMainAlertManager::_removeHostedAccessoryViewsForRequester(const std::string& requester)
{
    for (auto& [alert, wrappers] : alertToAccessoryWrappersMap_) {
        auto found = std::find_if(wrappers.begin(), wrappers.end(),
                                  [&](const auto& wrapper) { return wrapper->contextHostRequester() == requester; });
        if (found == wrappers.end())
            continue;
        giveTouchesBack(*found);
        if ((*found)->contextHostView())
            (*found)->contextHostView()->removeFromSuperview();
        wrappers.erase(found);
    }
}

bool HTMainAlertManager::_needsPortraitOrientationLockForAlert(const HTAlert& alert)
{
    return alert.supportedInterfaceOrientations() == PWInterfaceOrientationMaskPortrait;
}

void HTMainAlertManager::_enablePortraitOrientationLock()
{
    if (auto hearth = Hearth::sharedApplicationIfExists())
        hearth->noteInterfaceOrientationChangedForce(1, true);
    if (auto ui = HTUIController::sharedInstanceIfExists())
        ui->forceIconInterfaceOrientationDuration(1, 0);
    if (orientationLockAssertion_)
        orientationLockAssertion_->invalidate();
    orientationLockAssertion_ = HTDisableActiveInterfaceOrientationChangeAssertion::withReason(kOrientationLockReason);
}

void HTMainAlertManager::_disablePortraitOrientationLock()
{
    if (auto assertion = std::exchange(orientationLockAssertion_, nullptr))
        assertion->invalidate();
    if (auto hearth = Hearth::sharedApplicationIfExists())
        hearth->updateNativeOrientation();
}

void HTMainAlertManager::disablePortraitOrientationLockIfPossibleForAlert(const std::shared_ptr<HTAlert>& alert)
{
    if (!orientationLockAssertion_)
        return;
    for (const auto& other : stackedAlertsIncludingActiveAlert(true))
        if (other != alert && _needsPortraitOrientationLockForAlert(*other))
            return;
    _disablePortraitOrientationLock();
}

bool HTMainAlertManager::deactivate(const std::shared_ptr<HTAlert>& alert)
{
    if (!HTAlertManager::deactivate(alert))
        return false;
    disablePortraitOrientationLockIfPossibleForAlert(alert);
    if (_alertCount() == 0)
        HTAppStatusBarManager::sharedInstance()->removeActiveLayoutLayer(kAlertLayoutLayer);
    return true;
}

void HTMainAlertManager::_noteAlertWillDismiss(HTAlert& alert)
{
    if (_alertCount() == 1 && _alertAtIndex(0).get() == &alert)
        PWView::animateWithDurationAnimations(0.3, [] { HTAppStatusBarManager::sharedInstance()->removeActiveLayoutLayer(kAlertLayoutLayer); });
}
