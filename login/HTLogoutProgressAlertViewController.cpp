/*
 * Runs the logout alert: it builds the progress view on first request, feeds it from a weakly held
 * data source and keeps its colours in step with the wallpaper. On internal installs it may also
 * create a table of blocking tasks, which joins the view hierarchy only on activation. The data
 * source should be set before the view is first requested, since that is when the table is decided
 * on. Later news from the source arrives through a refresh, which does nothing until the view
 * exists.
 */
#include "login/HTLogoutProgressAlertViewController.h"

#include "contacts/CTContactStore.h"
#include "core/HTDefaults.h"
#include "core/HTPlatformController.h"
#include "core/Hearth.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "login/HTLogoutDebugBlockingViewController.h"
#include "login/HTLogoutProgressAlertView.h"
#include "login/HTLogoutProgressDataSource.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "toolkit/PWColor.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "usermanagement/UZUser.h"
#include "wallpaper/HTWallpaperController.h"

namespace {

// The status bar's item of the current user's name.
constexpr int kHTLogoutPersonNameItem = 5;
// Who hides the name item while the alert shows.
const std::shared_ptr<FNObject>& logoutStatusBarRequestor()
{
    // One object for the whole process, so the call that enables the name item passes the same
    // requestor as the call that disabled it.
    static const auto requestor = std::make_shared<FNObject>();
    return requestor;
}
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
    // Setting the same source again asks it nothing; new data from it needs refreshData. Only a
    // weak reference is kept, so the caller has to keep the source alive.
    if (dataSource_.lock() == dataSource)
        return;
    dataSource_ = dataSource;
    _updateData();
}

void HTLogoutProgressAlertViewController::_updateData()
{
    // A source set before the view exists is not lost: alertDisplayViewWithSize calls this again
    // once the view is built.
    if (!progressView_)
        return;
    auto source = dataSource_.lock();
    // With the source gone the list is empty and the view returns to its general saving text,
    // while the debug table keeps the tasks it had.
    progressView_->setPendingApplications(source ? source->pendingApplicationsForLogoutProgressAlertViewController(*this)
                                                 : std::vector<std::shared_ptr<HTApplication>>{});
    if (debugTasksViewController_ && source)
        debugTasksViewController_->setDebugBlockingTasks(source->debugBlockingTasksForLogoutProgressAlertViewController(*this));
}

// Asked once, while the progress view is being built. A source set or a default changed after that
// neither adds nor removes the table.
bool HTLogoutProgressAlertViewController::_supportsDebugBlockingTasks() const
{
    if (HTDefaults::localDefaults()->multiUserDefaults()->disablesInternalDebugBlockingTasksUI())
        return false;
    if (!HTPlatformController::sharedInstance()->isInternalInstall())
        return false;
    auto source = dataSource_.lock();
    return source && source->providesDebugBlockingTasks();
}

void HTLogoutProgressAlertViewController::_layOutDebugTable(FNSize size)
{
    // Asking for the view only when it is loaded keeps a mere change of size from loading the
    // table early. A width of 1024 gives the table 512.
    if (debugTasksViewController_ && debugTasksViewController_->isViewLoaded())
        debugTasksViewController_->viewIfLoaded()->setFrame(FNRect::make(0, 0, size.width / 2, size.height));
}

void HTLogoutProgressAlertViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator)
{
    HTAlert::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    // Uses the size to come, as the progress view's bounds may still be the old ones.
    _layOutDebugTable(size);
}

void HTLogoutProgressAlertViewController::prepareForRestart()
{
    if (debugTasksViewController_ && debugTasksViewController_->isViewLoaded())
        debugTasksViewController_->viewIfLoaded()->setHidden(true);
    if (progressView_)
        progressView_->setProgressVisible(false);
}

std::shared_ptr<HTAlertView> HTLogoutProgressAlertViewController::alertDisplayViewWithSize(FNSize size)
{
    // Later calls only resize: the same view is returned with its origin, contact and colours
    // kept.
    if (progressView_) {
        const FNPoint origin = progressView_->frame().origin;
        progressView_->setFrame(FNRect::make(origin.x, origin.y, size.width, size.height));
        _layOutDebugTable(size);
        return progressView_;
    }
    progressView_ = HTLogoutProgressAlertView::withFrame(FNRect::make(0, 0, size.width, size.height));
    if (user_)
        progressView_->setUserContact(CTContactForUser(*user_));
    if (backgroundStyle_ == 2) {
        progressView_->setBackgroundColor(PWColor::clearColor());
        // The flag keeps the controller from being registered twice. Registration takes a shared
        // pointer to this object, so a shared pointer must already own it.
        if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists(); wallpaper && !observingWallpaper_) {
            wallpaper->addObserverForVariant(std::static_pointer_cast<HTLogoutProgressAlertViewController>(shared_from_this()), 0);
            observingWallpaper_ = true;
        }
    } else if (backgroundStyle_ == 1) {
        progressView_->setBackgroundColor(backgroundColor_);
    }
    // Has to come before _updateData, which hands the tasks to the table only if it exists by
    // then.
    if (_supportsDebugBlockingTasks())
        debugTasksViewController_ = std::make_shared<HTLogoutDebugBlockingViewController>();
    // Without the application object the view keeps the offsets it was constructed with.
    if (auto hearth = Hearth::sharedApplicationIfExists())
        progressView_->layoutForInterfaceOrientation(hearth->activeInterfaceOrientation());
    _updateData();
    _updateLegibility();
    return progressView_;
}

// Style 2 takes its colours from the wallpaper and style 1 uses black, readable on the white
// background colour. Null, also returned when no wallpaper controller exists, makes the view fall
// back to white text.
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
    // Groups the styles as the view does for its monogram: 0, 1 and missing settings go together.
    return style == 0 || style == 1 ? 1 : 0;
}

void HTLogoutProgressAlertViewController::activate()
{
    HTAlert::activate();
    if (debugTasksViewController_ && progressView_) {
        // The check lets the alert be activated again without adding the child a second time.
        if (!debugTasksViewController_->parentViewController())
            addChildViewController(debugTasksViewController_);
        progressView_->addSubview(debugTasksViewController_->view());
        // Must follow the call to view(), because the layout skips a table whose view isn't
        // loaded.
        _layOutDebugTable(progressView_->bounds().size);
    }
    HTMainStatusBarStateProvider::sharedInstance()->disableStatusBarItemRequestor(kHTLogoutPersonNameItem, logoutStatusBarRequestor());
    setWallpaperTunnelActive(true);
}

void HTLogoutProgressAlertViewController::deactivate()
{
    HTAlert::deactivate();
    HTMainStatusBarStateProvider::sharedInstance()->enableStatusBarItemRequestor(kHTLogoutPersonNameItem, logoutStatusBarRequestor());
}

void HTLogoutProgressAlertViewController::wallpaperLegibilitySettingsDidChangeForVariant(
    const std::shared_ptr<_PWLegibilitySettings>&, int variant)
{
    // The settings passed in are ignored and read afresh through legibilitySettings(), which also
    // takes the background style into account. Variant 0 is the one registered for and read there.
    if (variant == 0)
        _updateLegibility();
}
