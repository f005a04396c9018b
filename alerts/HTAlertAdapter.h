#pragma once

#include "alerts/HTAlert.h"
#include "alerts/HTAlertView.h"

#include <memory>

class PWWindow;

// What a hosted view controller hears when its alert window's content frame changes.
class HTAlertAdapterHostedContent {
public:
    virtual ~HTAlertAdapterHostedContent() = default;
    virtual void windowWillAnimateFromContentFrameToContentFrame(const std::shared_ptr<PWWindow>& window,
                                                                 const FNRect& from, const FNRect& to) = 0;
};

// A full-screen alert that shows any view controller: the controller becomes its child, fills
// its view, and answers its rotation questions. Its display is always an HTAlertViewAdapter.
// Main thread.
class HTAlertAdapter : public HTAlert {
public:
    explicit HTAlertAdapter(std::shared_ptr<PWViewController> viewController);

    std::shared_ptr<PWViewController> effectiveViewController() override { return viewController_; }
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override;
    void setDisplay(const std::shared_ptr<HTAlertView>& display) override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return true; }
    bool shouldAutorotate() const override { return viewController_->shouldAutorotate(); }
    PWInterfaceOrientationMask supportedInterfaceOrientations() const override
    {
        return viewController_->supportedInterfaceOrientations();
    }
    // Passes a content-frame change of the alert window on to the hosted view controller.
    void alertWindowResizedFromContentFrameToContentFrame(const std::shared_ptr<PWWindow>& window, const FNRect& from,
                                                          const FNRect& to);

    // PWViewController: the view is clear and holds the hosted controller's view.
    void loadView() override;

private:
    const std::shared_ptr<PWViewController> viewController_;
};

// The display view of an adapter alert: it passes its window's content-frame changes to the
// alert, which passes them to the hosted view controller.
class HTAlertViewAdapter : public HTAlertView {
public:
    explicit HTAlertViewAdapter(const FNRect& frame) : HTAlertView(frame) {}

    void setAlert(const std::shared_ptr<HTAlert>& alert) override;
    void alertWindowViewControllerResizedFromContentFrameToContentFrame(const FNRect& from, const FNRect& to) override;
};
