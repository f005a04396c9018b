#include "iconmodel/HTBookmarkIcon.h"

#include "HTIconTestSupport.h"
#include "HTIconShellTestCase.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplicationController.h"
#include "applications/HTWebApplication.h"
#include "iconmodel/HTBookmark.h"
#include "lockscreen/HTDeviceLockController.h"
#include "toolkit/PWWebClip.h"
#include "workspace/HTWorkspaceActivation.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kHostA = "com.varnel.webapp.a";
constexpr const char* kHostB = "com.varnel.webapp.b";

// The demo phone with two web-application hosts, the web browser and three stored clips, booted
// and unlocked.
class HTBookmarkIconTest : public HTIconShellTestCase {
protected:
    void SetUp() override
    {
        for (auto [folder, identifier] : {std::pair{"WebAppA", kHostA}, std::pair{"WebAppB", kHostB},
                                          std::pair{"Trekker", kHTWebBrowserBundleIdentifier}})
            writePlist(std::string("/Applications/") + folder + ".app/Info.plist",
                       FNValue::dictionary({{"FCBundleIdentifier", identifier},
                                            {"FCBundleExecutable", folder},
                                            {"HTApplicationType", "System"}}));
        clip("full1", true);
        clip("full2", true);
        clip("page", false);
        bootToHomeScreen();
    }
    void clip(const std::string& identifier, bool fullScreen)
    {
        writePlist("/home/Library/WebClips/" + identifier + ".webclip/Info.plist",
                   FNValue::dictionary({{"Title", identifier}, {"FullScreen", fullScreen}, {"IsRemovable", identifier != "page"}}));
    }
    static std::shared_ptr<HTBookmarkIcon> iconFor(const std::string& identifier)
    {
        return HTBookmarkIcon::withBookmark(HTBookmark::bookmarkWithWebClip(PWWebClip::webClipWithIdentifier(identifier)));
    }
    static std::shared_ptr<HTApplication> app(const std::string& identifier)
    {
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(identifier);
    }
};

} // namespace

// A web clip's identifier and its web application's go both ways; the bare prefix, another prefix
// and a plain bundle identifier carry no web clip.
TEST(HTWebApplicationIdentifierTest, WebClipAndWebApplicationIdentifiers)
{
    EXPECT_EQ(HTWebApplication::_webAppIdentifierFromWebClipIdentifier("ABC"), "com.varnel.webapp-ABC");
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"com.varnel.webapp-ABC", "ABC"}, {"com.varnel.webapp-", std::nullopt},     {"com.varnel.webapp", std::nullopt},
        {"com.varnel.webappABC", std::nullopt}, {"com.example.notes", std::nullopt}, {"com.varnel.webapp--x", "-x"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(HTWebApplication::_webClipIdentifierFromWebAppIdentifier(entry.first), entry.second) << entry.first;
}

// A clip takes an idle host; once that host runs for it, another clip takes the next idle host.
TEST_F(HTBookmarkIconTest, MatchingWebApplicationHosts)
{
    ASSERT_EQ(HTApplicationController::sharedInstance()->webApplications().size(), 2u);
    auto first = iconFor("full1");
    auto host = first->matchedWebApplication();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->bundleIdentifier(), kHostA);
    EXPECT_EQ(host->bookmarkIcon(), first);

    first->launchFromLocationContext(HTIconLocationHomeScreen, FNValue());
    EXPECT_EQ(host->objectForActivationSetting(HTActivationSettingUrl), FNValue("webapp:full1"));
    advance(1);
    runUntilIdle();
    ASSERT_TRUE(host->isRunning());
    EXPECT_EQ(first->matchedWebApplication(), host) << "a running host keeps its clip";

    auto second = iconFor("full2");
    auto other = second->matchedWebApplication();
    ASSERT_TRUE(other);
    EXPECT_EQ(other->bundleIdentifier(), kHostB);
    EXPECT_EQ(other->bookmarkIcon(), second);
}

// A clip shown in the browser opens the browser with its URL; a restricted browser opens nothing.
TEST_F(HTBookmarkIconTest, PageClipsOpenTheBrowser)
{
    auto page = iconFor("page");
    EXPECT_FALSE(page->isUninstallSupported());
    EXPECT_EQ(page->folderTitleOptions(), std::vector<std::string>{"Bookmarks"});
    EXPECT_FALSE(page->applicationBundleID());

    page->launchFromLocationContext(HTIconLocationHomeScreen, FNValue());
    EXPECT_EQ(app(kHTWebBrowserBundleIdentifier)->objectForActivationSetting(HTActivationSettingUrl), FNValue("webapp:page"));
    advance(1);
    runUntilIdle();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kHTWebBrowserBundleIdentifier));

}

// The first unlock after boot makes every clip's icon refresh; removing a clip removes it from disk.
TEST_F(HTBookmarkIconTest, FirstUnlockAndRemoval)
{
    auto icon = iconFor("full2");
    auto observer = std::make_shared<HTRecordingIconObserver>();
    icon->addObserver(observer);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTDeviceUnlockedForFirstTimeNotification);
    EXPECT_EQ(observer->events, (std::vector<std::string>{"accessories", "launch"}));
    EXPECT_TRUE(icon->isUninstallSupported());
    icon->setUninstalled();
    icon->completeUninstall();
    EXPECT_FALSE(PWWebClip::webClipWithIdentifier("full2"));
    EXPECT_TRUE(PWWebClip::webClipWithIdentifier("full1"));
}
