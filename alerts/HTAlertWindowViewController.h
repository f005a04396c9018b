#pragma once

#include "toolkit/PWViewController.h"

#include <functional>
#include <memory>
#include <vector>

class HTAlert;
class HTAlertWindow;
class HTAlertWindowViewController;
class PWScreen;

// What the alert window view controller asks when no alert answers its rotation questions.
class HTAlertWindowViewControllerDelegate {
public:
    virtual ~HTAlertWindowViewControllerDelegate() = default;
    virtual bool defaultShouldAutorotateForAlertWindowViewController(const HTAlertWindowViewController&) const = 0;
    virtual int defaultInterfaceOrientationForPresentationOfAlertWindowViewController(const HTAlertWindowViewController&) const = 0;
    virtual PWInterfaceOrientationMask defaultSupportedInterfaceOrientationsForAlertWindowViewController(
        const HTAlertWindowViewController&) const = 0;
};

// The root of an alert window: makes the alerts its children, lays a new alert over the current
// one or replaces its view, and drives their appearance by hand.
class HTAlertWindowViewController : public PWViewController {
public:
    explicit HTAlertWindowViewController(std::shared_ptr<PWScreen> screen);

    const std::shared_ptr<PWScreen>& screen() const { return screen_; }
    void loadView() override;
    void addAlertController(const std::shared_ptr<HTAlert>& alert);
    void removeAlertController(const std::shared_ptr<HTAlert>& alert);
    virtual void performEndAppearanceToControllerWithTransitionBlock(const std::shared_ptr<HTAlert>& alert,
                                                                     const std::function<void()>& block);
    void addViewToBeObscuredByAlert(const std::shared_ptr<PWView>& view, const std::shared_ptr<HTAlert>& alert);
    std::size_t stackedAlertCount() const;
    std::vector<std::shared_ptr<HTAlert>> stackedAlertsIncludingActiveAlert(bool includeActive) const;
    std::shared_ptr<PWView> stackedViewForAlert(const std::shared_ptr<HTAlert>& alert) const;
    virtual bool alertWindowCanAnimateInAlert(const HTAlertWindow& window, const HTAlert& alert) const;
    virtual void noteAlertWindowDidDisplayAlert(HTAlertWindow& window, const std::shared_ptr<HTAlert>& alert);
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    bool shouldAutorotate() const override;
    PWInterfaceOrientationMask supportedInterfaceOrientations() const override;
    // A turn of the window fits every shown alert to the turned bounds and lays its display out
    // for the new orientation.
    void viewWillTransitionToSizeWithTransitionCoordinator(
        FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator) override;
    int preferredInterfaceOrientationForPresentation() const override;

    const std::shared_ptr<HTAlert>& activeAlert() const { return activeAlert_; }
    std::shared_ptr<HTAlertWindowViewControllerDelegate> alertWindowViewControllerDelegate() const { return delegate_.lock(); }
    void setAlertWindowViewControllerDelegate(std::weak_ptr<HTAlertWindowViewControllerDelegate> delegate)
    {
        delegate_ = std::move(delegate);
    }

private:
    bool isChild(const std::shared_ptr<HTAlert>& alert) const;
    void adopt(const std::shared_ptr<HTAlert>& alert);

    const std::shared_ptr<PWScreen> screen_;
    std::shared_ptr<HTAlert> activeAlert_;
    std::vector<std::shared_ptr<HTAlert>> childAlerts_;
    std::weak_ptr<HTAlertWindowViewControllerDelegate> delegate_;
};
