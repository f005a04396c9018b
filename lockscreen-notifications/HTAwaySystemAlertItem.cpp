#include "lockscreen-notifications/HTAwaySystemAlertItem.h"

#include "foundation/FNBundle.h"
#include "hearthui/HTAlertItem.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"

std::shared_ptr<HTAwaySystemAlertItem> HTAwaySystemAlertItem::withSystemAlert(const std::shared_ptr<HTAlertItem>& alert)
{
    auto made = std::make_shared<HTAwaySystemAlertItem>();
    made->setCurrentAlert(alert);
    return made;
}

void HTAwaySystemAlertItem::setCurrentAlert(const std::shared_ptr<HTAlertItem>& alert)
{
    if (!alert || alert == currentAlert_)
        return;
    auto manager = HTLockScreenManager::sharedInstance();
    auto lockScreen = manager->lockScreenViewControllerIfExists();
    const bool locked = manager->isUILocked() || (lockScreen && lockScreen->isMakingEmergencyCall());
    const auto sheet = alert->prepareNewAlertSheetWithLockedStateRequirePasscodeForActions(
        locked, HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked());
    title_ = sheet ? sheet->title() : std::string();
    message_ = sheet ? sheet->message() : std::string();
    currentAlert_ = alert;
    if (sheet && sheet->defaultButtonIndex() >= 0 && alert->displayActionButtonOnLockScreen()) {
        setButtonLabel(sheet->buttonTitleAtIndex(sheet->defaultButtonIndex()));
        displayedButtonIndex_ = sheet->defaultButtonIndex();
    } else {
        setButtonLabel(std::nullopt);
        displayedButtonIndex_ = -1;
    }
    appImage_ = alert->iconImage();
}

std::shared_ptr<PWImage> HTAwaySystemAlertItem::iconImage() const
{
    if (appImage_)
        return appImage_;
    static const std::shared_ptr<PWImage> shared = [] {
        auto image = PWImage::imageNamedInBundle("BulletinListSystemIcon", FNBundle::mainBundle());
        return image ? image->_flatImageWithColor(PWColor::colorWithWhiteAlpha(1, 1)) : nullptr;
    }();
    return shared;
}

void HTAwaySystemAlertItem::buttonPressed()
{
    if (displayedButtonIndex_ < 0 || !currentAlert_)
        return;
    const auto sheet = currentAlert_->alertSheet();
    if (!sheet)
        return;
    if (const auto delegate = sheet->delegate())
        delegate->alertViewClickedButtonAtIndex(sheet, displayedButtonIndex_);
}
