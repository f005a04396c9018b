/*
 * Hosts the attribution widget of a plug-in bundle inside a wrapper view of the same size. The
 * factory creates the widget and makes the wrapper its host and parent; loading the view then
 * places it. Launch requests pass from the widget through the wrapper to a weakly held delegate.
 * Without a widget the same calls work on an empty area.
 */
#include "notificationcenter/HTAttributionWrapperViewController.h"

#include "foundation/FNBundle.h"
#include "foundation/FNClassRegistry.h"
#include "hearthfoundation/HTFLog.h"
#include "notificationcenter/HTWidgetViewController.h"
#include "toolkit/PWView.h"

// The widget is attached after construction because setWidgetHost needs a shared pointer to the
// wrapper. A missing widget still gives a usable wrapper.
std::shared_ptr<HTAttributionWrapperViewController> HTAttributionWrapperViewController::make()
{
    auto wrapper = std::shared_ptr<HTAttributionWrapperViewController>(new HTAttributionWrapperViewController());
    wrapper->attributionViewController_ = _newAttributionViewController();
    if (auto& widget = wrapper->attributionViewController_) {
        widget->setWidgetHost(wrapper);
        wrapper->addChildViewController(widget);
    }
    return wrapper;
}

std::shared_ptr<FNBundle> HTAttributionWrapperViewController::_loadAttributionAppBundle()
{
    return FNBundle::bundleWithPath(std::string(kPluginDirectory) + "/" + kPluginBundleName);
}

// A missing bundle returns quietly, while an empty information dictionary or an unusable class is
// logged. In each case the result is null.
std::shared_ptr<_HTUIWidgetViewController> HTAttributionWrapperViewController::_newAttributionViewController()
{
    auto bundle = _loadAttributionAppBundle();
    if (!bundle)
        return nullptr;
    const std::string path = std::string(kPluginDirectory) + "/" + kPluginBundleName;
    if (!bundle->infoDictionary().isDictionary() || bundle->infoDictionary().asDictionary()->empty()) {
        HTFLog("Unable to load plugin bundle %@: %@", path, std::string("no readable information property list"));
        return nullptr;
    }
    std::string className;
    // Takes the last entry in the dictionary's own order; the entry's value, not its key, is the
    // class name.
    if (const auto* classes = bundle->objectForInfoDictionaryKey(HTUIWidgetViewControllersKey).asDictionary(); classes && !classes->empty())
        className = std::prev(classes->end())->second.stringValue();
    auto widget = className.empty() ? nullptr : FNInstantiateClassNamed<_HTUIWidgetViewController>(className);
    if (!widget) {
        HTFLog("No class descending from '_HTUIWidgetViewController' found in %@", path);
        HTFLog("%s Unloading bundle %@ because no widget was created.", "+[HTAttributionWrapperViewController _newAttributionViewController]",
               path);
    }
    return widget;
}

void HTAttributionWrapperViewController::viewDidLoad()
{
    PWViewController::viewDidLoad();
    FNSize size{};
    if (attributionViewController_) {
        // The widget is told it is presented before its preferred size is read. Its view then sits
        // at the origin, and the wrapper takes the same bounds.
        attributionViewController_->hostDidPresent();
        size = attributionViewController_->preferredViewSize();
        auto widgetView = attributionViewController_->view();
        widgetView->setFrame(FNRect::make(0, 0, size.width, size.height));
        view()->setFrame(widgetView->bounds());
        view()->addSubview(widgetView);
        attributionViewController_->didMoveToParentViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));
    } else {
        view()->setFrame(FNRect{});
    }
    invalidatePreferredViewSize();
}

void HTAttributionWrapperViewController::setVisibleWidgetsIDs(const std::vector<std::string>& identifiers)
{
    if (attributionViewController_)
        attributionViewController_->setVisibleWidgetsIDs(identifiers);
}

// The delegate is passed a null widget, and without a delegate the request is dropped.
void HTAttributionWrapperViewController::requestLaunchOfURL(const std::string& url)
{
    if (auto delegate = widgetDelegate())
        delegate->widgetRequestsLaunchOfURL(nullptr, url);
}

// Reads the size anew on each call, from viewDidLoad or from the widget as its host. It changes
// the preferred content size only, not the frames.
void HTAttributionWrapperViewController::invalidatePreferredViewSize()
{
    setPreferredContentSize(attributionViewController_ ? attributionViewController_->preferredViewSize() : FNSize{});
}
