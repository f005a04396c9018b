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
    // A plug-in of that priority with a background view; the answers give the durations of the
    // halves it animates itself.
    void addPlugin(const std::string& name, std::int32_t priority, FNValue::Dictionary answers = {})
    {
        answers["pluginPriority"] = FNValue(priority);
        answers["backgroundView"] = FNValue(true);
        plugins_.installLockScreenPlugin(name, std::move(answers));
    }
    void answer(const std::string& name, const std::string& key, FNValue value) { plugins_.answer(name + ".lockbundle", key, std::move(value)); }
    std::shared_ptr<HTAwayViewPluginController> made(const std::string& name) const { return plugins_.made(name); }
    // A plug-in of the bundle made by its code as the lock screen's loader makes one.
    static std::shared_ptr<HTAwayViewPluginController> make(const std::string& name)
    {
        const auto principal = HTPluginManager::sharedInstance()->loadPluginNamed(name + ".lockbundle");
        return principal ? std::dynamic_pointer_cast<HTAwayViewPluginController>(principal->rootViewController()) : nullptr;
    }
    static void finishHalf(const std::string& name) { HTTestPlugins::finishTransition(name); }
    // The extra work of the request is noted with the factory's duration (-1 for none).
    void enable(const std::string& name)
    {
        lockScreen()->enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock(
            name, FNValue(), [this, name](const std::shared_ptr<GWUIAnimationFactory>& factory) {
                plugins_.note(name + " extra in " + std::to_string(factory ? factory->duration() : -1).substr(0, 4));
            });
    }
    void disable(const std::string& name)
    {
        lockScreen()->disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock(
            name, FNValue(), [this, name](const std::shared_ptr<GWUIAnimationFactory>& factory) {
                plugins_.note(name + " extra out " + std::to_string(factory ? factory->duration() : -1).substr(0, 4));
            });
    }
    std::vector<std::string> takeLog()
    {
        auto events = plugins_.events();
        plugins_.clearEvents();
        return events;
    }
    static std::shared_ptr<HTLockOverlayContext> topOverlay()
    {
        const auto& overlays = lockScreen()->prioritizedOverlays();
        return overlays.empty() ? nullptr : overlays.back();
    }

    HTTestPlugins plugins_;
};

using TransitionLog = std::vector<std::string>;

} // namespace

// Both sides animate: the old plug-in's half runs first with its overlay fading to nothing, and
// only its completion starts the new plug-in's half, whose completion ends the change: the old
// views leave, the new plug-in is told it appeared. The overlay list changes at once.
TEST_F(HTLockScreenAnimatedPluginTransitionTest, HalvesRunOneAfterTheOther)
{
    addPlugin("First", 5, {{"enableTransitionDuration", 0.4}, {"disableTransitionDuration", 0.3}});
    enable("First");
    const auto first = made("First");
    EXPECT_EQ(takeLog(), (TransitionLog{"First will appear animated", "First animates in", "First extra in 0.40"}));
    auto view = lockScreen()->lockScreenView();
    EXPECT_EQ(view->pluginView(), first->view());
    EXPECT_EQ(view->pluginBackgroundView(), first->backgroundView());
    ASSERT_TRUE(topOverlay());
    EXPECT_EQ(topOverlay()->priority(), 2u);
    advance(0.5);
    runUntilIdle();
    EXPECT_TRUE(takeLog().empty()) << "the plug-in says when it is in, not the clock";
    finishHalf("First");
    EXPECT_EQ(takeLog(), (TransitionLog{"First did appear animated"}));
    const auto firstOverlay = topOverlay();

    addPlugin("Second", 10, {{"enableTransitionDuration", 0.2}});
    enable("Second");
    const auto second = made("Second");
    EXPECT_EQ(takeLog(), (TransitionLog{"First will disappear", "Second will appear animated", "First animates out"}));
    ASSERT_NE(topOverlay(), firstOverlay);
    EXPECT_EQ(view->pluginView(), second->view());
    EXPECT_TRUE(first->view()->superview()) << "the old plug-in is still animating out";
    EXPECT_EQ(view->pluginBackgroundView(), second->backgroundView());
    EXPECT_TRUE(first->backgroundView()->superview()) << "the old background stays until the change ends";
    advance(0.5);
    runUntilIdle();
    finishHalf("First");
    EXPECT_EQ(takeLog(), (TransitionLog{"Second animates in", "Second extra in 0.20"}));
    finishHalf("Second");
    EXPECT_EQ(takeLog(), (TransitionLog{"Second did appear animated", "First did disappear animated"}));
    EXPECT_FALSE(first->view()->superview());
    EXPECT_FALSE(first->backgroundView()->superview());
    EXPECT_TRUE(second->view()->superview());
    finishHalf("First");
    EXPECT_EQ(takeLog(), TransitionLog{"First has no transition running"});

    // Going back to the first: the second has no way out of its own, its extra work runs at once;
    // the first's own extra work ran with its enabling and does not run again.
    disable("Second");
    EXPECT_EQ(takeLog(), (TransitionLog{"Second will disappear", "First will appear animated", "Second extra out -1.0", "First animates in"}));
    finishHalf("First");
    EXPECT_EQ(takeLog(), (TransitionLog{"First did appear animated", "Second did disappear animated"}));
    EXPECT_EQ(topOverlay(), firstOverlay);
}

// Only the old plug-in animates: its half goes straight from its overlay to the new one, and its
// completion runs the new side's extra work without a factory and ends the change at once. A half
// of no duration gets no factory.
TEST_F(HTLockScreenAnimatedPluginTransitionTest, OneSidedAndInstantHalves)
{
    addPlugin("Leaving", 10, {{"disableTransitionDuration", 0.25}});
    enable("Leaving");
    takeLog();
    addPlugin("Staying", 5);
    enable("Staying");
    EXPECT_TRUE(takeLog().empty()) << "a lower plug-in changes nothing shown";

    disable("Leaving");
    EXPECT_EQ(takeLog(), (TransitionLog{"Leaving will disappear", "Staying will appear animated", "Leaving animates out", "Leaving extra out 0.25"}));
    EXPECT_EQ(lockScreen()->prioritizedOverlays().size(), 1u);
    finishHalf("Leaving");
    EXPECT_EQ(takeLog(), (TransitionLog{"Staying extra in -1.0", "Staying did appear animated", "Leaving did disappear animated"}));

    addPlugin("Instant", 20, {{"enableTransitionDuration", 0.0}});
    enable("Instant");
    const auto instant = made("Instant");
    EXPECT_EQ(takeLog(), (TransitionLog{"Staying will disappear", "Instant will appear animated", "Instant animates in", "Instant extra in -1.0"}));
    finishHalf("Instant");
    EXPECT_EQ(takeLog(), (TransitionLog{"Instant did appear animated", "Staying did disappear animated"}));

    // To no plug-in at all: the lock screen's plug-in slots are emptied once the old one is out.
    answer("Instant", "disableTransitionDuration", 0.1);
    disable("Instant");
    disable("Staying");
    finishHalf("Instant");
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
    addPlugin("Owner", 50, {{"viewCanBeDisplayed", false}});
    enable("Owner");
    const auto owner = made("Owner");
    auto statusBar = HTMainStatusBarStateProvider::sharedInstance();
    ASSERT_FALSE(lockScreen()->shouldShowLockStatusBarTime());
    statusBar->enableTime(true);
    addPlugin("Timed", 5, {{"enableTransitionDuration", 0.3}, {"disableTransitionDuration", 0.2}});
    lockScreen()->lockScreenView()->setPluginViewHiddenForRequester(true, "Test");
    enable("Timed");
    const auto plugin = made("Timed");
    ASSERT_EQ(lockScreen()->pluginController()->activePlugin(), owner);
    ASSERT_EQ(lockScreen()->pluginController()->displayedPlugin(), plugin);
    EXPECT_FALSE(statusBar->isTimeEnabled()) << "changed as the half starts";
    EXPECT_DOUBLE_EQ(plugin->view()->alpha(), 0);
    EXPECT_DOUBLE_EQ(plugin->backgroundView()->alpha(), 0);
    finishHalf("Timed");
    lockScreen()->lockScreenView()->setPluginViewHiddenForRequester(false, "Test");

    // With the time already as the lock screen wants it, nothing touches it.
    statusBar->enableTime(false);
    disable("Timed");
    EXPECT_FALSE(statusBar->isTimeEnabled());
    finishHalf("Timed");
    EXPECT_FALSE(statusBar->isTimeEnabled());
}

// Plug-ins animate themselves only with the screen on; without blocks or with the screen off the
// change is the plain one.
TEST_F(HTLockScreenAnimatedPluginTransitionTest, FactoryChoosesByScreenAndBlocks)
{
    addPlugin("Animating", 5, {{"enableTransitionDuration", 0.2}});
    addPlugin("Plain", 1);
    const auto animating = make("Animating");
    const auto plain = make("Plain");
    ASSERT_TRUE(animating && plain);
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
    answer("Animating", "disableTransitionDuration", 0.2);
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
