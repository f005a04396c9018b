#pragma once

#include "alerts/HTAlertWindowViewController.h"
#include "core/HTWindow.h"

#include <map>
#include <memory>

class HTAlertView;

// What an alert window asks its manager when no alert answers its rotation questions.
class HTAlertWindowDelegate {
public:
    virtual ~HTAlertWindowDelegate() = default;
    virtual bool defaultShouldAutorotateForAlertWindow(const HTAlertWindow&) const = 0;
    virtual int defaultInterfaceOrientationForPresentationOfAlertWindow(const HTAlertWindow&) const = 0;
    virtual PWInterfaceOrientationMask defaultSupportedInterfaceOrientationsForAlertWindow(const HTAlertWindow&) const = 0;
};

// The secure window one alert manager shows its alerts in; it keeps the display view it shows for
// each alert, so a suspended alert comes back with the display it had.
class HTAlertWindow : public HTWindow, public HTAlertWindowViewControllerDelegate {
public:
    HTAlertWindow(std::shared_ptr<PWScreen> screen, std::shared_ptr<HTAlertWindowViewController> rootViewController,
                  std::string debugName, std::shared_ptr<SHScene> scene,
                  std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy = nullptr);
    ~HTAlertWindow() override;
    // Made and owned, its controller installed.
    static std::shared_ptr<HTAlertWindow> withScreenRootViewControllerDebugNameScene(
        std::shared_ptr<PWScreen> screen, std::shared_ptr<HTAlertWindowViewController> rootViewController,
        std::string debugName, std::shared_ptr<SHScene> scene);

    static double windowLevel();
    static bool ht_autorotates() { return true; }
    bool _isSecure() const override { return true; }

    const std::shared_ptr<HTAlertWindowViewController>& alertWindowController() const { return alertWindowController_; }
    void displayAlert(const std::shared_ptr<HTAlert>& alert);
    // Takes the alert out unless it is only suspended; answers whether it did.
    bool deactivateAlert(const std::shared_ptr<HTAlert>& alert);
    void addViewToBeObscuredByAlert(const std::shared_ptr<PWView>& view, const std::shared_ptr<HTAlert>& alert);
    bool hasActiveAlertsOrDisplays() const;
    std::size_t stackedDisplayCount() const { return alertWindowController_->stackedAlertCount(); }
    std::vector<std::shared_ptr<HTAlert>> stackedAlertsIncludingActiveAlert(bool includeActive) const
    {
        return alertWindowController_->stackedAlertsIncludingActiveAlert(includeActive);
    }
    void noteInterfaceOrientationChangingToAnimatedWithActivatingAlert(int orientation, bool animated,
                                                                       const std::shared_ptr<HTAlert>& alert);
    std::shared_ptr<PWView> displayForAlert(const std::shared_ptr<HTAlert>& alert) const;

    std::shared_ptr<HTAlertWindowDelegate> alertWindowDelegate() const { return alertWindowDelegate_.lock(); }
    void setAlertWindowDelegate(std::weak_ptr<HTAlertWindowDelegate> delegate) { alertWindowDelegate_ = std::move(delegate); }

    // HTAlertWindowViewControllerDelegate
    bool defaultShouldAutorotateForAlertWindowViewController(const HTAlertWindowViewController&) const override;
    int defaultInterfaceOrientationForPresentationOfAlertWindowViewController(const HTAlertWindowViewController&) const override;
    PWInterfaceOrientationMask defaultSupportedInterfaceOrientationsForAlertWindowViewController(
        const HTAlertWindowViewController&) const override;

private:
    const std::shared_ptr<HTAlertWindowViewController> alertWindowController_;
    std::map<std::shared_ptr<HTAlert>, std::shared_ptr<PWView>> alertToDisplayMap_;
    std::weak_ptr<HTAlertWindowDelegate> alertWindowDelegate_;
};
