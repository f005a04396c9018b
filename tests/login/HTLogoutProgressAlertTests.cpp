#include "applications/HTApplication.h"
#include "foundation/FNPropertyListSerialization.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "login/HTLogoutProgressAlertView.h"
#include "login/HTLogoutProgressAlertViewController.h"
#include "login/HTUserMonogramView.h"
#include "login/HTUserSessionController.h"
#include "stagehand/SHProcessManager.h"
#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "workspace/HTUnlockedShellTestCase.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kLogoutStringsPath = "/System/Library/Hearth.app/en.lproj/Hearth.strings";

// A shared device whose user "ava" logs out while applications still run: the alert they see.
class HTLogoutProgressAlertTest : public HTUnlockedShellTestCase {
protected:
    explicit HTLogoutProgressAlertTest(const std::string& device = "demo-phone", std::string givenName = "Ava",
                                       std::optional<std::string> nameFormat = std::nullopt)
        : HTUnlockedShellTestCase(device)
    {
        auto plist = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
        plist->set("UserSessions", FNValue::dictionary({{"MultiUser", true},
                                                        {"User", "ava"},
                                                        {"GivenName", givenName},
                                                        {"FamilyName", "Lund"}}));
        writePlist("/device.plist", *plist);
        if (nameFormat) {
            auto strings = FNPropertyListSerialization::propertyListWithContentsOfFile(kLogoutStringsPath);
            strings->set("LOGOUT_GOODBYE_USER_NAME_FORMAT", *nameFormat);
            writePlist(kLogoutStringsPath, *strings);
        }
    }
    // Logs out with the applications slow to exit, so the alert shows them.
    std::shared_ptr<HTLogoutProgressAlertView> logOut()
    {
        SHProcessManager::sharedInstance()->setExitDelay(30);
        hearth()->userSessionController()->logout();
        runTransitions();
        auto alert = std::dynamic_pointer_cast<HTLogoutProgressAlertViewController>(HTWorkspaceActiveAlert());
        return alert ? alert->progressView() : nullptr;
    }
    void launchSuspended(const std::string& bundleIdentifier)
    {
        HTWorkspaceLaunchApplicationSuspendedIfNotRunning(app(bundleIdentifier));
        runTransitions();
    }
    static std::vector<std::string> pendingNames(const HTLogoutProgressAlertView& view)
    {
        std::vector<std::string> names;
        for (const auto& application : view.pendingApplications())
            names.push_back(application->displayName());
        return names;
    }
};

} // namespace

// Applications are listed most recent first, those the switcher does not show after them by name,
// and one without a home-screen icon not at all; the first is named with its icon.
TEST_F(HTLogoutProgressAlertTest, ListsTheApplicationsInRecentsOrder)
{
    launch(kNotes);
    launch(kMaps);
    launchSuspended("com.varnel.clockapp");
    launchSuspended("com.varnel.calculator");
    launchSuspended("com.varnel.mauvelsteward");
    auto view = logOut();
    ASSERT_NE(view, nullptr);
    // The mailer the boot started in the background is among those the switcher does not show.
    EXPECT_EQ(pendingNames(*view), (std::vector<std::string>{"Maps", "Notes", "Calculator", "Clock", "Mail"}));
    EXPECT_EQ(view->goodbyeLabel()->text(), "Goodbye, Ava");
    EXPECT_EQ(view->savingDocumentsLabel()->text(), "Saving documents from");
    EXPECT_EQ(view->blameAppNameLabel()->text(), "Maps");
    EXPECT_NE(view->blameAppIconView()->image(), nullptr);
    EXPECT_FALSE(view->blameContainerView()->isHidden());
    EXPECT_EQ(view->savingDocumentsMoreLabel()->text(), "and 4 more");
    HTRenderScreenToTestImage("logout-alert-phone", 1);

    // Each exit shortens the list; when the last is gone the screen is frozen without the row.
    advance(31);
    runUntilIdle();
    EXPECT_TRUE(view->pendingApplications().empty());
    EXPECT_FALSE(view->isProgressVisible());
    EXPECT_TRUE(view->savingDocumentsActivityAndLabelContainerView()->isHidden());
}

// Three applications: the first is named, the last line counts the other two; one alone has no
// last line; none shows the plain saving text.
TEST_F(HTLogoutProgressAlertTest, CountsTheApplicationsAfterTheFirst)
{
    struct Case {
        std::vector<const char*> running;
        std::string saving;
        bool moreHidden;
        std::string more;
    };
    const Case cases[] = {
        {{kNotes, kMaps, "com.varnel.calculator"}, "Saving documents from", false, "and 2 more"},
        {{kNotes}, "Saving documents from", true, ""},
        {{}, "Saving documents…", true, ""},
    };
    auto view = HTLogoutProgressAlertView::withFrame(FNRect::make(0, 0, 375, 667));
    for (const Case& test : cases) {
        std::vector<std::shared_ptr<HTApplication>> applications;
        for (const char* identifier : test.running)
            applications.push_back(app(identifier));
        view->setPendingApplications(applications);
        EXPECT_EQ(view->savingDocumentsLabel()->text(), test.saving);
        EXPECT_EQ(view->blameContainerView()->isHidden(), test.running.empty());
        EXPECT_EQ(view->savingDocumentsMoreLabel()->isHidden(), test.moreHidden);
        if (!test.moreHidden) {
            EXPECT_EQ(view->savingDocumentsMoreLabel()->text(), test.more);
        }
    }
}

namespace {

struct GoodbyeCase {
    const char* name;
    const char* format;
    const char* givenName;
    const char* goodbye;
};

void PrintTo(const GoodbyeCase& test, std::ostream* out)
{
    *out << test.name;
}

class HTLogoutGoodbyeTest : public HTLogoutProgressAlertTest, public testing::WithParamInterface<GoodbyeCase> {
protected:
    HTLogoutGoodbyeTest() : HTLogoutProgressAlertTest("demo-phone", GetParam().givenName, GetParam().format) {}
};

} // namespace

// The goodbye names the user by the format's token; an unknown token or a missing name says
// goodbye without one.
TEST_P(HTLogoutGoodbyeTest, NamesTheUserByTheToken)
{
    auto view = logOut();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->goodbyeLabel()->text(), GetParam().goodbye);
}

INSTANTIATE_TEST_SUITE_P(Tokens, HTLogoutGoodbyeTest,
                         testing::Values(GoodbyeCase{"FirstName", "<firstname>", "Ava", "Goodbye, Ava"},
                                         GoodbyeCase{"Surname", "<surname>", "Ava", "Goodbye, Lund"},
                                         GoodbyeCase{"FullName", "Dear <fullname>", "Ava", "Goodbye, Dear Ava Lund"},
                                         GoodbyeCase{"MiddleName", "<middlename>", "Ava", "Goodbye"},
                                         GoodbyeCase{"NoGivenName", "<firstname>", "", "Goodbye"},
                                         GoodbyeCase{"NoToken", "friend", "Ava", "Goodbye"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The places of the goodbye, the last line and the monogram by device and orientation.
TEST(HTLogoutProgressAlertOffsetsTest, FollowDeviceAndOrientation)
{
    using Offsets = HTLogoutProgressAlertLayoutOffsets;
    EXPECT_EQ(HTLogoutProgressAlertView::offsetsFor(false, 1), (Offsets{184, -128, -20}));
    EXPECT_EQ(HTLogoutProgressAlertView::offsetsFor(false, 4), (Offsets{138, -78.5, 0}));
    EXPECT_EQ(HTLogoutProgressAlertView::offsetsFor(true, 2), (Offsets{315, -212, -20}));
    EXPECT_EQ(HTLogoutProgressAlertView::offsetsFor(true, 3), (Offsets{184, -124.5, -20}));
}

namespace {

class HTLogoutProgressAlertTabletTest : public HTLogoutProgressAlertTest {
protected:
    HTLogoutProgressAlertTabletTest() : HTLogoutProgressAlertTest("demo-tablet") {}
};

} // namespace

// The 1366-point tablet: portrait puts the goodbye 315 points down; turned to landscape, 184
// points down with the monogram 20 points above the centre, still over the darkened wallpaper
// so that its white labels show.
TEST_F(HTLogoutProgressAlertTabletTest, LandscapeOnTheLargeTablet)
{
    launch(kNotes);
    auto view = logOut();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->offsets(), (HTLogoutProgressAlertLayoutOffsets{315, -212, -20}));
    HTRenderScreenToTestImage("logout-alert-tablet", 0.5);
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(3);
    runUntilIdle();
    advance(1.0);
    runTransitions();
    EXPECT_EQ(view->offsets(), (HTLogoutProgressAlertLayoutOffsets{184, -124.5, -20}));
    view->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(view->userAvatarView()->center().y, 1024.0 / 2 - 20);
    auto screen = HTRenderScreenToTestImage("logout-alert-tablet-landscape", 0.5);
    ASSERT_TRUE(screen);
    const FNSize size = screen->size();
    // Nothing white behind it: bands across the screen clear of the labels are dark.
    for (double y : {size.height * 0.3, size.height * 0.7})
        EXPECT_LT(HTLightestLightnessInRect(*screen, {{0, y}, {size.width, 1}}), 0.6) << y;
    EXPECT_GT(HTLightestLightnessInRect(*screen, {{0, 0}, size}), 0.9) << "the white labels show";
}
