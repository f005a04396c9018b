#pragma once

#include "alerts/HTAlert.h"
#include "wallpaper/HTWallpaperObserver.h"

#include <cstdint>
#include <memory>

class HTLogoutDebugBlockingViewController;
class HTLogoutProgressAlertView;
class HTLogoutProgressDataSource;
class PWColor;
class UZUser;

// The full-screen alert that covers the screen while a user logs out of a shared device: goodbye
// by name over the user's monogram and which applications are still saving documents, over the
// lock-screen wallpaper (style 2) or a solid colour (style 1).
class HTLogoutProgressAlertViewController : public HTAlert, public HTWallpaperObserver {
public:
    explicit HTLogoutProgressAlertViewController(std::shared_ptr<UZUser> user);
    ~HTLogoutProgressAlertViewController() override;

    std::shared_ptr<HTLogoutProgressDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<HTLogoutProgressDataSource>& dataSource);
    const std::shared_ptr<UZUser>& user() const { return user_; }
    std::uint64_t backgroundStyle() const { return backgroundStyle_; }
    const std::shared_ptr<HTLogoutProgressAlertView>& progressView() const { return progressView_; }
    // The table of blocking tasks over the left half, on internal installs whose data source
    // answers them (and whose multi-user defaults do not turn it off).
    const std::shared_ptr<HTLogoutDebugBlockingViewController>& debugTasksViewController() const { return debugTasksViewController_; }

    void refreshData() { _updateData(); }
    // The last change before the screen is frozen for the relaunch: the spinner row goes.
    void prepareForRestart();

    // HTAlert
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override;
    void activate() override;
    void deactivate() override;
    bool hasTranslucentBackground() const override { return backgroundStyle_ != 1; }
    std::int64_t statusBarStyle() const override;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings() const override;
    void viewWillTransitionToSizeWithTransitionCoordinator(
        FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator) override;

    // HTWallpaperObserver
    void wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<_PWLegibilitySettings>& settings,
                                                        int variant) override;

private:
    void _updateData();
    void _updateLegibility();
    bool _supportsDebugBlockingTasks() const;
    void _layOutDebugTable(FNSize size);

    std::uint64_t backgroundStyle_ = 2;
    std::shared_ptr<PWColor> backgroundColor_;
    std::shared_ptr<UZUser> user_;
    std::shared_ptr<HTLogoutProgressAlertView> progressView_;
    std::shared_ptr<HTLogoutDebugBlockingViewController> debugTasksViewController_;
    bool observingWallpaper_ = false;
    std::weak_ptr<HTLogoutProgressDataSource> dataSource_;
};
