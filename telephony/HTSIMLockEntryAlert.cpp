#include "telephony/HTSIMLockEntryAlert.h"

#include "applications/HTDeactivationSettings.h"
#include "toolkit/PWScreen.h"
#include "telephony/HTSIMLockManager.h"
#include "telephony/HTSIMLockPUKEntryAlertView.h"

std::int32_t HTSIMLockEntryAlert::status() const
{
    if (!statusTaken_) {
        if (auto manager = HTSIMLockManager::sharedInstanceIfExists()) {
            status_ = manager->status();
            statusTaken_ = true;
        }
    }
    return status_;
}

std::shared_ptr<HTSIMLockEntryAlertView> HTSIMLockEntryAlert::lockEntryView() const
{
    return std::dynamic_pointer_cast<HTSIMLockEntryAlertView>(display());
}

std::shared_ptr<HTAlertView> HTSIMLockEntryAlert::alertDisplayViewWithSize(FNSize size)
{
    const FNRect frame{{0, 0}, size};
    std::shared_ptr<HTSIMLockEntryAlertView> view;
    if (status() == HTSIMStatusPUKLocked)
        view = HTSIMLockEntryAlertView::initWithFrameLanguageCode<HTSIMLockPUKEntryAlertView>(frame, std::nullopt);
    else
        view = HTSIMLockEntryAlertView::initWithFrameLanguageCode(frame, std::nullopt);
    view->setFrame(frame);
    return view;
}

void HTSIMLockEntryAlert::deactivate()
{
    const bool eventOnly = boolForDeactivationSetting(HTDeactivationSettingAlertEventOnly);
    auto self = shared_from_this();
    HTAlert::deactivate();
    if (eventOnly)
        return;
    if (auto manager = HTSIMLockManager::sharedInstanceIfExists())
        manager->lockEntryAlertDismissed(this);
}

bool HTSIMLockEntryAlert::_forcesPortraitOrientation() const
{
    // Every device but the tablet (idiom 1) keeps the entry upright.
    auto screen = PWScreen::mainScreen();
    return !(screen && screen->_userInterfaceIdiom() == 1);
}

bool HTSIMLockEntryAlert::shouldAutorotate() const
{
    return _forcesPortraitOrientation() ? false : HTAlert::shouldAutorotate();
}

int HTSIMLockEntryAlert::preferredInterfaceOrientationForPresentation() const
{
    return _forcesPortraitOrientation() ? 1 : HTAlert::preferredInterfaceOrientationForPresentation();
}

PWInterfaceOrientationMask HTSIMLockEntryAlert::supportedInterfaceOrientations() const
{
    return _forcesPortraitOrientation() ? PWInterfaceOrientationMask(2) : HTAlert::supportedInterfaceOrientations();
}

void HTSIMLockEntryAlert::setVisibleAnimatedCompletion(bool visible, bool animated, std::function<void(bool finished)> completion)
{
    if (auto view = lockEntryView()) {
        view->setPasscodeViewsToVisibleAnimatedCompletion(visible, animated, std::move(completion));
        return;
    }
    if (completion)
        completion(true);
}
