#include "support/HTTestPlugins.h"
#include "support/HTShellTestCase.h"

#include "device/HTBacklightController.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "lockscreen/HTLockOverlayContext.h"
#include "lockscreen/HTLockScreenAnimatedPluginTransition.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPlugin.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A plug-in that animates itself out and in when asked to: each half is recorded, keeps its
// completion for the test to call, and answers the duration set.
class HTAnimatingTestPlugin : public HTAwayViewPluginController {
public:
    HTAnimatingTestPlugin(std::string name, std::shared_ptr<std::vector<std::string>> log) : name_(std::move(name)), log_(std::move(log)) {}

    std::int32_t pluginPriority() const override { return priority; }
    bool viewCanBeDisplayed() const override { return displayable; }
    int overlayStyle() const override { return 0; }
    std::shared_ptr<PWView> backgroundView() const override { return background; }
    TransitionBlock disableTransitionBlock() const override { return half("out", disableDuration); }
    TransitionBlock enableTransitionBlock() const override { return half("in", enableDuration); }
    void viewWillAppear(bool animated) override
    {
        log_->push_back(name_ + " will appear" + (animated ? " animated" : ""));
        HTAwayViewPluginController::viewWillAppear(animated);
    }
    void viewDidAppear(bool animated) override
    {
        log_->push_back(name_ + " did appear" + (animated ? " animated" : ""));
        HTAwayViewPluginController::viewDidAppear(animated);
    }
    void viewDidDisappear(bool animated) override
    {
        log_->push_back(name_ + " did disappear" + (animated ? " animated" : ""));
        HTAwayViewPluginController::viewDidDisappear(animated);
    }
    // Calls the completion of the half in progress.
    void finishHalf()
    {
        ASSERT_TRUE(pendingCompletion) << name_ << " has no half running";
        std::exchange(pendingCompletion, nullptr)();
    }

    std::int32_t priority = 0;
    bool displayable = true;
    std::optional<double> disableDuration;
    std::optional<double> enableDuration;
    std::shared_ptr<PWView> background = std::make_shared<PWView>();
    std::function<void()> pendingCompletion;

private:
    TransitionBlock half(const std::string& way, const std::optional<double>& duration) const
    {
        if (!duration)
            return nullptr;
        auto self = std::static_pointer_cast<HTAnimatingTestPlugin>(std::const_pointer_cast<FNObject>(shared_from_this()));
        return [self, way, seconds = *duration](std::function<void()> completion) {
            self->log_->push_back(self->name_ + " animates " + way);
            self->pendingCompletion = std::move(completion);
            return seconds;
        };
    }

    const std::string name_;
    const std::shared_ptr<std::vector<std::string>> log_;
};

// The demo phone, locked, its screen on, with plug-ins that animate themselves.
class HTLockScreenAnimatedPluginTransitionTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        bootLocked();
        ASSERT_TRUE(lockScreen()->lockScreenView());
        ASSERT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    }
    static std::shared_ptr<HTLockScreenViewController> lockScreen()
    {
        return HTTestLockScreen();
    }
    std::shared_ptr<HTAnimatingTestPlugin> addPlugin(const std::string& name, std::int32_t priority)
    {
        auto plugin = std::make_shared<HTAnimatingTestPlugin>(name, log_);
        plugin->priority = priority;
        HTInstallCompiledInLockScreenPlugin(name, plugin);
        return plugin;
    }
    // The extra work of the request is noted with the factory's duration (-1 for none).
    void enable(const std::string& name)
    {
        lockScreen()->enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock(
            name, FNValue(), [this, name](const std::shared_ptr<GWUIAnimationFactory>& factory) {
                log_->push_back(name + " extra in " + std::to_string(factory ? factory->duration() : -1).substr(0, 4));
            });
    }
    void disable(const std::string& name)
    {
        lockScreen()->disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock(
            name, FNValue(), [this, name](const std::shared_ptr<GWUIAnimationFactory>& factory) {
                log_->push_back(name + " extra out " + std::to_string(factory ? factory->duration() : -1).substr(0, 4));
            });
    }
    std::vector<std::string> takeLog() { return std::exchange(*log_, {}); }
    static std::shared_ptr<HTLockOverlayContext> topOverlay()
    {
        const auto& overlays = lockScreen()->prioritizedOverlays();
        return overlays.empty() ? nullptr : overlays.back();
    }

    std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
};

using TransitionLog = std::vector<std::string>;

} // namespace

// Both sides animate: the old plug-in's half runs first with its overlay fading to nothing, and
// only its completion starts the new plug-in's half, whose completion ends the change: the old
// views leave, the new plug-in is told it appeared. The overlay list changes at once.
TEST_F(HTLockScreenAnimatedPluginTransitionTest, HalvesRunOneAfterTheOther)
{
    auto first = addPlugin("First", 5);
    first->enableDuration = 0.4;
    first->disableDuration = 0.3;
    enable("First");
    EXPECT_EQ(takeLog(), (TransitionLog{"First will appear animated", "First animates in", "First extra in 0.40"}));
    auto view = lockScreen()->lockScreenView();
    EXPECT_EQ(view->pluginView(), first->view());
    EXPECT_EQ(view->pluginBackgroundView(), first->background);
    ASSERT_TRUE(topOverlay());
    EXPECT_EQ(topOverlay()->priority(), 2u);
    advance(0.5);
    runUntilIdle();
    EXPECT_TRUE(takeLog().empty()) << "the plug-in says when it is in, not the clock";
    first->finishHalf();
    EXPECT_EQ(takeLog(), (TransitionLog{"First did appear animated"}));
    const auto firstOverlay = topOverlay();

    auto second = addPlugin("Second", 10);
    second->enableDuration = 0.2;
    enable("Second");
    EXPECT_EQ(takeLog(), (TransitionLog{"Second will appear animated", "First animates out"}));
    ASSERT_NE(topOverlay(), firstOverlay);
    EXPECT_EQ(view->pluginView(), second->view());
    EXPECT_TRUE(first->view()->superview()) << "the old plug-in is still animating out";
    EXPECT_EQ(view->pluginBackgroundView(), second->background);
    EXPECT_TRUE(first->background->superview()) << "the old background stays until the change ends";
    advance(0.5);
    runUntilIdle();
    first->finishHalf();
    EXPECT_EQ(takeLog(), (TransitionLog{"Second animates in", "Second extra in 0.20"}));
    second->finishHalf();
    EXPECT_EQ(takeLog(), (TransitionLog{"Second did appear animated", "First did disappear animated"}));
    EXPECT_FALSE(first->view()->superview());
    EXPECT_FALSE(first->background->superview());
    EXPECT_TRUE(second->view()->superview());
    EXPECT_FALSE(first->pendingCompletion);

    // Going back to the first: the second has no way out of its own, its extra work runs at once;
    // the first's own extra work ran with its enabling and does not run again.
    disable("Second");
    EXPECT_EQ(takeLog(), (TransitionLog{"First will appear animated", "Second extra out -1.0", "First animates in"}));
    first->finishHalf();
    EXPECT_EQ(takeLog(), (TransitionLog{"First did appear animated", "Second did disappear animated"}));
    EXPECT_EQ(topOverlay(), firstOverlay);
}

// Only the old plug-in animates: its half goes straight from its overlay to the new one, and its
// completion runs the new side's extra work without a factory and ends the change at once. A half
// of no duration gets no factory.
TEST_F(HTLockScreenAnimatedPluginTransitionTest, OneSidedAndInstantHalves)
{
    auto leaving = addPlugin("Leaving", 10);
    leaving->disableDuration = 0.25;
    enable("Leaving");
    takeLog();
    auto staying = addPlugin("Staying", 5);
    enable("Staying");
    EXPECT_TRUE(takeLog().empty()) << "a lower plug-in changes nothing shown";

    disable("Leaving");
    EXPECT_EQ(takeLog(), (TransitionLog{"Staying will appear animated", "Leaving animates out", "Leaving extra out 0.25"}));
    EXPECT_EQ(lockScreen()->prioritizedOverlays().size(), 1u);
    leaving->finishHalf();
    EXPECT_EQ(takeLog(), (TransitionLog{"Staying extra in -1.0", "Staying did appear animated", "Leaving did disappear animated"}));

    auto instant = addPlugin("Instant", 20);
    instant->enableDuration = 0;
    enable("Instant");
    EXPECT_EQ(takeLog(), (TransitionLog{"Instant will appear animated", "Instant animates in", "Instant extra in -1.0"}));
    instant->finishHalf();
    EXPECT_EQ(takeLog(), (TransitionLog{"Instant did appear animated", "Staying did disappear animated"}));

    // To no plug-in at all: the lock screen's plug-in slots are emptied once the old one is out.
    instant->disableDuration = 0.1;
    disable("Instant");
    disable("Staying");
    instant->finishHalf();
    runUntilIdle();
    auto view = lockScreen()->lockScreenView();
    EXPECT_FALSE(view->pluginView());
    EXPECT_FALSE(view->pluginBackgroundView());
    EXPECT_FALSE(instant->view()->superview());
}

// The status bar's time follows the lock screen as the first half that takes time starts, not
// before; a plug-in shown while the plug-in view is hidden (an exclusionary one under
// notifications) ends hidden. A plug-in that cannot show keeps the active one, so only the shown
// one changes.
TEST_F(HTLockScreenAnimatedPluginTransitionTest, StatusBarTimeAndHiddenPluginView)
{
    auto owner = addPlugin("Owner", 50);
    owner->displayable = false;
    enable("Owner");
    auto statusBar = HTMainStatusBarStateProvider::sharedInstance();
    ASSERT_FALSE(lockScreen()->shouldShowLockStatusBarTime());
    statusBar->enableTime(true);
    auto plugin = addPlugin("Timed", 5);
    plugin->enableDuration = 0.3;
    plugin->disableDuration = 0.2;
    lockScreen()->lockScreenView()->setPluginViewHiddenForRequester(true, "Test");
    enable("Timed");
    ASSERT_EQ(lockScreen()->pluginController()->activePlugin(), owner);
    ASSERT_EQ(lockScreen()->pluginController()->displayedPlugin(), plugin);
    EXPECT_FALSE(statusBar->isTimeEnabled()) << "changed as the half starts";
    EXPECT_DOUBLE_EQ(plugin->view()->alpha(), 0);
    EXPECT_DOUBLE_EQ(plugin->background->alpha(), 0);
    plugin->finishHalf();
    lockScreen()->lockScreenView()->setPluginViewHiddenForRequester(false, "Test");

    // With the time already as the lock screen wants it, nothing touches it.
    statusBar->enableTime(false);
    disable("Timed");
    EXPECT_FALSE(statusBar->isTimeEnabled());
    plugin->finishHalf();
    EXPECT_FALSE(statusBar->isTimeEnabled());
}

// Plug-ins animate themselves only with the screen on; without blocks or with the screen off the
// change is the plain one.
TEST_F(HTLockScreenAnimatedPluginTransitionTest, FactoryChoosesByScreenAndBlocks)
{
    auto animating = addPlugin("Animating", 5);
    animating->enableDuration = 0.2;
    auto plain = addPlugin("Plain", 1);
    HTLockScreenPluginTransitionFactory factory;
    auto context = std::make_shared<HTLockScreenPluginTransitionContext>();
    context->lockScreenViewController = lockScreen();
    const auto record = [](const std::shared_ptr<HTAwayViewPluginController>& controller) {
        return std::make_shared<HTLockScreenPlugin>("Record", controller, nullptr);
    };
    struct Case {
        std::shared_ptr<HTAwayViewPluginController> from, to;
        bool animated;
    };
    const Case cases[] = {
        {nullptr, animating, true}, {animating, nullptr, false}, {plain, animating, true}, {plain, nullptr, false}, {nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        context->fromPlugin = c.from ? record(c.from) : nullptr;
        context->toPlugin = c.to ? record(c.to) : nullptr;
        EXPECT_EQ(std::dynamic_pointer_cast<HTLockScreenAnimatedPluginTransition>(factory.transitionWithContext(context)) != nullptr,
                  c.animated);
    }
    animating->disableDuration = 0.2;
    context->fromPlugin = record(animating);
    context->toPlugin = nullptr;
    EXPECT_TRUE(std::dynamic_pointer_cast<HTLockScreenAnimatedPluginTransition>(factory.transitionWithContext(context)));

    // Screen off: the plain change even for a plug-in that animates, and it is shown at once.
    HTBacklightController::sharedInstance()->setBacklightFactorSource(0, 0);
    runUntilIdle();
    ASSERT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_FALSE(std::dynamic_pointer_cast<HTLockScreenAnimatedPluginTransition>(factory.transitionWithContext(context)));
    enable("Animating");
    EXPECT_EQ(takeLog(), (TransitionLog{"Animating will appear", "Animating did appear", "Animating extra in -1.0"}));
}
