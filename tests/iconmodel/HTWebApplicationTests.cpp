#include "HTIconShellTestCase.h"

#include "animations/HTZoomView.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplicationController.h"
#include "applications/HTWebApplication.h"
#include "compositing/GXImage.h"
#include "core/HTUIController.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTRootFolder.h"
#include "toolkit/PWTouchInjector.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "iconmodel/HTBookmark.h"
#include "iconmodel/HTBookmarkIcon.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHSSceneSnapshotRequestAction.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWebClip.h"
#include "support/HTTestImages.h"
#include "workspace/HTWorkspaceActivation.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kWebContainer = "com.varnel.webapp";
constexpr const char* kWebHostA = "com.varnel.webapp.a";
constexpr const char* kWebHostB = "com.varnel.webapp.b";

// The demo phone with the system's web-application container and two hosts, and stored
// full-screen clips: "news" plain, "retro" in classic mode with startup pictures.
class HTWebApplicationTest : public HTIconShellTestCase {
protected:
    void SetUp() override
    {
        // The container keeps the clips' data in a data container of its own.
        writePlist("/Applications/WebApp.app/Info.plist",
                   FNValue::dictionary({{"FCBundleIdentifier", kWebContainer}, {"FCBundleExecutable", "WebApp"},
                                        {"HTApplicationType", "User"}}));
        for (auto [folder, identifier] : {std::pair{"WebAppA", kWebHostA}, std::pair{"WebAppB", kWebHostB}})
            writePlist(std::string("/Applications/") + folder + ".app/Info.plist",
                       FNValue::dictionary({{"FCBundleIdentifier", identifier},
                                            {"FCBundleExecutable", folder},
                                            {"HTApplicationType", "System"}}));
        writePlist("/home/Library/WebClips/news.webclip/Info.plist",
                   FNValue::dictionary({{"Title", "Morning News"}, {"URL", "https://news.example/"}, {"FullScreen", true}}));
        writePlist("/home/Library/WebClips/retro.webclip/Info.plist",
                   FNValue::dictionary({{"Title", "Retro"}, {"FullScreen", true}, {"ClassicMode", 1}}));
        writeStartupPicture("retro", "startup.png", 320, 480);
        writeStartupPicture("retro", "startup-landscape.png", 480, 320);
        bootToHomeScreen();
    }
    static void writeStartupPicture(const std::string& clip, const std::string& file, int width, int height)
    {
        auto bitmap = TZBitmap::create(width, height);
        bitmap->fillRect(FNRect::make(0, 0, width, height), 0x3366ccff);
        ASSERT_TRUE(bitmap->sharedImage(1)->writePNGToFile("/home/Library/WebClips/" + clip + ".webclip/" + file));
    }
    static std::shared_ptr<HTBookmarkIcon> iconFor(const std::string& identifier)
    {
        return HTBookmarkIcon::withBookmark(HTBookmark::bookmarkWithWebClip(PWWebClip::webClipWithIdentifier(identifier)));
    }
    // A finger on the clip's icon on the home screen, its page shown first.
    void tapClipIcon(const std::string& identifier)
    {
        auto icons = HTIconController::sharedInstance();
        auto icon = icons->model()->bookmarkIconForWebClipIdentifier(identifier);
        ASSERT_TRUE(icon);
        const auto lists = icons->model()->rootFolder()->lists();
        for (std::size_t page = 0; page < lists.size(); ++page) {
            if (lists[page]->containsIcon(icon)) {
                ASSERT_TRUE(icons->scrollToIconListAtIndexAnimate(long(page), false));
            }
        }
        HTUIController::sharedInstance()->window()->layoutIfNeeded();
        auto view = icons->homescreenIconViewMap()->mappedIconViewForIcon(icon);
        ASSERT_TRUE(view);
        const FNPoint inWindow = view->convertPointToView(view->iconImageCenter(), nullptr);
        const FNRect window = view->window()->frame();
        PWTouchInjector().tapAtPoint({window.minX() + inWindow.x, window.minY() + inWindow.y});
        runUntilIdle();
    }
    static std::shared_ptr<HTWebApplication> host(const std::string& identifier)
    {
        return std::dynamic_pointer_cast<HTWebApplication>(
            HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(identifier));
    }
};

} // namespace

// A host serving a clip takes the clip's name, icon identifier and URL, and the container's data;
// without a clip it is the host it is.
TEST_F(HTWebApplicationTest, AHostServingAClipSpeaksForIt)
{
    auto a = host(kWebHostA);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isWebApplication());
    EXPECT_FALSE(HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes")->isWebApplication());
    EXPECT_EQ(a->iconIdentifier(), kWebHostA);
    EXPECT_EQ(a->sceneIdentifierForDisplay(nullptr), kWebHostA);
    EXPECT_FALSE(a->launchURL());

    a->setBookmarkIcon(iconFor("news"));
    EXPECT_EQ(a->displayName(), "Morning News");
    EXPECT_EQ(a->iconIdentifier(), "news");
    EXPECT_EQ(a->launchURL(), std::optional<std::string>("webapp:news"));
    ASSERT_TRUE(HTWebApplication::_primaryWebAppInfo());
    EXPECT_EQ(HTWebApplication::_primaryWebAppInfo()->bundleIdentifier(), kWebContainer);
    EXPECT_EQ(HTWebApplication::_dataContainerURL(), "/home/Containers/Data/com.varnel.webapp");
    EXPECT_EQ(a->sandboxPath(), HTWebApplication::_dataContainerURL());
}

// Scene identifiers come from the clip: on the main display its web-application identifier, on
// any other display with the display's type name after " - ".
TEST_F(HTWebApplicationTest, SceneIdentifiersFollowTheClip)
{
    auto a = host(kWebHostA);
    a->setBookmarkIcon(iconFor("news"));
    const auto external = std::make_shared<SHSDisplay>(SHSDisplayTypeExternal, 7);
    const auto car = std::make_shared<SHSDisplay>(SHSDisplayTypeCar, 8);
    const std::vector<std::pair<std::shared_ptr<SHSDisplay>, std::string>> table = {
        {nullptr, "com.varnel.webapp-news"},
        {std::make_shared<SHSDisplay>(SHSDisplayTypeMain, 1), "com.varnel.webapp-news"},
        {external, "com.varnel.webapp-news - External"},
        {car, "com.varnel.webapp-news - Car"},
    };
    for (const auto& [display, expected] : table)
        EXPECT_EQ(a->sceneIdentifierForDisplay(display), expected) << expected;
    EXPECT_EQ(a->mainSceneID(), "com.varnel.webapp-news");
}

// A clip in classic mode makes its host default to the scaled mode, any other clip to none; the
// same icon again changes nothing. The startup picture is the clip's, upright in classic mode.
TEST_F(HTWebApplicationTest, ClassicModeAndStartupPicturesComeFromTheClip)
{
    auto a = host(kWebHostA);
    EXPECT_FALSE(a->_customStartupImageForLaunchingOrientation(1)) << "no clip";
    auto retro = iconFor("retro");
    a->setBookmarkIcon(retro);
    EXPECT_EQ(a->defaultClassicModeOverride(), 1);
    a->setDefaultClassicModeOverride(-1);
    a->setBookmarkIcon(retro);
    EXPECT_EQ(a->defaultClassicModeOverride(), -1) << "the same icon again";
    auto upright = a->_customStartupImageForLaunchingOrientation(3);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->size().width * upright->scale(), 320);

    a->setBookmarkIcon(iconFor("news"));
    EXPECT_EQ(a->defaultClassicModeOverride(), 0);
    EXPECT_FALSE(a->_customStartupImageForLaunchingOrientation(1)) << "the clip has no picture";
}

// Two clips tapped on the home screen run full screen one after the other, each sent home with
// its picture saved: both
// pictures are in the container's one manifest, under each clip's scene identifier.
TEST_F(HTWebApplicationTest, TwoClipsSaveIntoOneManifest)
{
    const auto runAndSendHome = [&](const std::string& clip) -> std::shared_ptr<HTWebApplication> {
        tapClipIcon(clip);
        for (int step = 0; step < 20; ++step) {
            advance(0.25);
            runUntilIdle();
        }
        auto served = HTIconController::sharedInstance()->model()->bookmarkIconForWebClipIdentifier(clip)->matchedWebApplication();
        if (!served || !served->isRunning())
            return nullptr;
        const std::string sceneID = served->mainSceneID();
        auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(sceneID);
        if (!scene)
            return nullptr;
        HTUIController::sharedInstance()->clickedMenuButton();
        for (int step = 0; step < 20; ++step) {
            advance(0.25);
            runUntilIdle();
        }
        // The page answers the host's snapshot action by asking for its whole screen to be kept.
        auto context = std::make_shared<SHSSceneSnapshotContext>(sceneID, "");
        context->setFrame(PWScreen::mainScreen()->_referenceBounds());
        context->setScale(PWScreen::mainScreen()->scale());
        auto request = std::make_shared<SHSSceneSnapshotRequestAction>(SHSSceneSnapshotRequestAction::kTypePerform, context);
        SHSceneManager::sharedInstance()->simulateClientActionsForScene(scene, {request});
        runUntilIdle();
        return served;
    };
    auto first = runAndSendHome("news");
    ASSERT_TRUE(first);
    auto second = runAndSendHome("retro");
    ASSERT_TRUE(second);
    EXPECT_NE(first, second) << "the first still runs for its clip";

    const auto manifest = HTWebApplication::_sharedSnapshotManifest();
    EXPECT_EQ(first->_snapshotManifest(), manifest);
    EXPECT_EQ(second->_snapshotManifest(), manifest);
    EXPECT_EQ(manifest->bundleIdentifier(), kWebContainer);
    EXPECT_EQ(HTWebApplication::_snapshotDirectory(), FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(kWebContainer));
    FKApplicationSnapshotPredicate saved;
    saved.contentTypeMask = 1u << FKApplicationSnapshot::kContentTypeApplication;
    EXPECT_EQ(manifest->snapshotsForGroupIDMatchingPredicate("com.varnel.webapp-news", saved).size(), 1u);
    EXPECT_EQ(manifest->snapshotsForGroupIDMatchingPredicate("com.varnel.webapp-retro", saved).size(), 1u);
    // Both on disk, in the one folder.
    FKApplicationSnapshotManifest reread(kWebContainer);
    EXPECT_EQ(reread.snapshotsForGroupIDMatchingPredicate("com.varnel.webapp-news", saved).size(), 1u);
    EXPECT_EQ(reread.snapshotsForGroupIDMatchingPredicate("com.varnel.webapp-retro", saved).size(), 1u);
}

// The hosts make no icons of their own: on the home screen each clip's bookmark icon stands for
// the host that runs it.
TEST_F(HTWebApplicationTest, TheClipsIconStandsForItsHost)
{
    auto model = HTIconController::sharedInstance()->model();
    for (const char* identifier : {kWebHostA, kWebHostB}) {
        SCOPED_TRACE(identifier);
        EXPECT_FALSE(host(identifier)->iconClass());
        EXPECT_FALSE(model->applicationIconForBundleIdentifier(identifier));
        EXPECT_FALSE(model->leafIconForIdentifier(identifier));
    }
    EXPECT_TRUE(model->bookmarkIconForWebClipIdentifier("news"));
    EXPECT_TRUE(model->bookmarkIconForWebClipIdentifier("retro"));
}

// A clip launched with nothing saved zooms up from the startup picture its page names (upright in
// classic mode), not from black; a clip without one still starts on black.
TEST_F(HTWebApplicationTest, ALaunchWithNothingSavedShowsTheStartupPicture)
{
    const auto zoomPictureOf = [&](const std::string& clip, int orientation) -> std::shared_ptr<GXImage> {
        tapClipIcon(clip);
        auto served = HTIconController::sharedInstance()->model()->bookmarkIconForWebClipIdentifier(clip)->matchedWebApplication();
        if (!served)
            return nullptr;
        auto zoom = HTUIController::zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorImageNameDecodeImage(
            served, served->mainSceneID(), orientation, nullptr, std::nullopt, true);
        return zoom ? HTRenderViewToTestImage(std::static_pointer_cast<PWView>(zoom), "web-clip-launch-" + clip, 1) : nullptr;
    };
    auto retro = zoomPictureOf("retro", 3);
    ASSERT_TRUE(retro);
    const auto middle = retro->pixelAt(retro->pixelWidth() / 2, retro->pixelHeight() / 2);
    EXPECT_NEAR(middle.red, 0x33 / 255.0, 0.01);
    EXPECT_NEAR(middle.green, 0x66 / 255.0, 0.01);
    EXPECT_NEAR(middle.blue, 0xcc / 255.0, 0.01);
    HTUIController::sharedInstance()->clickedMenuButton();
    runTransitions();
    auto news = zoomPictureOf("news", 1);
    ASSERT_TRUE(news);
    const auto black = news->pixelAt(news->pixelWidth() / 2, news->pixelHeight() / 2);
    EXPECT_LT(black.red + black.green + black.blue, 0.03);
}
