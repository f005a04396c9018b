#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertManager.h"
#include "alerts/HTAlertView.h"
#include "alerts/HTAlertWallpaperTunnelManager.h"
#include "alerts/HTMainAlertManager.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTWindow.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "stagehand/SHScene.h"
#include "support/HTTestImages.h"
#include "compositing/GXImage.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "wallpaper/HTWallpaperController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// An alert with a name for the journal, a display of its own, and the stacking, translucency and
// orientations a test gives it.
class HTNamedAlert : public HTAlert {
public:
    explicit HTNamedAlert(std::string name, bool stacks = false, bool translucent = false)
        : name_(std::move(name)), stacks_(stacks), translucent_(translucent)
    {
    }
    const std::string& name() const { return name_; }
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override
    {
        return std::make_shared<HTAlertView>(FNRect{{0, 0}, size});
    }
    bool allowsStackingOfAlert(const std::shared_ptr<HTAlert>&) const override { return stacks_; }
    bool hasTranslucentBackground() const override { return translucent_; }
    PWInterfaceOrientationMask supportedInterfaceOrientations() const override
    {
        return mask_ ? *mask_ : HTAlert::supportedInterfaceOrientations();
    }
    void setMask(PWInterfaceOrientationMask mask) { mask_ = mask; }

private:
    const std::string name_;
    const bool stacks_;
    const bool translucent_;
    std::optional<PWInterfaceOrientationMask> mask_;
};

bool requiredByTunnels(const std::shared_ptr<HTWallpaperController>& wallpaper)
{
    const auto& reasons = wallpaper->requiringReasons();
    return std::find(reasons.begin(), reasons.end(), "HTAlertWallpaperTunnelManager") != reasons.end();
}

std::string nameOf(const std::shared_ptr<HTAlert>& alert)
{
    auto named = std::dynamic_pointer_cast<HTNamedAlert>(alert);
    return named ? named->name() : alert ? "?" : "nil";
}

// Writes down every callback of the manager and the display notifications, in order.
class HTAlertJournal : public HTAlertManagerObserver {
public:
    HTAlertJournal()
    {
        auto centre = FNNotificationCenter::defaultCenter();
        // Not the applications' own: they launch meanwhile (the mailer the boot started).
        launch_ = centre->addObserverForName(HTDisplayDidLaunchNotification, nullptr, nullptr,
                                             [this](const std::shared_ptr<FNNotification>& note) {
                                                 if (!std::dynamic_pointer_cast<HTApplication>(note->object()))
                                                     entries.push_back("didLaunch");
                                             });
        deactivate_ = centre->addObserverForName(HTDisplayDidDeactivateNotification, nullptr, nullptr, [this](const std::shared_ptr<FNNotification>& note) {
            if (!std::dynamic_pointer_cast<HTApplication>(note->object()))
                entries.push_back("didDeactivate " + nameOf(std::dynamic_pointer_cast<HTAlert>(note->object())));
        });
    }
    void alertManagerWillActivateAlertOverAlerts(HTAlertManager&, const std::shared_ptr<HTAlert>& alert,
                                                 const std::vector<std::shared_ptr<HTAlert>>&) override
    {
        entries.push_back("willActivate " + nameOf(alert) +
                          (alert->boolForActivationSetting(HTActivationSettingFromDeactivatingAlert) ? " (53)" : ""));
    }
    void alertManagerDidActivateAlertOverAlerts(HTAlertManager&, const std::shared_ptr<HTAlert>& alert,
                                                const std::vector<std::shared_ptr<HTAlert>>&) override
    {
        entries.push_back("didActivate " + nameOf(alert));
    }
    void alertManagerWillDeactivateAlertTop(HTAlertManager&, const std::shared_ptr<HTAlert>& alert, bool top) override
    {
        entries.push_back("willDeactivate " + nameOf(alert) + (top ? " top" : ""));
    }
    void alertManagerDidDeactivateAlertTop(HTAlertManager&, const std::shared_ptr<HTAlert>& alert, bool top) override
    {
        entries.push_back("didDeactivate " + nameOf(alert) + (top ? " top" : "") + " (manager)");
    }
    void alertManagerDidChangeTopAlertFromAlertToAlert(HTAlertManager&, const std::shared_ptr<HTAlert>& from,
                                                       const std::shared_ptr<HTAlert>& to) override
    {
        entries.push_back("didChangeTop " + nameOf(from) + " > " + nameOf(to));
    }
    void alertManagerDidCreateAlertWindow(HTAlertManager&, const std::shared_ptr<HTAlertWindow>&) override
    {
        entries.push_back("didCreateWindow");
    }
    void alertManagerWillTearDownAlertWindow(HTAlertManager&, const std::shared_ptr<HTAlertWindow>&) override
    {
        entries.push_back("willTearDown");
    }
    void alertManagerDidTearDownAlertWindow(HTAlertManager&, const std::shared_ptr<HTAlertWindow>&) override
    {
        entries.push_back("didTearDown");
    }
    void alertManagerDidRemoveAlertFromWindow(HTAlertManager&, const std::shared_ptr<HTAlert>& alert,
                                              const std::shared_ptr<HTAlertWindow>&) override
    {
        entries.push_back("didRemove " + nameOf(alert));
    }

    std::vector<std::string> entries;

private:
    std::shared_ptr<FNNotificationObservation> launch_;
    std::shared_ptr<FNNotificationObservation> deactivate_;
};

// The creator of a test's managers: the screen's bounds at the alert level, no optional answers.
class HTTestAlertManagerDelegate : public HTAlertManagerDelegate {
public:
    FNRect sceneFrameForAlerts(const std::shared_ptr<PWScreen>& screen) const override { return screen->bounds(); }
    double sceneLevelForAlerts() const override { return HTAlertWindow::windowLevel(); }
};

class HTAlertManagerTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        manager = HTAlertManager::make<HTAlertManager>(PWScreen::mainScreen(), delegate);
        manager->addObserver(journal);
    }
    std::shared_ptr<HTNamedAlert> alert(const std::string& name, bool stacks = false, bool translucent = false)
    {
        return std::make_shared<HTNamedAlert>(name, stacks, translucent);
    }
    static std::vector<std::string> names(const std::vector<std::shared_ptr<HTAlert>>& alerts)
    {
        std::vector<std::string> list;
        for (const auto& each : alerts)
            list.push_back(nameOf(each));
        return list;
    }

    std::shared_ptr<HTTestAlertManagerDelegate> delegate = std::make_shared<HTTestAlertManagerDelegate>();
    std::shared_ptr<HTAlertJournal> journal = std::make_shared<HTAlertJournal>();
    std::shared_ptr<HTAlertManager> manager;
};

// A fresh alert suppresses banners, occludes, sets no flags and asks for no times of its own; it
// wants orientation events exactly when it supports two orientations or more.
TEST_F(HTAlertManagerTest, AFreshAlertsAnswers)
{
    auto fresh = alert("fresh");
    EXPECT_TRUE(fresh->suppressesBanners());
    EXPECT_TRUE(fresh->_isOccluding());
    EXPECT_EQ(fresh->flagForActivationSetting(HTActivationSettingNoAnimate), GWSettingFlagNotSet);
    EXPECT_EQ(fresh->autoDimTime(), 0);
    EXPECT_EQ(fresh->autoLockTime(), 0);
    EXPECT_EQ(fresh->aurigaStatusBarStyle(), 400);
    EXPECT_EQ(fresh->copyDisplaySettings()->processSettings(), nullptr);
    for (PWInterfaceOrientationMask mask : {0x2u, 0x6u, 0x18u, 0x1eu}) {
        fresh->setMask(mask);
        EXPECT_EQ(fresh->orientationChangedEventsEnabled(), std::popcount(mask) > 1) << mask;
    }
}

// Records the background-style requests an alert passes to its delegate.
class HTStyleRecordingManager : public HTAlertManagerObserver {
public:
    void alertManagerTopAlertRequestsWallpaperStyleChangeWithAnimationFactory(HTAlertManager&, const std::shared_ptr<HTAlert>& alert,
                                                                              const std::shared_ptr<FNObject>&) override
    {
        requests.push_back(alert->wantsCustomBackgroundStyleForAllWallpaperVariants());
    }
    std::vector<bool> requests;
};

// The same style twice reports once, forced again it reports with the all-variants flag up only
// then; removing a style never set reports nothing.
TEST_F(HTAlertManagerTest, ABackgroundStyleReportsOnceAndAgainWhenForced)
{
    auto styles = std::make_shared<HTStyleRecordingManager>();
    manager->addObserver(styles);
    auto top = alert("top");
    top->removeBackgroundStyleWithAnimationFactory(nullptr);
    manager->activate(top);
    top->setBackgroundStyleWithAnimationFactory(3, nullptr);
    top->setBackgroundStyleWithAnimationFactory(3, nullptr);
    top->setBackgroundStyleWithAnimationFactory(3, nullptr, true);
    EXPECT_EQ(styles->requests, (std::vector<bool>{false, true}));
    EXPECT_FALSE(top->wantsCustomBackgroundStyleForAllWallpaperVariants());
}

// Scene identifiers carry the display, the screen's size and a counter that no two managers share:
// the main workspace's manager, made at boot, has the first.
TEST_F(HTAlertManagerTest, SceneIdentifiersCount)
{
    auto screen = PWScreen::mainScreen();
    const std::string stem = FNFormat("com.varnel.hearth.alerts-%u%@-", screen->_integerDisplayID(), FNStringFromSize(screen->bounds().size));
    auto second = HTAlertManager::make<HTAlertManager>(screen, delegate);
    EXPECT_EQ(HTMainWorkspace::sharedInstance()->alertManager()->alertScene()->identifier(), stem + "0");
    EXPECT_EQ(manager->alertScene()->identifier(), stem + "1");
    EXPECT_EQ(second->alertScene()->identifier(), stem + "2");
}

// B over A: A is suspended in the stack, B is on top, and every callback comes in its order;
// dropping B brings A back marked as returning from a deactivating alert.
TEST_F(HTAlertManagerTest, BOverAAndBack)
{
    auto a = alert("A");
    auto b = alert("B");
    manager->activate(a);
    journal->entries.clear();
    manager->activate(b);
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"willActivate B", "willDeactivate A top", "didChangeTop A > nil",
                                                          "didDeactivate A", "didRemove A", "didDeactivate A top (manager)",
                                                          "didLaunch", "didChangeTop A > B", "didActivate B"}));
    EXPECT_EQ(names(manager->allAlerts()), (std::vector<std::string>{"B", "A"}));
    auto display = a->display();
    journal->entries.clear();
    EXPECT_TRUE(manager->deactivate(b));
    EXPECT_EQ(journal->entries,
              (std::vector<std::string>{"willDeactivate B top", "didChangeTop B > A", "didDeactivate B", "didRemove B",
                                        "willActivate A (53)", "didLaunch", "didChangeTop nil > A", "didActivate A",
                                        "didDeactivate B top (manager)"}));
    EXPECT_EQ(a->display(), display);
    EXPECT_EQ(manager->activeAlert(), a);
}

// An alert standing in for an application: the application knows it as its impersonator on the
// car (workspace type 2) from the start.
class HTStandInAlert : public HTNamedAlert {
public:
    explicit HTStandInAlert(std::string bundleIdentifier) : HTNamedAlert("stand-in"), bundleIdentifier_(std::move(bundleIdentifier)) {}
    std::optional<std::string> _impersonatesApplicationWithBundleID() const override { return bundleIdentifier_; }

private:
    const std::string bundleIdentifier_;
};

// Covered by another alert or taken down without being dismissed, an alert still stands in for its
// application; dismissed, it lets go. Each way of going down is tried on a fresh stand-in.
TEST_F(HTAlertManagerTest, AStandInLetsGoOfItsApplicationOnlyWhenDismissed)
{
    auto maps = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Maps");
    ASSERT_TRUE(maps);
    struct Case {
        const char* name;
        std::function<void(HTAlertManager&, const std::shared_ptr<HTAlert>&)> goDown;
        bool standsIn;
    };
    const Case cases[] = {
        {"covered by another alert", [this](HTAlertManager& m, const std::shared_ptr<HTAlert>&) { m.activate(alert("cover")); }, true},
        {"deactivated", [](HTAlertManager& m, const std::shared_ptr<HTAlert>& a) { EXPECT_TRUE(m.deactivate(a)); }, true},
        {"all deactivated", [](HTAlertManager& m, const std::shared_ptr<HTAlert>&) { m.deactivateAll(); }, true},
        {"dismissed", [](HTAlertManager&, const std::shared_ptr<HTAlert>& a) { a->dismissAlert(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->deactivateAll();
        runUntilIdle();
        auto standIn = std::make_shared<HTStandInAlert>("com.varnel.Maps");
        maps->_setAlertImpersonatorForWorkspaceType(standIn, 2);
        manager->activate(standIn);
        c.goDown(*manager, standIn);
        runUntilIdle();
        EXPECT_NE(manager->activeAlert(), standIn);
        EXPECT_EQ(maps->_alertImpersonatorForWorkspaceType(2) == standIn, c.standsIn);
        const auto held = manager->allAlerts();
        if (std::find(held.begin(), held.end(), standIn) != held.end()) {
            // Uncovered and then dismissed, it lets go.
            EXPECT_TRUE(manager->deactivate(manager->activeAlert()));
            EXPECT_EQ(manager->activeAlert(), standIn);
            EXPECT_EQ(maps->_alertImpersonatorForWorkspaceType(2), standIn);
            standIn->dismissAlert();
            runUntilIdle();
            EXPECT_FALSE(maps->_hasAnyAlertImpersonator());
        }
        maps->_removeAlertImpersonator(standIn);
    }
}

// An alert the manager does not hold is refused with a log line and nobody is told.
TEST_F(HTAlertManagerTest, AnUnknownAlertIsRefused)
{
    FNLogCapture log;
    auto stranger = alert("stranger");
    EXPECT_FALSE(manager->deactivate(stranger));
    EXPECT_TRUE(log.contains("deactivate called on unknown alert: "));
    EXPECT_TRUE(journal->entries.empty());
}

// Deactivating three alerts at once tells one top change, to nothing, and tears the window down a
// main-queue turn later.
TEST_F(HTAlertManagerTest, DeactivateAllTellsOneTopChange)
{
    for (const char* name : {"one", "two", "three"})
        manager->activate(alert(name));
    journal->entries.clear();
    manager->deactivateAll();
    EXPECT_EQ(std::count(journal->entries.begin(), journal->entries.end(), "didChangeTop three > nil"), 1);
    EXPECT_EQ(std::count_if(journal->entries.begin(), journal->entries.end(),
                            [](const std::string& entry) { return entry.starts_with("didChangeTop"); }),
              1);
    EXPECT_EQ(journal->entries.back(), "didChangeTop three > nil");
    EXPECT_NE(std::find(journal->entries.begin(), journal->entries.end(), "willTearDown"), journal->entries.end());
    EXPECT_EQ(std::find(journal->entries.begin(), journal->entries.end(), "didTearDown"), journal->entries.end());
    runUntilIdle();
    EXPECT_EQ(journal->entries.back(), "didTearDown");
    EXPECT_EQ(manager->alertWindow(), nullptr);
    EXPECT_TRUE(manager->allAlerts().empty());
}

// An alert that allows stacking keeps the one below a child with its view; one with noAnimate is
// shown without its animate-in.
TEST_F(HTAlertManagerTest, StackingKeepsBothChildren)
{
    auto below = alert("below", true);
    auto above = alert("above");
    manager->activate(below);
    EXPECT_TRUE(below->display()->shouldAnimateIn());
    above->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingNoAnimate);
    manager->activate(above);
    auto controller = manager->alertWindow()->alertWindowController();
    EXPECT_EQ(controller->childViewControllers().size(), 2u);
    EXPECT_EQ(controller->stackedAlertCount(), 1u);
    EXPECT_EQ(controller->stackedViewForAlert(below), below->display());
    EXPECT_FALSE(above->display()->shouldAnimateIn());
    EXPECT_TRUE(manager->hasStackedAlerts());
}

// The top of three stacked alerts tunnels to the wallpaper: the other two are hidden until the pop.
TEST_F(HTAlertManagerTest, TheTopOfThreeTunnels)
{
    auto first = alert("first", true, true);
    auto second = alert("second", true, true);
    auto top = alert("top", true, true);
    for (const auto& each : {first, second, top})
        manager->activate(each);
    EXPECT_EQ(HTAlertWallpaperTunnelManager::sharedInstance()->dumpTunnelState(),
              "There are currently no hidden alerts; tunnel is not active\n");
    top->setWallpaperTunnelActive(true);
    EXPECT_DOUBLE_EQ(first->display()->alpha(), 0);
    EXPECT_DOUBLE_EQ(second->display()->alpha(), 0);
    EXPECT_DOUBLE_EQ(top->display()->alpha(), 1);
    const std::string state = HTAlertWallpaperTunnelManager::sharedInstance()->dumpTunnelState();
    EXPECT_TRUE(state.starts_with("There are currently 2 hidden alert(s):\n")) << state;
    EXPECT_NE(state.find(FNFormat("  %p [%@] is hiding alerts: ", static_cast<const void*>(top.get()), top->className())), std::string::npos);
    EXPECT_NE(state.find("Alerts hidden by other alerts:\n"), std::string::npos);
    top->setWallpaperTunnelActive(false);
    EXPECT_DOUBLE_EQ(first->display()->alpha(), 1);
    EXPECT_DOUBLE_EQ(second->display()->alpha(), 1);
}

// One hidden alert reads "is" and 1.
TEST_F(HTAlertManagerTest, TheTunnelDumpOfOne)
{
    auto below = alert("below", true, true);
    auto top = alert("top", true, true);
    manager->activate(below);
    manager->activate(top);
    top->setWallpaperTunnelActive(true);
    EXPECT_TRUE(HTAlertWallpaperTunnelManager::sharedInstance()->dumpTunnelState().starts_with(
        "There is currently 1 hidden alert(s):\n"));
}

// The wallpaper stays required while any tunnel is up, also one whose alert hides no other.
TEST_F(HTAlertManagerTest, TheWallpaperIsRequiredUntilTheLastTunnelGoes)
{
    auto alone = alert("alone", true, true);
    manager->activate(alone);
    alone->setWallpaperTunnelActive(true);
    auto top = alert("top", true, true);
    manager->activate(top);
    top->setWallpaperTunnelActive(true);
    auto wallpaper = HTWallpaperController::sharedInstance();
    top->setWallpaperTunnelActive(false);
    EXPECT_TRUE(requiredByTunnels(wallpaper));
    alone->setWallpaperTunnelActive(false);
    EXPECT_FALSE(requiredByTunnels(wallpaper));
}

} // namespace

namespace {

class HTMainAlertManagerTest : public HTAlertManagerTest {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        main = HTAlertManager::make<HTMainAlertManager>(PWScreen::mainScreen(), delegate);
        main->addObserver(journal);
    }
    std::shared_ptr<HTMainAlertManager> main;
};

// An alert over both centres hosts their windows below it, notification centre first, and their
// own windows stop taking touches; dismissing the control centre gives back only its window.
TEST_F(HTMainAlertManagerTest, CentresAreHostedBelowTheAlert)
{
    HTNotificationCenterController::sharedInstance()->presentAnimated(false);
    HTControlCenterController::sharedInstance()->presentAnimated(false);
    runUntilIdle();
    // How much of each window its own drawing covers before it is hosted.
    const auto coverage = [](const std::shared_ptr<PWView>& view) {
        const auto picture = PWViewRenderImage(view, 1);
        return picture ? picture->averageColor()->alpha : -1.0;
    };
    const double ncCoverage = coverage(HTNotificationCenterController::sharedInstance()->window());
    const double ccCoverage = coverage(HTControlCenterController::sharedInstance()->_controlCenterWindow());
    EXPECT_GT(ccCoverage, 0.1);
    auto over = alert("over");
    main->activate(over);
    const auto views = main->hostedAccessoryViewsForAlert(over);
    ASSERT_EQ(views.size(), 2u);
    const auto& shown = main->alertWindow()->alertWindowController()->view()->subviews();
    const auto place = [&](const std::shared_ptr<PWView>& view) { return std::find(shown.begin(), shown.end(), view) - shown.begin(); };
    const double coverages[] = {ncCoverage, ccCoverage};
    for (std::size_t index = 0; index < views.size(); ++index) {
        const auto& view = views[index];
        EXPECT_EQ(view->superview(), main->alertWindow()->alertWindowController()->view());
        EXPECT_LT(place(view), place(over->view())) << "below the alert";
        EXPECT_NEAR(coverage(view), coverages[index], 0.02) << "the host view shows what the window drew";
    }
    auto nc = HTNotificationCenterController::sharedInstance()->window();
    auto cc = HTControlCenterController::sharedInstance()->_controlCenterWindow();
    EXPECT_FALSE(nc->isUserInteractionEnabled());
    EXPECT_FALSE(cc->isUserInteractionEnabled());
    EXPECT_EQ(nc->alpha(), 0) << "no longer drawn over the alert from its own level";
    EXPECT_EQ(cc->alpha(), 0);
    HTRenderScreenToTestImage("alert-over-hosted-centres", 1);
    HTControlCenterController::sharedInstance()->dismissAnimated(false);
    runUntilIdle();
    ASSERT_EQ(main->hostedAccessoryViewsForAlert(over).size(), 1u);
    EXPECT_EQ(main->hostedAccessoryViewsForAlert(over).front(), views.front());
    EXPECT_TRUE(cc->isUserInteractionEnabled());
    EXPECT_EQ(cc->alpha(), 1);
    EXPECT_FALSE(nc->isUserInteractionEnabled());
    main->deactivate(over);
    EXPECT_TRUE(nc->isUserInteractionEnabled());
    EXPECT_EQ(nc->alpha(), 1) << "back in its own place";
}

// A portrait-only alert holds the interface in portrait until the last such alert leaves; the
// status bar's alert layer is active while any alert is up.
TEST_F(HTMainAlertManagerTest, PortraitOnlyAlertsHoldPortrait)
{
    auto first = alert("first");
    first->setMask(PWInterfaceOrientationMaskPortrait);
    auto second = alert("second", true);
    second->setMask(PWInterfaceOrientationMaskPortrait);
    main->activate(first);
    EXPECT_TRUE(main->holdsPortraitOrientationLock());
    EXPECT_FALSE(main->defaultShouldAutorotateForAlert(*first));
    EXPECT_EQ(HTAppStatusBarManager::sharedInstance()->topmostActiveLayoutLayer(), 2);
    main->activate(second);
    main->deactivate(second);
    EXPECT_TRUE(main->holdsPortraitOrientationLock());
    main->deactivate(first);
    EXPECT_FALSE(main->holdsPortraitOrientationLock());
    EXPECT_EQ(HTAppStatusBarManager::sharedInstance()->topmostActiveLayoutLayer(), 0);
}

} // namespace

namespace {

// An alert whose display is a tint of the colour over the whole screen.
class HTTintAlert : public HTNamedAlert {
public:
    HTTintAlert(std::string name, std::shared_ptr<PWColor> tint) : HTNamedAlert(std::move(name), true, true), tint_(std::move(tint)) {}
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override
    {
        auto display = std::make_shared<HTAlertView>(FNRect{{0, 0}, size});
        display->setBackgroundColor(tint_);
        return display;
    }

private:
    const std::shared_ptr<PWColor> tint_;
};

// A translucent alert over a red one on the home screen: without a tunnel both tints and the icons
// show; with the top alert's tunnel only the wallpaper shows through its tint.
TEST_F(HTAlertManagerTest, ATranslucentAlertOverTheHomeScreenWithAndWithoutTunnel)
{
    auto below = std::make_shared<HTTintAlert>("below", PWColor::colorWithRedGreenBlueAlpha(0.9, 0.1, 0.1, 0.6));
    auto top = std::make_shared<HTTintAlert>("top", PWColor::colorWithWhiteAlpha(0, 0.25));
    manager->activate(below);
    manager->activate(top);
    runUntilIdle();
    auto plain = HTRenderScreenToTestImage("alert-translucent-over-home", 1);
    top->setWallpaperTunnelActive(true);
    runUntilIdle();
    auto tunnelled = HTRenderScreenToTestImage("alert-translucent-tunnel-to-wallpaper", 1);
    ASSERT_TRUE(plain && tunnelled);
    const int x = plain->pixelWidth() / 2;
    const int y = plain->pixelHeight() / 2;
    const auto redness = [x, y](const std::shared_ptr<GXImage>& image) { return image->pixelAt(x, y).red - image->pixelAt(x, y).blue; };
    EXPECT_GT(redness(plain), 0.25);
    EXPECT_LT(redness(tunnelled), 0.15);
    top->setWallpaperTunnelActive(false);
    runUntilIdle();
    auto back = HTRenderScreenToTestImage("alert-translucent-after-tunnel", 1);
    EXPECT_EQ(back->pixelAt(x, y), plain->pixelAt(x, y));
}

} // namespace
