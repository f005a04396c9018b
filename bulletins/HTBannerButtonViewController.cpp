/*
 * Builds one button per title, hands the buttons to the row view and turns a press back into the
 * index of its title. The controller keeps its own list in title order, while the view may reverse
 * its copy for the layout direction. Presses are looked up in the controller's list, so the index
 * fits the titles either way.
 */
#include "bulletins/HTBannerButtonViewController.h"

#include "bulletins/HTBannerButtonView.h"
#include "core/HTCommon.h"
#include "notificationcenter/HTNotificationControlColorSettings.h"
#include "notificationcenter/HTNotificationVibrantButton.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWControl.h"
#include "toolkit/PWScreen.h"

#include <algorithm>

void HTBannerButtonViewController::loadView() { setView(std::make_shared<HTBannerButtonView>()); }

// The cast is unchecked and relies on loadView having set the view.
HTBannerButtonView* HTBannerButtonViewController::buttonView() { return static_cast<HTBannerButtonView*>(view().get()); }

std::shared_ptr<HTNotificationVibrantButton> HTBannerButtonViewController::_buttonForActionTitle(const std::string& title)
{
    auto button = HTNotificationVibrantButton::withColorSettings(
        HTNotificationControlColorSettings::actionButtonSettingsWithGraphicsQuality(HTGraphicsQuality()));
    button->setTitleForState(title, PWControlStateNormal);
    // The controller owns the button, so a strong capture in the button's handler would close an
    // ownership cycle.
    std::weak_ptr<HTBannerButtonViewController> weakSelf =
        std::static_pointer_cast<HTBannerButtonViewController>(shared_from_this());
    button->addTargetActionForControlEvents(
        shared_from_this(),
        [weakSelf](const std::shared_ptr<PWControl>& sender) {
            if (auto strong = weakSelf.lock())
                strong->_buttonPressed(sender);
        },
        PWControlEventTouchUpInside);
    button->sizeToFit();
    return button;
}

void HTBannerButtonViewController::setButtonTitles(const std::vector<std::string>& titles)
{
    std::vector<std::shared_ptr<HTNotificationVibrantButton>> buttons;
    for (const auto& title : titles)
        buttons.push_back(_buttonForActionTitle(title));
    buttons_ = buttons;
    buttonView()->setButtons(std::move(buttons));
}

void HTBannerButtonViewController::_buttonPressed(const std::shared_ptr<PWControl>& sender)
{
    auto delegate = delegate_.lock();
    // A sender that is no longer in the current row is not found, and its press is dropped.
    const auto found = std::find(buttons_.begin(), buttons_.end(), sender);
    if (!delegate || found == buttons_.end())
        return;
    delegate->buttonViewControllerDidSelectButtonAtIndex(*this, static_cast<std::size_t>(found - buttons_.begin()));
}

FNSize HTBannerButtonViewController::preferredContentSize()
{
    // With no main screen the width is zero, but the height still comes from the buttons.
    auto screen = PWScreen::mainScreen();
    return buttonView()->sizeThatFits(screen ? screen->bounds().size : FNSize{});
}
