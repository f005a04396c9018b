/*
 * Picks the controller that hosts a widget and gives both kinds a base whose operations finish at
 * once without doing work. The factory matches the bundle path against the in-process list and
 * returns one of two subclasses. View controllers are made by name through the class registry, and
 * a failure reaches the handler as an error in HTWidgetErrorDomain. Two free functions find an
 * extension's bundle and display name without needing a controller.
 */
#include "notificationcenter/HTWidgetViewController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applicationregistry/ARPluginHubProxy.h"
#include "foundation/FNBundle.h"
#include "foundation/FNExtension.h"
#include "foundation/FNLog.h"

#include "foundation/FNClassRegistry.h"
#include "foundation/FNFormat.h"
#include "notificationcenter/_HTWidgetViewControllerInProcess.h"
#include "notificationcenter/_HTWidgetViewControllerOutOfProcess.h"

#include <algorithm>

namespace {

FNError widgetError(int code, std::string description)
{
    return FNError{HTWidgetErrorDomain, code, std::move(description)};
}

} // namespace

// Takes an int because the controller stores its state as one, so values outside the enum can
// arrive: 3 gives the inserting-view name, 6 or -1 gives "[Unknown]". A state added to the enum
// needs its own case here.
std::string HTStringFromWidgetRequestState(int state)
{
    switch (state) {
    case HTWidgetRequestStateNone:
        return "HTWidgetRequestStateNone";
    case HTWidgetRequestStateConnecting:
        return "HTWidgetRequestStateConnecting";
    case HTWidgetRequestStateDisconnecting:
        return "HTWidgetRequestStateDisconnecting";
    case HTWidgetRequestStateInsertingView:
        return "HTWidgetRequestStateInsertingView";
    case HTWidgetRequestStateSnapshotting:
        return "HTWidgetRequestStateSnapshotting";
    case HTWidgetRequestStateInsertingSnapshot:
        return "HTWidgetRequestStateInsertingSnapshot";
    default:
        return "[Unknown]";
    }
}

// The base keeps just the identifier. The bundle path is unnamed and dropped, so a subclass that
// needs it must hold it itself.
HTWidgetViewController::HTWidgetViewController(std::string widgetIdentifier, std::optional<std::string>)
    : widgetIdentifier_(std::move(widgetIdentifier))
{
}

std::shared_ptr<HTWidgetViewController> HTWidgetViewController::widgetViewControllerWithIdentifierBundlePath(
    const std::string& identifier, const std::optional<std::string>& bundlePath)
{
    const auto inProcess = _HTUIWidgetBundlePaths();
    // Paths are compared as plain strings, so another spelling of a listed folder goes out of
    // process.
    if (bundlePath && std::find(inProcess.begin(), inProcess.end(), *bundlePath) != inProcess.end()) {
        auto widget = std::make_shared<_HTWidgetViewControllerInProcess>(identifier, bundlePath);
        // Runs after make_shared, when the widget already has a shared owner and shared_from_this
        // works.
        widget->_loadWidgetFromBundlePath(bundlePath);
        return widget;
    }
    return _HTWidgetViewControllerOutOfProcess::make(identifier, bundlePath);
}

void HTWidgetViewController::_requestLocalViewControllerOfClassContextHandler(const std::optional<std::string>& className,
                                                                              const std::shared_ptr<FNObject>&,
                                                                              const ViewControllerHandler& handler)
{
    // The empty case is tested first because the lookup dereferences the name. An absent name and
    // an unregistered one give the same error.
    if (!className || !FNClassRegistry::hasClass(*className)) {
        if (handler)
            handler(nullptr, widgetError(HTWidgetErrorNoRequestedClass, "No requested class"));
        return;
    }
    auto instance = FNClassRegistry::instantiate(*className);
    if (auto controller = std::dynamic_pointer_cast<PWViewController>(instance)) {
        if (handler)
            handler(controller, std::nullopt);
        return;
    }
    // A null instance also lands here, since casting null yields null; hence the fallback text.
    const std::string description = instance ? instance->description() : "[No description available]";
    if (handler)
        handler(nullptr, widgetError(HTWidgetErrorRequestedClassNotAViewController,
                                     FNFormat("Requested class is not a kind of PWViewController: %@", description)));
}

// The name is a plain string here, so an empty one is looked up in the registry instead of
// counting as absent.
void HTWidgetViewController::requestViewControllerContextHandler(const std::string& className, const std::shared_ptr<FNObject>& context,
                                                                 const ViewControllerHandler& handler)
{
    _requestLocalViewControllerOfClassContextHandler(className, context, handler);
}

std::shared_ptr<FNBundle> HTWidgetExtensionBundleForPlugIn(const std::shared_ptr<FNExtension>& extension)
{
    auto plugin = extension ? ARPluginHubProxy::pluginHubProxyForIdentifier(extension->identifier()) : nullptr;
    return plugin ? FNBundle::bundleWithPath(plugin->bundlePath()) : nullptr;
}

// Each later source is tried only while the name is still empty, so an empty display name counts
// as missing. If the extension has none and its application is called "Clock", the result is
// "Clock"; if the application isn't found or has an empty name too, the identifier is used.
std::string HTWidgetDisplayName(const std::shared_ptr<FNExtension>& extension, const std::optional<std::string>& containingBundleIdentifier)
{
    constexpr const char* kDisplayNameKey = "FCBundleDisplayName";
    std::string name;
    if (extension) {
        name = extension->infoDictionary()[kDisplayNameKey].stringValue();
        if (name.empty())
            FNLog("No display name found for identifier (%@): specify a display name with the '%@' key in the widget's Info.plist",
                  extension->identifier(), kDisplayNameKey);
    }
    if (name.empty() && containingBundleIdentifier) {
        auto applications = HTApplicationController::sharedInstance();
        if (auto application = applications ? applications->applicationWithBundleIdentifier(*containingBundleIdentifier) : nullptr)
            name = application->displayName();
    }
    if (name.empty() && extension)
        name = extension->identifier();
    return name;
}

// The prefix ends in a dot, so an identifier that merely continues its last word doesn't match.
bool HTWidgetViewController::isInternal() const
{
    return widgetIdentifier_.starts_with("com.varnel.");
}

// The 0 only fills the argument beside the error and is not a measured height, so a handler has to
// look at the error first.
void HTWidgetViewController::requestPreferredViewHeightWithHandler(const HeightHandler& handler)
{
    if (handler)
        handler(0, widgetError(HTWidgetErrorMissingImplementation,
                               FNFormat("Missing implementation of method '%s'", "-[HTWidgetViewController requestPreferredViewHeightWithHandler:]")));
}

void HTWidgetViewController::_requestLaunchOfURL(const std::string& url)
{
    // The this-> is required: inside its own initialiser, delegate already names the new local.
    // Without a delegate the URL is dropped.
    if (auto delegate = this->delegate())
        delegate->widgetRequestsLaunchOfURL(std::static_pointer_cast<HTWidgetViewController>(shared_from_this()), url);
}

// notDone accepts an empty completion and calls a set one with false before this returns, so
// callers must be ready for it to fire inside the call. The same holds for the operations below
// that use it.
void HTWidgetViewController::beginAppearanceTransitionAnimatedCompletion(bool, bool, const Completion& completion)
{
    notDone(completion);
}

void HTWidgetViewController::endAppearanceTransitionWithCompletion(const Completion& completion)
{
    notDone(completion);
}

void HTWidgetViewController::performUpdateWithCompletionHandler(const std::function<void(int, bool)>& completion)
{
    if (completion)
        completion(1, false);
}

void HTWidgetViewController::captureSnapshotWithCompletionHandler(const Completion& completion)
{
    notDone(completion);
}

void HTWidgetViewController::invalidateCachedSnapshotWithCompletionHandler(const Completion& completion)
{
    notDone(completion);
}

void HTWidgetViewController::requestInsertionOfRemoteViewWithCompletionHandler(const Completion& completion)
{
    notDone(completion);
}

void HTWidgetViewController::insertSnapshotWithCompletionHandler(const Completion& completion)
{
    notDone(completion);
}

void HTWidgetViewController::connectRemoteViewControllerWithCompletionHandler(const Completion& completion)
{
    notDone(completion);
}

void HTWidgetViewController::disconnectRemoteViewControllerWithCompletionHandler(const Completion& completion)
{
    notDone(completion);
}

void HTWidgetViewController::_disconnectRemoteViewControllerImmediatelyWithCompletionHandler(const Completion& completion)
{
    notDone(completion);
}
