#include "login/HTLogoutProgressAlertViewController.h"

#include "contacts/CTContactStore.h"
#include "core/Hearth.h"
#include "login/HTLogoutProgressAlertView.h"
#include "login/HTLogoutProgressDataSource.h"
#include "statusbar/HTStatusBarStateAggregator.h"
#include "toolkit/PWColor.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "usermanagement/UZUser.h"
#include "wallpaper/HTWallpaperController.h"

namespace {

// The status bar's item of the current user's name.
constexpr int kHTLogoutPersonNameItem = 5;
// The lock-screen wallpaper seen through the alert.
constexpr std::int32_t kHTLogoutWallpaperBackgroundStyle = 4;

} // namespace

HTLogoutProgressAlertViewController::HTLogoutProgressAlertViewController(std::shared_ptr<UZUser> user)
    : backgroundColor_(PWColor::colorWithWhiteAlpha(1, 1)), user_(std::move(user))
{
    setBackgroundStyleWithAnimationFactory(kHTLogoutWallpaperBackgroundStyle, nullptr);
}

HTLogoutProgressAlertViewController::~HTLogoutProgressAlertViewController() = default;

void HTLogoutProgressAlertViewController::setDataSource(const std::shared_ptr<HTLogoutProgressDataSource>& dataSource)
{
    if (dataSource_.lock() == dataSource)
        return;
    dataSource_ = dataSource;
    _updateData();
}

void HTLogoutProgressAlertViewController::_updateData()
{
    if (!progressView_)
        return;
    auto source = dataSource_.lock();
    progressView_->setPendingApplications(source ? source->pendingApplicationsForLogoutProgressAlertViewController(*this)
                                                 : std::vector<std::shared_ptr<HTApplication>>{});
}

void HTLogoutProgressAlertViewController::prepareForRestart()
{
    if (progressView_)
        progressView_->setProgressVisible(false);
}

std::shared_ptr<HTAlertView> HTLogoutProgressAlertViewController::alertDisplayViewWithSize(FNSize size)
{
    if (progressView_) {
        const FNPoint origin = progressView_->frame().origin;
        progressView_->setFrame(FNRect::make(origin.x, origin.y, size.width, size.height));
        return progressView_;
    }
    progressView_ = HTLogoutProgressAlertView::withFrame(FNRect::make(0, 0, size.width, size.height));
    if (user_)
        progressView_->setUserContact(CTContactForUser(*user_));
    if (backgroundStyle_ == 2) {
        progressView_->setBackgroundColor(PWColor::clearColor());
        if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists(); wallpaper && !observingWallpaper_) {
            wallpaper->addObserverForVariant(std::static_pointer_cast<HTLogoutProgressAlertViewController>(shared_from_this()), 0);
            observingWallpaper_ = true;
        }
    } else if (backgroundStyle_ == 1) {
        progressView_->setBackgroundColor(backgroundColor_);
    }
    if (auto hearth = Hearth::sharedApplicationIfExists())
        progressView_->layoutForInterfaceOrientation(hearth->activeInterfaceOrientation());
    _updateData();
    _updateLegibility();
    return progressView_;
}

std::shared_ptr<_PWLegibilitySettings> HTLogoutProgressAlertViewController::legibilitySettings() const
{
    if (backgroundStyle_ == 2) {
        auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
        return wallpaper ? wallpaper->legibilitySettingsForVariant(0) : nullptr;
    }
    if (backgroundStyle_ == 1)
        return std::make_shared<_PWLegibilitySettings>(1, PWColor::blackColor(), PWColor::blackColor());
    return nullptr;
}

void HTLogoutProgressAlertViewController::_updateLegibility()
{
    if (progressView_)
        progressView_->setLegibilitySettings(legibilitySettings());
}

std::int64_t HTLogoutProgressAlertViewController::statusBarStyle() const
{
    auto settings = legibilitySettings();
    const long style = settings ? settings->style() : 0;
    return style == 0 || style == 1 ? 1 : 0;
}

void HTLogoutProgressAlertViewController::activate()
{
    HTAlert::activate();
    if (auto statusBar = HTStatusBarStateAggregator::sharedInstanceIfExists())
        statusBar->_setItemEnabled(kHTLogoutPersonNameItem, false);
    setWallpaperTunnelActive(true);
}

void HTLogoutProgressAlertViewController::deactivate()
{
    HTAlert::deactivate();
    if (auto statusBar = HTStatusBarStateAggregator::sharedInstanceIfExists())
        statusBar->_setItemEnabled(kHTLogoutPersonNameItem, true);
}

void HTLogoutProgressAlertViewController::wallpaperLegibilitySettingsDidChangeForVariant(
    const std::shared_ptr<_PWLegibilitySettings>&, int variant)
{
    if (variant == 0)
        _updateLegibility();
}
