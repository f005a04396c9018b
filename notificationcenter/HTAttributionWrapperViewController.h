#pragma once

#include "hearthuiservices/_HTUIWidgetViewController.h"
#include "toolkit/PWViewController.h"

#include <memory>
#include <string>
#include <vector>

class FNBundle;
class HTWidgetViewControllerDelegate;

// The Today footer's attribution area: the view of the widget that the system's attribution
// plug-in names, at the size that widget asks for. Without the plug-in (or a widget class in it)
// the area is empty and takes no room.
class HTAttributionWrapperViewController : public PWViewController, public _HTUIWidgetHost {
public:
    // Where the plug-in lies under the system's library directory.
    static constexpr const char* kPluginDirectory = "/System/Library/GlanceletPlugins";
    static constexpr const char* kPluginBundleName = "AttributionGlancelet.bundle";

    static std::shared_ptr<HTAttributionWrapperViewController> make();

    // The plug-in's bundle, none when it is not there.
    static std::shared_ptr<FNBundle> _loadAttributionAppBundle();
    // The last widget class the plug-in names, made anew; none (with a log line) when there is no
    // bundle or it names no widget class.
    static std::shared_ptr<_HTUIWidgetViewController> _newAttributionViewController();

    const std::shared_ptr<_HTUIWidgetViewController>& attributionViewController() const { return attributionViewController_; }
    std::shared_ptr<HTWidgetViewControllerDelegate> widgetDelegate() const { return widgetDelegate_.lock(); }
    void setWidgetDelegate(const std::shared_ptr<HTWidgetViewControllerDelegate>& delegate) { widgetDelegate_ = delegate; }
    // The Today page's enabled items, for the widget to credit.
    void setVisibleWidgetsIDs(const std::vector<std::string>& identifiers);

    // PWViewController
    void viewDidLoad() override;
    // _HTUIWidgetHost: a launch goes to the widget delegate; the size follows the widget's.
    void requestLaunchOfURL(const std::string& url) override;
    void invalidatePreferredViewSize() override;

private:
    HTAttributionWrapperViewController() = default;

    std::shared_ptr<_HTUIWidgetViewController> attributionViewController_;
    std::weak_ptr<HTWidgetViewControllerDelegate> widgetDelegate_;
};
