#pragma once

#include "hearthuiservices/_HTUIWidgetViewController.h"
#include "notificationcenter/HTWidgetViewController.h"

#include <memory>
#include <optional>
#include <string>

// A widget that runs inside the shell: the view controller its bundle names (the last class of
// the bundle's view-controller dictionary, compiled into the shell and made by name), embedded as
// a child. A bundle that names no usable class leaves it empty, showing nothing, 0 high.
class _HTWidgetViewControllerInProcess : public HTWidgetViewController, public _HTUIWidgetHost {
public:
    _HTWidgetViewControllerInProcess(std::string widgetIdentifier, std::optional<std::string> bundlePath);
    // Embeds the bundle's widget once the controller is owned.
    void _loadWidgetFromBundlePath(const std::optional<std::string>& bundlePath);

    const std::shared_ptr<_HTUIWidgetViewController>& widgetViewController() const { return widgetViewController_; }

    // HTWidgetViewController
    void requestPreferredViewHeightWithHandler(const HeightHandler& handler) override;
    void updateContentWidth(float) override {}
    void hostWillPresent() override;
    void hostDidPresent() override;
    void hostWillDismiss() override;
    void hostDidDismiss() override;
    // PWViewController
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // _HTUIWidgetHost
    void requestLaunchOfURL(const std::string& url) override { _requestLaunchOfURL(url); }
    void invalidatePreferredViewSize() override { requestPreferredViewHeightWithHandler(nullptr); }

private:
    std::shared_ptr<_HTUIWidgetViewController> _newWidgetViewControllerWithIdentifierBundlePath(const std::string& identifier,
                                                                                               const std::string& bundlePath);

    std::shared_ptr<_HTUIWidgetViewController> widgetViewController_;
};
