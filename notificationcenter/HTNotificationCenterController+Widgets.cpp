// The notification centre's answers to its widgets: URL launches, connections, whether widgets may
// connect now, and making one visible on request; and its entries for the performance tests:
// scrolling a page's table and the cold load of one widget.

#include "applications/HTActivationSettings.h"
#include "device/HTBacklightController.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTFLog.h"
#include "lockscreen/HTLockScreenActionContextFactory.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterLayoutViewController.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "notificationcenter/HTWidgetHandlingNCColumnViewController.h"
#include "notificationcenter/HTWidgetViewController.h"
#include "stagehand/SHApplicationUpdateScenesTransaction.h"
#include "stagehand/SHProcessHandle.h"
#include "toolkit/PWView.h"
#include "workspace/HTWorkspaceRequests.h"

#include <algorithm>

namespace {

// How long widget connections of the hidden centre are gathered before it lays out once.
constexpr double kHTCentreWidgetsConnectionCoalescing = 2.0;

} // namespace

void HTNotificationCenterController::widgetRequestsLaunchOfURL(const std::shared_ptr<HTWidgetViewController>& widget, const std::string& url)
{
    if (!widget)
        return;
    const auto token = widget->auditToken();
    const std::string identifier = widget->widgetIdentifier();
    auto launch = [url, identifier, token] {
        auto settings = std::make_shared<HTActivationSettings>();
        settings->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromBulletinList);
        settings->setObjectForActivationSetting(FNValue(identifier), HTActivationSettingOriginatingURLBundleIdentifier);
        HTWorkspaceHandleOpenURLRequest(url, std::nullopt, FNValue(), settings, token ? SHProcessHandle::processHandleForAuditToken(token) : nullptr,
                                        [url, identifier](int result) {
                                            if (result != 0)
                                                HTFLog("Failed to open URL [%@] for widget [%@] with error [%@]", url, identifier,
                                                       SHSOpenApplicationErrorCodeToString(result));
                                        });
    };
    _handleActionOrRequestWithDefaultActionLockedAction(
        [&launch] {
            launch();
            return false;
        },
        [&launch] { return HTLockScreenActionContextFactory::sharedInstance()->lockScreenActionContextForWidgetRequest(launch); });
}

void HTNotificationCenterController::remoteViewControllerDidConnectForWidget(const std::shared_ptr<HTWidgetViewController>&)
{
    if (didCoalesceWidgetsConnections_ || widgetConnectionsTimer_ || isVisible())
        return;
    std::weak_ptr<HTNotificationCenterController> weak = self();
    widgetConnectionsTimer_ = FNQueue::main()->asyncAfter(kHTCentreWidgetsConnectionCoalescing, [weak] {
        auto controller = weak.lock();
        if (!controller)
            return;
        // Once per process: later connections lay nothing out.
        controller->didCoalesceWidgetsConnections_ = true;
        controller->widgetConnectionsTimer_ = nullptr;
        if (auto view = controller->viewController_ ? controller->viewController_->viewIfLoaded() : nullptr)
            view->layoutBelowIfNeeded();
    });
}

bool HTNotificationCenterController::shouldRequestWidgetRemoteViewControllers()
{
    if (!isVisible() || transitionState_ == Dismissing || !viewController_)
        return false;
    const auto visible = viewController_->visibleContentViewControllers();
    for (const auto& column : viewController_->widgetHandlingViewControllers()) {
        if (std::find(visible.begin(), visible.end(), std::static_pointer_cast<PWViewController>(column)) == visible.end())
            continue;
        if (column->shouldRequestWidgetRemoteViewControllers())
            return true;
    }
    return false;
}

void HTNotificationCenterController::_makeVisibleWidgetWithIdentifierCompletion(const std::string& identifier,
                                                                                std::function<void(bool)> completion)
{
    auto column = viewController_ ? viewController_->widgetHandlingViewControllerForWidgetWithIdentifier(identifier) : nullptr;
    if (!column) {
        if (completion)
            completion(false);
        return;
    }
    std::weak_ptr<HTNotificationCenterController> weak = self();
    column->makeVisibleWidgetWithIdentifierAnimatedCompletion(identifier, isVisible(), [weak, completion](bool able) {
        HTFLog("%s: %@ to make widget visible", "_makeVisibleWidgetWithIdentifierCompletion", std::string(able ? "Able" : "Unable"));
        auto controller = weak.lock();
        if (!able || !controller) {
            if (completion)
                completion(false);
            return;
        }
        if (controller->isVisible()) {
            HTFLog("%s: NC already visible", "_makeVisibleWidgetWithIdentifierCompletion");
            if (completion)
                completion(true);
            return;
        }
        HTFLog("%s: NC not visible \u2013\u00a0presenting", "_makeVisibleWidgetWithIdentifierCompletion");
        controller->presentAnimatedCompletion(true, [completion] {
            if (completion)
                completion(true);
        });
    });
}

void HTNotificationCenterController::launchExtensionWithBundleIDOptionsCompletion(const std::string& bundleIdentifier, const FNValue&,
                                                                                 std::function<void(bool)> completion)
{
    HTFLog("Asked to launch extension with bundle ID '%@' for debugging", bundleIdentifier);
    _makeVisibleWidgetWithIdentifierCompletion(bundleIdentifier, std::move(completion));
}

void HTNotificationCenterController::enableAllWidgets(std::function<void(bool)> completion)
{
    const auto columns = viewController_ ? viewController_->widgetHandlingViewControllers()
                                         : std::vector<std::shared_ptr<HTWidgetHandlingNCColumnViewController>>{};
    if (columns.empty()) {
        if (completion)
            completion(false);
        return;
    }
    columns.front()->enableAllWidgets(std::move(completion));
}

namespace {

constexpr const char* kHTCentreScrollTestIdleReason = "NotificationCenterScrollTest";
// The centre presented for the test settles this long before the scrolling starts.
constexpr double kHTCentreScrollTestSettleDelay = 2.0;

// A widget that cannot be loaded still lets the test start, and ends it unloaded.
void HTCentreWidgetLaunchFails(const std::function<void()>& prelude, const std::function<void(bool)>& completion)
{
    if (prelude)
        prelude();
    if (completion)
        completion(false);
}

} // namespace

void HTNotificationCenterController::runScrollTestIterationsDeltaUseAAGView(const std::string& test, int iterations, int delta,
                                                                           bool useAAGView)
{
    std::weak_ptr<HTNotificationCenterController> weak = self();
    auto step = [weak, test, iterations, delta, useAAGView] {
        auto self = weak.lock();
        if (!self)
            return;
        HTBacklightController::sharedInstance()->setIdleTimerDisabledForReason(true, kHTCentreScrollTestIdleReason);
        if (self->viewController_)
            self->viewController_->runScrollTestIterationsDeltaUseAAGView(test, iterations, delta, useAAGView);
    };
    if (isVisible()) {
        step();
        return;
    }
    presentAnimatedCompletion(false, [step] { FNQueue::main()->asyncAfter(kHTCentreScrollTestSettleDelay, step); });
}

void HTNotificationCenterController::finishedScrollTest()
{
    HTBacklightController::sharedInstance()->setIdleTimerDisabledForReason(false, kHTCentreScrollTestIdleReason);
    dismissAnimated(false);
}

void HTNotificationCenterController::runWidgetLaunchTestWithWidgetWithIdentifierPreludeCompletion(const std::string& identifier,
                                                                                                 std::function<void()> prelude,
                                                                                                 std::function<void(bool)> completion)
{
    const auto fail = [prelude, completion] { HTCentreWidgetLaunchFails(prelude, completion); };
    const auto columns = viewController_ ? viewController_->widgetHandlingViewControllers()
                                         : std::vector<std::shared_ptr<HTWidgetHandlingNCColumnViewController>>{};
    if (identifier.empty() || columns.empty()) {
        fail();
        return;
    }
    const auto column = columns.front();
    if (auto widget = column->widgetWithIdentifier(identifier)) {
        _loadViewForWidgetPreludeCompletion(widget, std::move(prelude), std::move(completion));
        return;
    }
    std::weak_ptr<HTNotificationCenterController> weak = self();
    std::weak_ptr<HTWidgetHandlingNCColumnViewController> weakColumn = column;
    column->makeVisibleWidgetWithIdentifierAnimatedCompletion(
        identifier, false, [weak, weakColumn, identifier, prelude, completion, fail](bool able) {
            auto self = weak.lock();
            auto column = weakColumn.lock();
            auto widget = able && column ? column->widgetWithIdentifier(identifier) : nullptr;
            if (!self || !widget) {
                fail();
                return;
            }
            self->_loadViewForWidgetPreludeCompletion(widget, prelude, completion);
        });
}

void HTNotificationCenterController::_loadViewForWidgetPreludeCompletion(const std::shared_ptr<HTWidgetViewController>& widget,
                                                                        std::function<void()> prelude,
                                                                        std::function<void(bool)> completion)
{
    if (!widget) {
        HTCentreWidgetLaunchFails(prelude, completion);
        return;
    }
    std::weak_ptr<HTWidgetViewController> weakWidget = widget;
    widget->insertSnapshotWithCompletionHandler([weakWidget, prelude, completion](bool) {
        auto widget = weakWidget.lock();
        if (!widget) {
            HTCentreWidgetLaunchFails(prelude, completion);
            return;
        }
        widget->disconnectRemoteViewControllerWithCompletionHandler([weakWidget, prelude, completion](bool) {
            auto widget = weakWidget.lock();
            if (!widget) {
                HTCentreWidgetLaunchFails(prelude, completion);
                return;
            }
            if (prelude)
                prelude();
            widget->view();
            widget->connectRemoteViewControllerWithCompletionHandler([weakWidget, completion](bool connected) {
                auto widget = weakWidget.lock();
                if (!connected || !widget) {
                    if (completion)
                        completion(false);
                    return;
                }
                widget->requestInsertionOfRemoteViewWithCompletionHandler([completion](bool inserted) {
                    if (completion)
                        completion(inserted);
                });
            });
        });
    });
}
