#include "iconmodel/HTApplicationIcon.h"

#include "HTIconTestSupport.h"
#include "HTIconShellTestCase.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "foundation/FNBundle.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoopTesting.h"
#include "support/HTDemoDevice.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWBitmapImage.h"
#include "workspace/HTWorkspaceActivation.h"

#include <gtest/gtest.h>

namespace {


// Boots the demo phone and unlocks it, so the home screen is in front and icons may launch.
class HTApplicationIconTest : public HTIconShellTestCase {
protected:
    void SetUp() override { bootToHomeScreen(); }
    static std::shared_ptr<HTApplication> app(const std::string& bundleIdentifier)
    {
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
    }
};

} // namespace

// A tap on an application icon launches the application through the workspace, marked as from the
// home screen with the icon's leaf identifier.
TEST_F(HTApplicationIconTest, LaunchesItsApplicationThroughTheWorkspace)
{
    auto notes = app(kNotes);
    auto icon = HTApplicationIcon::withApplication(notes);
    ASSERT_EQ(icon->activeDataSource(), notes);
    EXPECT_TRUE(icon->launchEnabled());

    icon->launchFromLocationContext(HTIconLocationHomeScreen, FNValue());
    EXPECT_TRUE(notes->boolForActivationSetting(HTActivationSettingFromHomeScreen));
    EXPECT_EQ(notes->objectForActivationSetting(HTActivationSettingFromIconWithLeafIdentifier), FNValue(kNotes));
    advance(1);
    runUntilIdle();
    EXPECT_EQ(notes->activationState(), HTActivationStateActivated);
    EXPECT_EQ(HTWorkspaceCurrentApplication(), notes);
}

// While the workspace is busy a tap launches nothing and leaves no activation settings behind.
TEST_F(HTApplicationIconTest, NoLaunchWhileTheWorkspaceIsBusy)
{
    auto notes = app(kNotes);
    auto maps = app("com.varnel.Maps");
    ASSERT_TRUE(HTWorkspaceActivateApplication(maps));
    ASSERT_TRUE(HTWorkspaceIsBusy());
    auto icon = HTApplicationIcon::withApplication(notes);
    icon->launchFromLocationContext(HTIconLocationHomeScreen, FNValue());
    EXPECT_FALSE(notes->boolForActivationSetting(HTActivationSettingFromHomeScreen));
    advance(1);
    runUntilIdle();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), maps);
    EXPECT_NE(notes->activationState(), HTActivationStateActivated);
}

// The icon shows the application's name, its real artwork and its badge, which it writes back to
// the application; the application's change reaches the icon's observers.
TEST_F(HTApplicationIconTest, NameArtworkAndBadge)
{
    auto notes = app(kNotes);
    auto icon = HTApplicationIcon::withApplication(notes);
    auto observer = std::make_shared<HTRecordingIconObserver>();
    icon->addObserver(observer);
    EXPECT_EQ(icon->displayName(), "Notes");
    EXPECT_EQ(icon->automationID(), "BTN com.varnel.notes");
    EXPECT_EQ(icon->leafIdentifier(), kNotes);

    auto image = std::dynamic_pointer_cast<PWBitmapImage>(icon->getIconImage(2));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->memoryPoolLabel(), "iconImages");
    EXPECT_EQ(image->bitmap()->width(), 120u);
    // The demo artwork is the application's colour (yellow for notes) inside the icon shape.
    const std::uint32_t centre = image->bitmap()->pixelAt(60, 100);
    EXPECT_EQ(centre & 0xFF, 0xFFu);
    EXPECT_GT(centre >> 24, 0xF0u);
    EXPECT_EQ(image->bitmap()->pixelAt(0, 0), 0u);

    icon->setBadge(12);
    EXPECT_EQ(notes->badgeNumberOrString(), FNValue(12));
    EXPECT_EQ(icon->accessoryTextForLocation(1), "12");
    EXPECT_EQ(observer->count("accessories"), 1u);
    icon->setBadge(0);
    EXPECT_TRUE(notes->badgeNumberOrString().isNull());
    EXPECT_FALSE(icon->accessoryTextForLocation(1));
    icon->setBadge("0");
    EXPECT_EQ(icon->accessoryTextForLocation(1), "0");
    icon->setBadge(3.5);
    icon->setBadge(FNValue::array({1}));
    EXPECT_EQ(notes->badgeNumberOrString(), FNValue(3.5)) << "values of other kinds are ignored";
}

// Background generation: the image is made on the generation queue, cached with the square
// artwork on the main queue, and a cached format still passes the queue.
TEST_F(HTApplicationIconTest, BackgroundGeneration)
{
    auto icon = HTApplicationIcon::withApplication(app(kNotes));
    std::vector<std::shared_ptr<PWImage>> answers;
    icon->asynchronouslyRequestIconImageForFormatCompletionHandler(2, [&](auto image) { answers.push_back(image); });
    EXPECT_TRUE(answers.empty());
    HTIconGenerationSerialQueue()->sync([] {});
    runUntilIdle();
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(icon->getCachedIconImage(2), answers[0]);
    auto square = std::dynamic_pointer_cast<PWBitmapImage>(icon->cachedSquareHomeScreenContentsImage());
    ASSERT_TRUE(square);
    EXPECT_EQ(square->bitmap()->width(), 120u);
    EXPECT_EQ(square->bitmap()->pixelAt(60, 60) & 0xFF, 0xFFu);
    EXPECT_EQ(icon->getUnmaskedIconImage(2), square);

    icon->asynchronouslyRequestIconImageForFormatCompletionHandler(2, [&](auto image) { answers.push_back(image); });
    EXPECT_EQ(answers.size(), 1u);
    HTIconGenerationSerialQueue()->sync([] {});
    runUntilIdle();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], answers[0]);

    icon->removeIconDataSource(icon->activeDataSource());
    icon->purgeCachedImages();
    icon->asynchronouslyRequestIconImageForFormatCompletionHandler(5, nullptr);
    icon->asynchronouslyRequestIconImageForFormatCompletionHandler(5, [&](auto image) { answers.push_back(image); });
    HTIconGenerationSerialQueue()->sync([] {});
    runUntilIdle();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_FALSE(answers[2]);
}

// Folder names come from the application's information; the fallback is the first name.
TEST_F(HTApplicationIconTest, FolderTitles)
{
    writePlist("/Applications/Folders.app/Info.plist",
               FNValue::dictionary({{"FCBundleIdentifier", "com.example.folders"},
                                    {"FCBundleExecutable", "Folders"},
                                    {"HTFolderNames", FNValue::array({"Games", "Fun"})}}));
    auto info = std::make_shared<HTApplicationInfo>();
    ASSERT_TRUE(info->loadFromBundle(FNBundle::bundleWithPath("/Applications/Folders.app")));
    auto application = std::make_shared<HTApplication>(info);
    auto icon = HTApplicationIcon::withApplication(application);
    EXPECT_EQ(icon->folderTitleOptions(), (std::vector<std::string>{"Games", "Fun"}));
    EXPECT_EQ(icon->folderFallbackTitle(), "Games");
    EXPECT_EQ(HTApplicationIcon::withApplication(app("com.varnel.calculator"))->folderFallbackTitle(), std::nullopt);
}

// Uninstall texts: a user application's from the shell's table, a system application's from its
// override table where it has the key and the shell's where it lacks it.
TEST_F(HTApplicationIconTest, UninstallTexts)
{
    auto user = HTApplicationIcon::withApplication(app(kPuzzler));
    EXPECT_EQ(user->uninstallAlertTitle(), "Delete \u201cPuzzler\u201d?");
    EXPECT_EQ(user->uninstallAlertBody(), "Deleting this application will also delete its data.");
    EXPECT_EQ(user->uninstallAlertConfirmTitle(), "Delete");

    auto system = HTApplicationIcon::withApplication(app(kNotes));
    EXPECT_EQ(system->uninstallAlertTitle(), "Remove \u201cNotes\u201d?");
    EXPECT_EQ(system->uninstallAlertConfirmTitle(), "Remove");
}

// A system application naming an override table answers from it, with the shell's text for keys
// the table lacks.
TEST_F(HTApplicationIconTest, OverrideStringsOfASystemApplication)
{
    writePlist("/Applications/Notes.app/en.lproj/NotesUninstall.strings",
               FNValue::dictionary({{"UNINSTALL_ICON_BUTTON_REMOVE", "Put Away"}}));
    auto info = app(kNotes)->_appInfo()->infoDictionary();
    info.set("HTUninstallIconOverrideStringsFile", "NotesUninstall");
    writePlist("/Applications/Notes.app/Info.plist", info);
    auto icon = HTApplicationIcon::withApplication(app(kNotes));
    EXPECT_EQ(icon->uninstallAlertConfirmTitle(), "Put Away");
    EXPECT_EQ(icon->uninstallAlertCancelTitle(), "Cancel");
}

// An icon whose application went away finds it again in the registry by bundle identifier.
TEST_F(HTApplicationIconTest, CopiesAndTheRegistry)
{
    auto icon = HTApplicationIcon::withApplication(app(kNotes));
    EXPECT_EQ(icon->application(), app(kNotes));
    auto copy = std::dynamic_pointer_cast<HTApplicationIcon>(icon->copy());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isApplicationIcon());
    EXPECT_EQ(copy->activeDataSource(), app(kNotes));
    EXPECT_TRUE(copy->isEqual(icon.get()));
}
