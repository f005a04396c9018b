/*
 * Makes a widget's view controller from the class its bundle names and runs it as a child inside
 * the shell's own process. Loading fills widgetViewController_, and the view, layout, height and
 * presentation methods each test it, so a widget that could not be made leaves an empty view of
 * height 0. The load has to come before the view loads, since viewDidLoad is where the child's
 * view is added. It also needs the controller to be owned by a shared_ptr, because it calls
 * shared_from_this.
 */
#include "notificationcenter/_HTWidgetViewControllerInProcess.h"

#include "foundation/FNBundle.h"
#include "foundation/FNClassRegistry.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTFLog.h"
#include "toolkit/PWView.h"

_HTWidgetViewControllerInProcess::_HTWidgetViewControllerInProcess(std::string widgetIdentifier, std::optional<std::string> bundlePath)
    : HTWidgetViewController(std::move(widgetIdentifier), std::move(bundlePath))
{
}

void _HTWidgetViewControllerInProcess::_loadWidgetFromBundlePath(const std::optional<std::string>& bundlePath)
{
    // Once a widget is held, further calls do nothing; after a failed load another call tries
    // again.
    if (widgetViewController_ || !bundlePath)
        return;
    widgetViewController_ = _newWidgetViewControllerWithIdentifierBundlePath(widgetIdentifier(), *bundlePath);
    if (!widgetViewController_)
        return;
    addChildViewController(widgetViewController_);
    widgetViewController_->didMoveToParentViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));
}

std::shared_ptr<_HTUIWidgetViewController> _HTWidgetViewControllerInProcess::_newWidgetViewControllerWithIdentifierBundlePath(
    const std::string& identifier, const std::string& bundlePath)
{
    auto bundle = FNBundle::bundleWithPath(bundlePath);
    const FNValue info = bundle ? bundle->infoDictionary() : FNValue();
    if (!bundle || !info.isDictionary()) {
        HTFLog("Unable to load plugin bundle %@: %@", bundlePath, std::string("no readable bundle at the path"));
        return nullptr;
    }
    // Stays empty when the dictionary is absent or has no entries, and then no class is looked up.
    std::string className;
    if (const auto* classes = bundle->objectForInfoDictionaryKey(HTUIWidgetViewControllersKey).asDictionary(); classes && classes->size() > 0)
        className = std::prev(classes->end())->second.stringValue();
    const auto unloading = [&] {
        HTFLog("%s Unloading bundle %@ with identifier '%@' because no widget was created.",
               "-[_HTWidgetViewControllerInProcess _newWidgetViewControllerWithIdentifier:bundlePath:]", bundlePath, identifier);
    };
    auto made = className.empty() ? nullptr : FNClassRegistry::instantiate(className);
    // The cast gives null both for a class that was not made and for one of another type, so one
    // test covers the two.
    auto widget = std::dynamic_pointer_cast<_HTUIWidgetViewController>(made);
    if (!widget) {
        HTFLog("No class descending from '_HTUIWidgetViewController' found in %@", bundlePath);
        unloading();
        return nullptr;
    }
    // Identifier and host are set before the widget is returned, so it has both by the time it
    // becomes a child and its view loads.
    widget->setWidgetIdentifier(identifier);
    widget->setWidgetHost(std::dynamic_pointer_cast<_HTUIWidgetHost>(shared_from_this()));
    setAppBundleID(bundle->objectForInfoDictionaryKey("AppBundleID").stringValue());
    return widget;
}

void _HTWidgetViewControllerInProcess::viewDidLoad()
{
    HTWidgetViewController::viewDidLoad();
    if (!widgetViewController_)
        return;
    auto own = view();
    auto embedded = widgetViewController_->view();
    // Bounds, not frame: the child sits in this view's own coordinates, wherever this view is
    // placed.
    embedded->setFrame(own->bounds());
    own->addSubview(embedded);
}

void _HTWidgetViewControllerInProcess::viewDidLayoutSubviews()
{
    HTWidgetViewController::viewDidLayoutSubviews();
    // The embedded view follows this view's size.
    if (widgetViewController_ && widgetViewController_->isViewLoaded())
        widgetViewController_->viewIfLoaded()->setFrame(view()->bounds());
}

void _HTWidgetViewControllerInProcess::requestPreferredViewHeightWithHandler(const HeightHandler& handler)
{
    // The handler hears the height at once and the delegate hears the same value later on the main
    // queue. A null handler still tells the delegate, which is what invalidatePreferredViewSize
    // relies on.
    const float height = widgetViewController_ ? static_cast<float>(widgetViewController_->preferredViewSize().height) : 0.0f;
    if (handler)
        handler(height, std::nullopt);
    std::weak_ptr<HTWidgetViewController> weak = std::static_pointer_cast<HTWidgetViewController>(shared_from_this());
    FNQueue::main()->async([weak, height] {
        auto widget = weak.lock();
        auto delegate = widget ? widget->delegate() : nullptr;
        if (!delegate)
            return;
        if (auto after = delegate->widgetDidUpdatePreferredHeightCompletion(widget, height, nullptr))
            after();
    });
}

void _HTWidgetViewControllerInProcess::hostWillPresent()
{
    if (widgetViewController_)
        widgetViewController_->hostWillPresent();
}

void _HTWidgetViewControllerInProcess::hostDidPresent()
{
    if (widgetViewController_)
        widgetViewController_->hostDidPresent();
}

void _HTWidgetViewControllerInProcess::hostWillDismiss()
{
    if (widgetViewController_)
        widgetViewController_->hostWillDismiss();
}

void _HTWidgetViewControllerInProcess::hostDidDismiss()
{
    if (widgetViewController_)
        widgetViewController_->hostDidDismiss();
}
