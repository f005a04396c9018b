#include "bulletins/HTBulletinRootViewController.h"
#include "bulletins/HTBulletinWindow.h"
#include "bulletins/HTBulletinWindowController.h"
#include "controlcenter/HTControlCenterController.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "postwall/POBulletin.h"
#include "support/HTTestBannerSource.h"
#include "toolkit/PWWindow.h"
#include "support/HTApplicationScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct RecordingBusyClient : HTBulletinBusyClient {
    RecordingBusyClient(std::string name, std::vector<std::string>& told) : name_(std::move(name)), told_(told) {}
    void bulletinWindowStoppedBeingBusy() override
    {
        told_.push_back(name_);
        if (onTold_)
            onTold_();
    }
    std::string name_;
    std::vector<std::string>& told_;
    std::function<void()> onTold_;
};

struct Client : HTBulletinWindowClient {
    explicit Client(bool key) : key_(key) {}
    bool requiresKeyWindow() const override { return key_; }
    void bulletinWindowDidBecomeKey() override { ++becameKey_; }
    void bulletinWindowDidResignKey() override { ++resignedKey_; }
    bool key_;
    int becameKey_ = 0;
    int resignedKey_ = 0;
};

class HTBulletinWindowControllerTest : public testing::Test {
protected:
    ~HTBulletinWindowControllerTest() override { FNRunLoopTesting::resetForTesting(); }

    FNVirtualClockScope clock_;
    // The lock screen the window consults is made for the application object.
    HTApplicationScope application_;
    std::shared_ptr<HTBulletinWindowController> controller_ = HTBulletinWindowController::sharedInstance();
};

// A step sets (+) or clears (-) a reason; `told` is who heard the window was free after it.
struct BusyStep {
    char op;
    std::string reason;
    std::vector<std::string> told;
};
struct BusyCase {
    const char* name;
    std::vector<BusyStep> steps;
    bool firstMakesBusyAgain = false;
};

class HTBulletinWindowBusyTest : public HTBulletinWindowControllerTest, public testing::WithParamInterface<BusyCase> {};

} // namespace

// Reasons are a set: a client hears the window is free only when the last reason goes, and one
// that makes it busy again in the call keeps the clients after it from hearing.
TEST_P(HTBulletinWindowBusyTest, TellsClientsWhenTheLastReasonGoes)
{
    std::vector<std::string> told;
    auto first = std::make_shared<RecordingBusyClient>("first", told);
    auto second = std::make_shared<RecordingBusyClient>("second", told);
    if (GetParam().firstMakesBusyAgain)
        first->onTold_ = [&] { controller_->setBusyForReason(true, "again"); };
    controller_->addBusyClient(first);
    controller_->addBusyClient(second);
    for (const auto& step : GetParam().steps) {
        told.clear();
        controller_->setBusyForReason(step.op == '+', step.reason);
        EXPECT_EQ(told, step.told) << step.op << step.reason;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HTBulletinWindowBusyTest,
    testing::Values(BusyCase{"SameReasonTwiceClearedOnce", {{'+', "a", {}}, {'+', "a", {}}, {'-', "a", {"first", "second"}}}},
                    BusyCase{"TwoReasons", {{'+', "a", {}}, {'+', "b", {}}, {'-', "a", {}}, {'-', "b", {"first", "second"}}}},
                    BusyCase{"ClearingAnUnsetReason", {{'-', "a", {}}, {'+', "a", {}}, {'-', "b", {}}}},
                    BusyCase{"ClientMakesItBusyAgain", {{'+', "a", {}}, {'-', "a", {"first"}}, {'-', "again", {"first"}}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The window lives from the first client to the last, above the lock screen and secure; it is
// key while a client needs the keyboard and gives that up when the last such client goes.
TEST_F(HTBulletinWindowControllerTest, WindowLivesFromFirstClientToLast)
{
    auto plain = std::make_shared<Client>(false);
    auto typing = std::make_shared<Client>(true);
    controller_->addWindowClient(plain);
    auto window = controller_->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowLevel(), PWHearthLockScreenWindowLevel + 8);
    EXPECT_FALSE(window->isHidden());
    EXPECT_TRUE(window->_isSecure());
    EXPECT_EQ(window->debugName(), "HTBulletinWindow");
    EXPECT_FALSE(window->isKeyWindow());

    controller_->addWindowClient(typing);
    controller_->addWindowClient(typing);
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(typing->becameKey_, 1);

    controller_->removeWindowClient(typing);
    EXPECT_FALSE(window->isKeyWindow());
    EXPECT_EQ(typing->resignedKey_, 1);
    EXPECT_EQ(controller_->window(), window);

    controller_->removeWindowClient(plain);
    controller_->removeWindowClient(plain);
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(controller_->window(), nullptr);
    EXPECT_EQ(controller_->rootViewController(), nullptr);
}

// Giving up key status hands it back to the window that was key before.
TEST_F(HTBulletinWindowControllerTest, KeyStatusGoesBackToThePreviousWindow)
{
    auto before = std::make_shared<PWWindow>();
    before->makeKeyAndVisible();
    auto typing = std::make_shared<Client>(true);
    controller_->addWindowClient(typing);
    EXPECT_EQ(PWWindow::keyWindow(), controller_->window());
    controller_->removeWindowClient(typing);
    EXPECT_EQ(PWWindow::keyWindow(), before);
}

// A touch on an empty part of the window falls through; one on content stays.
TEST_F(HTBulletinWindowControllerTest, TouchesOnEmptyPartsFallThrough)
{
    auto client = std::make_shared<Client>(false);
    auto child = std::make_shared<PWViewController>();
    controller_->addWindowClientWithChildViewController(client, child);
    auto window = controller_->window();
    auto content = std::make_shared<PWView>(FNRect{{0, 0}, {100, 60}});
    controller_->rootViewController()->view()->addSubview(content);
    window->layoutIfNeeded();
    EXPECT_EQ(window->hitTestWithEvent({50, 30}, nullptr), content);
    EXPECT_EQ(window->hitTestWithEvent({50, 300}, nullptr), nullptr);
    EXPECT_EQ(child->parentViewController(), controller_->rootViewController());
    controller_->removeWindowClientWithChildViewController(client, child);
    EXPECT_EQ(child->parentViewController(), nullptr);
    EXPECT_EQ(controller_->window(), nullptr);
}

// With the home screen in front no bulletin is silenced by an application.
TEST_F(HTBulletinWindowControllerTest, HomeScreenSilencesNoBulletin)
{
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setSectionID("com.varnel.Mailer");
    bulletin->setSuppressesAlertsWhenAppIsActive(true);
    EXPECT_FALSE(HTBulletinWindowController::shouldSuppressAlertForBulletin(bulletin));
}

// The notification centre may not be pulled over the control centre, nor over a banner unless
// the pull starts on the banner itself.
TEST_F(HTBulletinWindowControllerTest, NotificationCentreGestureRefusals)
{
    EXPECT_TRUE(controller_->allowsShowNotificationsGesture());
    auto source = HTTestShowBanner();
    EXPECT_FALSE(controller_->allowsShowNotificationsGesture());
    EXPECT_TRUE(controller_->_allowsShowNotificationsGestureFromBanner(true));
    EXPECT_TRUE(controller_->allowsDismissBannerGesture());
    HTControlCenterController::sharedInstance()->presentAnimated(false);
    EXPECT_FALSE(controller_->_allowsShowNotificationsGestureFromBanner(true));
}
