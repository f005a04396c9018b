// The performance scenarios of the surfaces that slide over the home screen or an application:
// the notification centre (bring-up, dismissal, scrolling, a widget's launch), the control centre
// and a plain alert view.
#include "core/Hearth.h"

#include "controlcenter/HTControlCenterController.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "testrecipes/HTApplicationTestingManager.h"
#include "testrecipes/HTPPTAlertViewDelegate.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWWindow.h"

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr const char* kHearthTestWidgetIdentifier = "com.varnel.ExtensionTester.NullNCWidget";

std::string HearthSurfaceTestName()
{
    return HTApplicationTestingManager::sharedInstance()->currentTestName().value_or("");
}

// A completion that reports the test finished, with the sub-test before it when one is named.
std::function<void()> HearthSurfaceTestFinisher(std::weak_ptr<Hearth> weakShell, const std::string& test,
                                                const char* subTest = nullptr, const char* subTestOf = nullptr)
{
    return [weakShell, test, subTest, subTestOf] {
        auto shell = weakShell.lock();
        if (!shell)
            return;
        if (subTest)
            shell->finishedSubTestForTest(subTest, subTestOf);
        shell->finishedTest(test);
    };
}

} // namespace

void Hearth::_runNotificationCenterBringupTest()
{
    const std::string test = HearthSurfaceTestName();
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    startedTest(test);
    // Each phase reports for the bring-up test itself, whatever the harness called it.
    constexpr const char* bringup = "NotificationCenterBringup";
    auto phaseEnd = [weakSelf](const char* subTest) {
        return [weakSelf, subTest](bool finished) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            if (finished)
                self->finishedSubTestForTest(subTest, bringup);
            else
                self->failedTest(bringup);
        };
    };
    auto phaseStart = [weakSelf](const char* subTest) {
        return [weakSelf, subTest] {
            if (auto self = weakSelf.lock())
                self->startedSubTestForTest(subTest, bringup);
        };
    };
    HTNotificationCenterController::sharedInstance()->presentAnimatedSetupPreludeSetupPostludeAnimationPreludeAnimationPostludeCompletion(
        true, phaseStart("delay"), phaseEnd("delay"), phaseStart("animation"), phaseEnd("animation"), HearthSurfaceTestFinisher(weakSelf, test));
}

void Hearth::_runNotificationCenterDismissTest()
{
    const std::string test = HearthSurfaceTestName();
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    startedTest(test);
    HTNotificationCenterController::sharedInstance()->dismissAnimatedCompletion(true, HearthSurfaceTestFinisher(weakSelf, test));
}

void Hearth::_runScrollNotificationCenterTest(const FNValue& options)
{
    const std::string test = HearthSurfaceTestName();
    const bool useAAGView = options["useAAGView"].boolValue();
    const int iterations = _integerTestOption(options, "iterations");
    const int delta = _integerTestOption(options, "delta");
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    auto scroll = [weakSelf, test, iterations, delta, useAAGView] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->startedTest(test);
        HTNotificationCenterController::sharedInstance()->runScrollTestIterationsDeltaUseAAGView(test, iterations, delta, useAAGView);
    };
    if (!useAAGView) {
        scroll();
        return;
    }
    HTNotificationCenterController::sharedInstance()->enableAllWidgets([weakSelf, test, scroll](bool enabled) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        if (enabled) {
            FNLog("Enabled all widgets");
            scroll();
        } else {
            FNLog("Failed to enable all widgets");
            self->failedTest(test);
        }
    });
}

void Hearth::_runNotificationCenterWidgetLaunchTest(const FNValue&)
{
    const std::string test = HearthSurfaceTestName();
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    HTNotificationCenterController::sharedInstance()->runWidgetLaunchTestWithWidgetWithIdentifierPreludeCompletion(
        kHearthTestWidgetIdentifier,
        [weakSelf, test] {
            if (auto self = weakSelf.lock())
                self->startedTest(test);
        },
        [weakSelf, test](bool) {
            if (auto self = weakSelf.lock())
                self->finishedTest(test);
        });
}

void Hearth::_runControlCenterBringupTest()
{
    const std::string test = HearthSurfaceTestName();
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    startedTest(test);
    // The control centre itself ends "delay" and starts "animation" when its panel starts to move.
    startedSubTestForTest("delay", "ControlCenterBringup");
    HTControlCenterController::sharedInstance()->presentAnimatedCompletion(
        true, HearthSurfaceTestFinisher(weakSelf, test, "animation", "ControlCenterBringup"));
}

void Hearth::_runControlCenterDismissTest()
{
    const std::string test = HearthSurfaceTestName();
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    startedTest(test);
    HTControlCenterController::sharedInstance()->dismissAnimatedCompletion(true, HearthSurfaceTestFinisher(weakSelf, test));
}

void Hearth::_runDisplayAlertTest(const FNValue& options)
{
    auto delegate = std::make_shared<HTPPTAlertViewDelegate>();
    performanceTestState_.alertViewDelegate = delegate;
    startedTest(HearthSurfaceTestName());
    startedSubTestForTest("timeToPresent", "DisplayAlert");
    auto alert = std::make_shared<PWAlertView>();
    alert->setTitle(options["title"].stringValue());
    alert->setMessage(options["message"].stringValue());
    alert->setDelegate(delegate);
    alert->setCancelButtonIndex(alert->addButtonWithTitle(options["buttonOne"].stringValue()));
    alert->addButtonWithTitle(options["buttonTwo"].stringValue());
    alert->show();
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    FNQueue::main()->async([weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->finishedSubTestForTest("timeToPresent", "DisplayAlert");
            self->startedSubTestForTest("presentation", "DisplayAlert");
        }
    });
}

void Hearth::runRotationTest(long iterations)
{
    const std::string test = HearthSurfaceTestName();
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    auto remaining = std::make_shared<long>(iterations);
    auto slot = std::make_shared<std::weak_ptr<FNNotificationObservation>>();
    // Delivered where the window turned; a notice while no test runs changes nothing.
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        PWWindowDidRotateNotification, nullptr, nullptr, [weakSelf, test, remaining, slot](const std::shared_ptr<FNNotification>&) {
            auto self = weakSelf.lock();
            if (!self || !self->isRunningTest())
                return;
            if (*remaining < 1) {
                self->finishedTestExtraResultsWithTeardownBlock(test, FNValue(), [weakSelf, slot] {
                    if (auto observation = slot->lock())
                        observation->invalidate();
                    if (auto self = weakSelf.lock())
                        std::erase_if(self->testObservations_, [](const auto& held) { return !held->isValid(); });
                    HTNotificationCenterController::sharedInstance()->dismissAnimated(false);
                });
                return;
            }
            --*remaining;
            if (!self->rotateIfNeeded(1))
                self->rotateIfNeeded(3);
        });
    *slot = observation;
    testObservations_.push_back(observation);
    rotateIfNeeded(1);
    HTNotificationCenterController::sharedInstance()->presentAnimated(false);
    FNQueue::main()->asyncAfter(2.0, [weakSelf, test] {
        if (auto self = weakSelf.lock()) {
            self->startedTest(test);
            self->rotateIfNeeded(3);
        }
    });
}
