#include "audio/AQSystemController.h"
#include "core/HTDefaults.h"
#include "core/HTSecureWindow.h"
#include "core/HTVolumePressBandits.h"
#include "device/HTBacklightController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNClassRegistry.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "settings/HTAnimationFactorySettings.h"
#include "settings/HTFadeAnimationSettings.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "settings/_HTFallbackSettingsHelper.h"
#include "support/HTShellTestCase.h"
#include "testrecipes/HTTestRecipe.h"
#include "toolkit/PWBarButtonItem.h"
#include "toolkit/PWScreen.h"
#include "tunables/TNSButtonRow.h"
#include "tunables/TNSChoiceRow.h"
#include "tunables/TNSSliderRow.h"
#include "tunables/TNSSwitchRow.h"
#include "tunables/TNSDrillDownRow.h"
#include "tunables/TNSettingsController.h"
#include "testsupport/TSParamName.h"

#include <filesystem>
#include <functional>
#include <vector>

// A recipe that counts the presses it receives (a class of its own name, as recipes are found).
class HTSettingsTestsRecipe : public FNObject, public HTTestRecipe {
public:
    void handleVolumeIncrease() override { ++increases; }
    void handleVolumeDecrease() override { ++decreases; }
    int increases = 0;
    int decreases = 0;
};

namespace {

constexpr const char* kArchive = "/home/Library/SettingsArchives/RootSettings";
constexpr const char* kPreviousArchive = "/home/Library/SettingsArchives/RootSettings.previous";

class HTPrototypeControllerTest : public HTShellTestCase {
protected:
    // An internal install that allows the screens; call before anything reads the device.
    void enablePrototyping()
    {
        DQSetAnswerForTesting("InternalBuild", true);
        prototypingDefaults()->setAllowPrototypeSettings(true);
    }
    static std::shared_ptr<HTPrototypingDefaults> prototypingDefaults()
    {
        return HTDefaults::localDefaults()->prototypingDefaults();
    }
    // The archive "RootSettings" as the defaults changed by the edit.
    void writeArchive(const std::function<void(HTRootSettings&)>& edit)
    {
        auto tree = _PWSettings::withDefaultValues<HTRootSettings>();
        edit(*tree);
        ASSERT_TRUE(tree->archiveToFile("RootSettings", nullptr));
    }
    // Boots and makes the controller, as the launch does, and lets its configuration run.
    std::shared_ptr<HTPrototypeController> start()
    {
        boot();
        auto controller = HTPrototypeController::sharedInstance();
        runUntilIdle();
        return controller;
    }
    static void pressVolumeUp() { HTVolumePressBandits::sharedInstance()->_sendBanditsVolumeIncreased(); }
    static void pressVolumeDown() { HTVolumePressBandits::sharedInstance()->_sendBanditsVolumeDecreased(); }
    static bool idleTimerDisabledFor(const std::string& reason)
    {
        return HTBacklightController::sharedInstance()->idleTimerDisabledReasons().count(reason) > 0;
    }
    // The screens are up: the window shown over the whole screen and the screen kept lit.
    static bool screensShown(const HTPrototypeController& controller)
    {
        auto window = controller.settingsWindow();
        return controller.isShowingSettingsUI() && window && !window->isHidden() &&
               window->frame() == PWScreen::mainScreen()->_referenceBounds() && idleTimerDisabledFor("ShowingPrototypeSettings");
    }
    static std::shared_ptr<HTRootSettings> archived(const char* name)
    {
        return _PWSettings::settingsFromArchiveFile<HTRootSettings>(name, nullptr);
    }
};

// Without prototyping the tree still comes from "RootSettings", and the volume buttons stay the
// volume's.
TEST_F(HTPrototypeControllerTest, ReadsTheArchiveWithPrototypingOff)
{
    writeArchive([](HTRootSettings& tree) {
        tree.setSettingsAlpha(0.5f);
        tree.fadeAnimationSettings()->wallpaperInSettings()->setMass(3.0f);
    });
    auto controller = start();
    EXPECT_FALSE(HTPrototypeController::isPrototypingEnabled());
    EXPECT_FLOAT_EQ(controller->rootSettings()->settingsAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(controller->rootSettings()->fadeAnimationSettings()->wallpaperInSettings()->mass(), 3.0f);
    EXPECT_FALSE(HTVolumePressBandits::sharedInstance()->_hasVolumeBandits());
    EXPECT_EQ(controller->fallbackHelper(), nullptr);
}

// Allowing the screens in the defaults at run time enables prototyping: the volume buttons
// then open them; withdrawing it gives the buttons back to the volume.
TEST_F(HTPrototypeControllerTest, PrototypingFollowsItsDefaultsAtRunTime)
{
    DQSetAnswerForTesting("InternalBuild", true);
    auto controller = start();
    EXPECT_FALSE(HTPrototypeController::isPrototypingEnabled());
    prototypingDefaults()->setAllowPrototypeSettings(true);
    runUntilIdle();
    EXPECT_TRUE(HTPrototypeController::isPrototypingEnabled());
    pressVolumeUp();
    EXPECT_TRUE(screensShown(*controller));
    pressVolumeUp();
    prototypingDefaults()->setAllowPrototypeSettings(false);
    runUntilIdle();
    EXPECT_FALSE(HTPrototypeController::isPrototypingEnabled());
    EXPECT_FALSE(HTVolumePressBandits::sharedInstance()->_hasVolumeBandits());
}

// A first start has the defaults and nothing to restore; the first page offers 44 recipes, the
// first titled "None", and no "Restore Previous Settings".
TEST_F(HTPrototypeControllerTest, FirstStartWithoutArchive)
{
    enablePrototyping();
    auto controller = start();
    EXPECT_TRUE(HTPrototypeController::isPrototypingEnabled());
    auto root = controller->rootSettings();
    EXPECT_EQ(root->testRecipeClassName(), "none");
    EXPECT_FLOAT_EQ(root->settingsAlpha(), 1.0f);
    EXPECT_FALSE(root->preventLockover());
    EXPECT_FALSE(controller->_hasPreviousSettings());
    pressVolumeUp();
    auto screens = controller->settingsController();
    ASSERT_TRUE(screens);
    EXPECT_EQ(screens->title(), "Hearth");
    EXPECT_EQ(screens->visibleRowWithTitle("Restore Previous Settings"), nullptr);
    auto recipes = screens->visibleRowWithTitle<TNSChoiceRow>("Test Recipe");
    ASSERT_TRUE(recipes);
    EXPECT_EQ(recipes->possibleValues().size(), 44u);
    EXPECT_EQ(recipes->possibleTitles().front(), "None");
    EXPECT_EQ(recipes->possibleValues().back(), FNValue("HTLogoutProgressTestRecipe"));
}

// After an update the old values move to "RootSettings.previous", "RootSettings" starts again
// from the defaults, and the restore row brings the old values back.
TEST_F(HTPrototypeControllerTest, MigratesAfterAnUpdate)
{
    enablePrototyping();
    writeArchive([](HTRootSettings& tree) { tree.setSettingsAlpha(0.5f); });
    HTPrototypeController::migrateSettings();
    auto controller = start();
    EXPECT_FLOAT_EQ(controller->rootSettings()->settingsAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(archived("RootSettings.previous")->settingsAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(archived("RootSettings")->settingsAlpha(), 1.0f);
    EXPECT_FALSE(prototypingDefaults()->prototypeSettingsNeedsMigration());
    EXPECT_TRUE(controller->_hasPreviousSettings());

    pressVolumeUp();
    auto restore = controller->settingsController()->visibleRowWithTitle("Restore Previous Settings");
    ASSERT_TRUE(restore);
    EXPECT_TRUE(controller->settingsController()->selectRow(restore));
    EXPECT_FLOAT_EQ(controller->rootSettings()->settingsAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(controller->settingsWindow()->alpha(), 0.5f);
    EXPECT_TRUE(log_.contains("-[HTPrototypeController _restorePreviousSettings] Success."));
}

// A migration flag that comes back with an older copy of a damaged or unreadable defaults file was
// spent already: the tuned settings stay, and so does the archive the first migration kept.
class HTPrototypeMigrationFlagTest : public HTPrototypeControllerTest, public testing::WithParamInterface<bool> {};

TEST_P(HTPrototypeMigrationFlagTest, FlagFromAnOlderCopyOfTheDefaultsDoesNotMigrateAgain)
{
    const char* preferences = "/home/Library/Preferences/com.varnel.hearth.plist";
    std::filesystem::remove_all(device_.host(preferences));
    if (GetParam())
        std::filesystem::create_directories(device_.host(std::string(preferences) + "/x"));
    else
        device_.write(preferences, "garbage");
    writePlist(std::string(preferences) + ".previous",
               FNValue::dictionary({{"DontLockEver", true}, {"HTPrototypeSettingsNeedsMigration", true}}));
    auto older = _PWSettings::withDefaultValues<HTRootSettings>();
    older->setSettingsAlpha(0.25f);
    ASSERT_TRUE(older->archiveToFile("RootSettings.previous", nullptr));
    writeArchive([](HTRootSettings& tree) { tree.setSettingsAlpha(0.5f); });
    const std::string archive = device_.read(kArchive);
    const std::string previous = device_.read(kPreviousArchive);

    auto controller = start();
    EXPECT_FLOAT_EQ(controller->rootSettings()->settingsAlpha(), 0.5f);
    EXPECT_EQ(device_.read(kArchive), archive);
    EXPECT_EQ(device_.read(kPreviousArchive), previous);
    EXPECT_TRUE(log_.contains("The settings migration flag comes from an older copy of the defaults"));
}

INSTANTIATE_TEST_SUITE_P(DamagedAndUnreadable, HTPrototypeMigrationFlagTest, testing::Bool(), TSParamName());

// Without an archive there is nothing to migrate: the flag waits for one.
TEST_F(HTPrototypeControllerTest, MigrationWaitsForAnArchive)
{
    HTPrototypeController::migrateSettings();
    auto controller = start();
    EXPECT_TRUE(prototypingDefaults()->prototypeSettingsNeedsMigration());
    EXPECT_FALSE(controller->_hasPreviousSettings());
    EXPECT_FALSE(controller->_restorePreviousSettings());
    EXPECT_TRUE(log_.contains("-[HTPrototypeController _restorePreviousSettings] Didn't work:"));
    EXPECT_FALSE(device_.exists(kPreviousArchive));
}

// A damaged archive is logged and set aside; the defaults stand, and the next write does not
// touch what was set aside.
TEST_F(HTPrototypeControllerTest, DamagedArchiveLeavesTheDefaults)
{
    enablePrototyping();
    FNFileManager::defaultManager()->createDirectoryAtPath(_PWSettings::archiveDirectory(), true);
    const FNData garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'l', 'i', 's', 't'};
    ASSERT_TRUE(FNDataWriteToFile(garbage, kArchive));
    auto controller = start();
    EXPECT_TRUE(log_.contains("Settings archive /home/Library/SettingsArchives/RootSettings is corrupt"));
    EXPECT_FLOAT_EQ(controller->rootSettings()->settingsAlpha(), 1.0f);
    pressVolumeUp();
    pressVolumeUp();
    EXPECT_TRUE(archived("RootSettings"));
    EXPECT_EQ(FNDataWithContentsOfFile(std::string(kArchive) + ".corrupt"), garbage);
}

// Volume up opens the screens in their secure window over the lock screen and keeps the screen
// lit; volume down closes them, writes the tree and lets the window slide away before hiding it.
TEST_F(HTPrototypeControllerTest, VolumeButtonsOpenAndCloseTheScreens)
{
    enablePrototyping();
    auto controller = start();
    EXPECT_EQ(controller->fallbackHelper(), nullptr);
    pressVolumeDown();
    EXPECT_FALSE(controller->isShowingSettingsUI());
    pressVolumeUp();
    ASSERT_TRUE(screensShown(*controller));
    auto window = controller->settingsWindow();
    EXPECT_EQ(window->debugName(), "PrototypeController");
    EXPECT_TRUE(window->_isSecure());
    EXPECT_EQ(window->windowLevel(), PWHearthLockScreenWindowLevel + 50);
    EXPECT_FALSE(device_.exists(kArchive));

    pressVolumeDown();
    EXPECT_FALSE(controller->isShowingSettingsUI());
    EXPECT_FALSE(idleTimerDisabledFor("ShowingPrototypeSettings"));
    EXPECT_TRUE(device_.exists(kArchive));
    FNRect below = PWScreen::mainScreen()->_referenceBounds();
    below.origin.y += below.height();
    EXPECT_EQ(window->frame(), below);
    advance(0.29);
    EXPECT_FALSE(window->isHidden());
    advance(0.02);
    EXPECT_TRUE(window->isHidden());

    // The window and the screens are kept for the next showing.
    pressVolumeUp();
    EXPECT_EQ(controller->settingsWindow(), window);
    EXPECT_TRUE(screensShown(*controller));
    // Switching prototyping off gives the buttons back and drops the window.
    prototypingDefaults()->setAllowPrototypeSettings(false);
    HTPrototypeController::reloadDefaults();
    runUntilIdle();
    EXPECT_FALSE(HTVolumePressBandits::sharedInstance()->_hasVolumeBandits());
    EXPECT_EQ(controller->settingsWindow(), nullptr);
    EXPECT_FALSE(idleTimerDisabledFor("ShowingPrototypeSettings"));
}

// Without a ringer switch, three volume-down presses within 2 s of the first open the screens;
// slower ones do not. Once open that way, the volume buttons neither close nor reopen them: the
// Done button closes them.
TEST_F(HTPrototypeControllerTest, FallbackTriggerOpensTheScreens)
{
    enablePrototyping();
    DQSetAnswerForTesting("ringer-switch", false);
    auto controller = start();
    ASSERT_TRUE(controller->fallbackHelper());
    const struct {
        std::vector<double> pauses; // before the second and the third press
        bool opens;
    } cases[] = {
        {{0.5, 1.4}, true},
        {{0.5, 1.6}, false}, // the third comes 2.1 s after the first
        {{1.9, 0.09}, true},
        {{2.5, 0.5}, false}, // the interval ran out after the first
    };
    for (const auto& c : cases) {
        pressVolumeDown();
        for (double pause : c.pauses) {
            advance(pause);
            pressVolumeDown();
        }
        EXPECT_EQ(controller->isShowingSettingsUI(), c.opens) << c.pauses[0] << ", " << c.pauses[1];
        if (c.opens) {
            EXPECT_TRUE(screensShown(*controller));
            EXPECT_TRUE(controller->isShowingSettingsForFallback());
            controller->settingsController()->dismissButton()->press();
        }
        advance(2.1);
        EXPECT_EQ(controller->fallbackHelper()->pressesWithinInterval(), 0u);
    }

    for (int i = 0; i < 3; ++i)
        pressVolumeDown();
    pressVolumeUp();
    pressVolumeDown();
    EXPECT_TRUE(screensShown(*controller));
    EXPECT_EQ(controller->settingsController()->dismissButton()->title(), "Done");
    controller->settingsController()->dismissButton()->press();
    EXPECT_FALSE(controller->isShowingSettingsUI());
    EXPECT_FALSE(controller->isShowingSettingsForFallback());
    EXPECT_TRUE(device_.exists(kArchive));
}

// The archived slow-down reaches the platform at start; the "Slow Animations" switch, walked to
// as a person would, sets it, and the screens' own slide then takes four times as long.
TEST_F(HTPrototypeControllerTest, SlowAnimationsDriveTheSlowDownFactor)
{
    enablePrototyping();
    writeArchive([](HTRootSettings& tree) { tree.animationSettings()->setSlowDownFactor(3.0f); });
    auto controller = start();
    EXPECT_EQ(GWUIAnimationFactory::globalSlowDownFactor(), 3.0);

    pressVolumeUp();
    auto screens = controller->settingsController();
    ASSERT_TRUE(screens->selectRow(screens->visibleRowWithTitle("Animation Overrides")));
    EXPECT_EQ(screens->title(), "Animation Overrides");
    auto slow = screens->visibleRowWithTitle<TNSSwitchRow>("Slow Animations");
    ASSERT_TRUE(slow);
    EXPECT_TRUE(slow->isOn());
    slow->setOn(false);
    EXPECT_EQ(GWUIAnimationFactory::globalSlowDownFactor(), 1.0);
    slow->setOn(true);
    EXPECT_EQ(GWUIAnimationFactory::globalSlowDownFactor(), 4.0);

    auto window = controller->settingsWindow();
    pressVolumeUp();
    advance(1.19);
    EXPECT_FALSE(window->isHidden());
    advance(0.02);
    EXPECT_TRUE(window->isHidden());
    EXPECT_FLOAT_EQ(archived("RootSettings")->animationSettings()->slowDownFactor(), 4.0f);

    pressVolumeUp();
    EXPECT_TRUE(screens->selectRow(screens->visibleRowWithTitle("Restore Defaults")));
    EXPECT_EQ(GWUIAnimationFactory::globalSlowDownFactor(), 1.0);
}

// The chosen recipe runs and takes the volume presses; the same name again keeps it, "none", "__none" or
// the first page's "Restore Defaults" stop it, and a name of no recipe runs nothing. While one
// runs, volume up closes the screens (writing the tree) instead of opening them.
TEST_F(HTPrototypeControllerTest, TestRecipesFollowTheChosenName)
{
    HTTestRecipe::registerRecipeClass("HTSettingsTestsRecipe", "Counting",
                                      [] { return std::make_shared<HTSettingsTestsRecipe>(); });
    FNClassRegistry::registerClass("HTSettingsTestsNotARecipe", [] { return std::make_shared<FNObject>(); });
    enablePrototyping();
    auto controller = start();
    auto root = controller->rootSettings();
    root->setTestRecipeClassName("HTSettingsTestsRecipe");
    auto recipe = std::dynamic_pointer_cast<HTSettingsTestsRecipe>(controller->activeTestRecipe());
    ASSERT_TRUE(recipe);
    EXPECT_TRUE(HTVolumePressBandits::sharedInstance()->containsVolumePressBandit(recipe));

    pressVolumeUp();
    EXPECT_EQ(recipe->increases, 1);
    EXPECT_FALSE(controller->isShowingSettingsUI());
    EXPECT_TRUE(device_.exists(kArchive));
    EXPECT_EQ(archived("RootSettings")->testRecipeClassName(), "HTSettingsTestsRecipe");

    root->setValueForKey("HTSettingsTestsRecipe", "testRecipeClassName");
    root->setTestRecipeClassName("HTSettingsTestsRecipe");
    EXPECT_EQ(controller->activeTestRecipe(), recipe);

    controller->showOrHide();
    auto screens = controller->settingsController();
    EXPECT_TRUE(screens->selectRow(screens->visibleRowWithTitle("Restore Defaults")));
    EXPECT_EQ(controller->activeTestRecipe(), nullptr);
    EXPECT_FALSE(HTVolumePressBandits::sharedInstance()->containsVolumePressBandit(recipe));

    for (const char* name : {"HTSettingsTestsNotARecipe", "HTNoSuchRecipe"}) {
        root->setTestRecipeClassName(name);
        EXPECT_EQ(controller->activeTestRecipe(), nullptr) << name;
    }
    root->setTestRecipeClassName("HTSettingsTestsRecipe");
    EXPECT_NE(controller->activeTestRecipe(), recipe);
    root->setTestRecipeClassName("__none");
    EXPECT_EQ(controller->activeTestRecipe(), nullptr);
    root->setTestRecipeClassName("HTSettingsTestsRecipe");
    ASSERT_NE(controller->activeTestRecipe(), nullptr);
    root->setTestRecipeClassName("none");
    EXPECT_EQ(controller->activeTestRecipe(), nullptr);
}

// An archived recipe starts with the configuration at start.
TEST_F(HTPrototypeControllerTest, ArchivedRecipeStartsAtStart)
{
    HTTestRecipe::registerRecipeClass("HTSettingsTestsRecipe", "Counting",
                                      [] { return std::make_shared<HTSettingsTestsRecipe>(); });
    enablePrototyping();
    writeArchive([](HTRootSettings& tree) { tree.setTestRecipeClassName("HTSettingsTestsRecipe"); });
    auto controller = start();
    EXPECT_TRUE(std::dynamic_pointer_cast<HTSettingsTestsRecipe>(controller->activeTestRecipe()));
}

// The window's alpha follows the tree once the window exists; "Prevent Screen Dim" keeps the
// idle timer off while it is on; the "Volume" slider sets the media volume a moment later.
TEST_F(HTPrototypeControllerTest, RowsOfTheFirstPage)
{
    enablePrototyping();
    auto controller = start();
    controller->rootSettings()->setSettingsAlpha(0.6f);
    EXPECT_EQ(controller->settingsWindow(), nullptr);
    pressVolumeUp();
    auto screens = controller->settingsController();
    EXPECT_FLOAT_EQ(controller->settingsWindow()->alpha(), 0.6f);
    screens->visibleRowWithTitle<TNSSliderRow>("Settings Sheet Alpha")->setValue(0.1);
    EXPECT_FLOAT_EQ(controller->settingsWindow()->alpha(), 0.25f);

    auto preventDim = screens->visibleRowWithTitle<TNSSwitchRow>("Prevent Screen Dim");
    preventDim->setOn(true);
    EXPECT_TRUE(idleTimerDisabledFor("PreventLockoverSwitch"));
    preventDim->setOn(false);
    EXPECT_FALSE(idleTimerDisabledFor("PreventLockoverSwitch"));

    auto volume = screens->visibleRowWithTitle<TNSSliderRow>("Volume");
    ASSERT_TRUE(volume);
    EXPECT_TRUE(volume->setValue(0.2));
    EXPECT_TRUE(volume->setValue(0.3));
    float committed = -1;
    EXPECT_FALSE(AQSystemController::sharedInstance()->getVolumeForCategory(&committed, "Audio/Video"));
    advance(0.07);
    EXPECT_TRUE(AQSystemController::sharedInstance()->getVolumeForCategory(&committed, "Audio/Video"));
    EXPECT_FLOAT_EQ(committed, 0.3f);
    EXPECT_FLOAT_EQ(volume->value().doubleValue(), 0.3f);
}

// The first page's drill-downs open their areas' screens, in the order of the areas, each with
// its image.
TEST_F(HTPrototypeControllerTest, DrillDownsOfTheFirstPage)
{
    enablePrototyping();
    auto controller = start();
    pressVolumeUp();
    auto screens = controller->settingsController();
    const struct {
        const char* title;
        const char* image;
        const char* screenTitle;
    } expected[] = {
        {"Parallax", "_internal_parallax", "Parallax"},
        {"Folders", "_internal_folder", "Folders"},
        {"Icon Animations", "_internal_zoom2", "Icon Animations"},
        {"Control Center", "_internal_controlcenter", "Control Center"},
        {"Lock Screen", "_internal_bounce", "LockScreen Settings"},
        {"App Switcher", "_internal_appslider", "App Switcher"},
        {"Autocast", "_internal_CarDisplaySettings", "CarDisplay"},
        {"Lock Screen Test Plugin", "_internal_plugin", "Lock Screen Test Plugin"},
        {"Screen Fade Animation", "_internal_hairfade", "Screen Dim/Undim Animation"},
        {"Alert Items", "_internal_alerts", "Alert Items"},
        {"Notification Center", "_internal_notifications_icon", "Notification Center"},
        {"Legibility", "_internal_glasses", "Legibility Settings"},
        {"Wallpaper", "_internal_wallpapericon", "Wallpaper"},
        {"Flicker Wallpaper", "_internal_wallpapericon", "Flicker Wallpaper"},
        {"Icon Adaptive Colors", "_internal_closeboxsettings", "Icon Colors"},
        {"Home Button", "_internal_homebutton", "Settings"},
        {"Lock Screen Slide Up Apps", "_internal_funslide", "Slide Up Apps"},
        {"Reachability", "_internal_reachforthemoon", "Reachability"},
        {"Mosaic", "_internal_mosaic", "Mosaic"},
        {"Snakebite Gesture", "_internal_snakebite", "SnakebiteGesture"},
        {"Status Bar Style Overrides", "_internal_statusbarstyleoverrides", "Status Bar Style Overrides"},
        {"CommandTab", "_internal_cmdtab", "CommandTab"},
        {"Lumen", "_internal_lumen", "Lumen"},
        {"Software Update", "_internal_reachforthemoon", "Software Update"},
    };
    auto rows = screens->visibleSections()[1].rows;
    ASSERT_EQ(rows.size(), std::size(expected) + 1);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        auto row = std::dynamic_pointer_cast<TNSDrillDownRow>(rows[i + 1]);
        ASSERT_TRUE(row) << expected[i].title;
        EXPECT_EQ(row->title(), expected[i].title);
        EXPECT_EQ(row->imageName(), expected[i].image);
        ASSERT_TRUE(screens->selectRow(row)) << expected[i].title;
        EXPECT_EQ(screens->title(), expected[i].screenTitle);
        screens->popScreen();
    }
}

// An archived "Prevent Screen Dim" does not switch the idle timer off at start.
TEST_F(HTPrototypeControllerTest, ArchivedPreventDimDoesNotApplyAtStart)
{
    enablePrototyping();
    writeArchive([](HTRootSettings& tree) { tree.setPreventLockover(true); });
    auto controller = start();
    EXPECT_TRUE(controller->rootSettings()->preventLockover());
    EXPECT_FALSE(idleTimerDisabledFor("PreventLockoverSwitch"));
}

} // namespace
