#pragma once

#include "foundation/FNGeometry.h"
#include "toolkit/PWViewController.h"

#include <memory>
#include <string>
#include <vector>

// What an in-process widget asks of whoever shows it.
class _HTUIWidgetHost {
public:
    virtual ~_HTUIWidgetHost() = default;
    virtual void requestLaunchOfURL(const std::string& url) = 0;
    virtual void invalidatePreferredViewSize() = 0;
};

// The key of a widget bundle's information property list whose dictionary names the widget's
// view-controller classes (compiled into the shell, made by name; no code is loaded).
inline constexpr const char* HTUIWidgetViewControllersKey = "HTUIWidgetViewControllers";

// Base of the widgets that run inside the shell's own process: the view a widget bundle names,
// with the size it would like and the host it tells of changes.
class _HTUIWidgetViewController : public PWViewController {
public:
    const std::string& widgetIdentifier() const { return widgetIdentifier_; }
    void setWidgetIdentifier(const std::string& identifier) { widgetIdentifier_ = identifier; }
    std::shared_ptr<_HTUIWidgetHost> widgetHost() const { return widgetHost_.lock(); }
    void setWidgetHost(const std::shared_ptr<_HTUIWidgetHost>& host) { widgetHost_ = host; }
    virtual FNSize preferredViewSize() const { return preferredViewSize_; }
    // Tells the host, which asks for the new height.
    void setPreferredViewSize(FNSize size);

    // The identifiers of the widgets shown beside this one (an attribution credits them).
    virtual void setVisibleWidgetsIDs(const std::vector<std::string>&) {}

    virtual void hostWillPresent() {}
    virtual void hostDidPresent() {}
    virtual void hostWillDismiss() {}
    virtual void hostDidDismiss() {}

private:
    std::string widgetIdentifier_;
    FNSize preferredViewSize_{};
    std::weak_ptr<_HTUIWidgetHost> widgetHost_;
};

// The device paths of the widget bundles hosted in process: every bundle in the device's
// "/System/Library/HearthUIServices/Widgets".
std::vector<std::string> _HTUIWidgetBundlePaths();
