/*
 * Checks the control-centre branch of the settings: its defaults, its two sections of buttons,
 * their screens and their archive. Each test runs on its own copy of a demo device; it may rewrite
 * the device's description, which is followed by a reload, and only then makes the settings tree,
 * because the sections' members depend on the device. The sections are read as ordered lists of
 * identifier and switch, or asked about one identifier at a time. The later tests change order and
 * switches through the screen or the group and check that both survive or are restored as they
 * should.
 */
#include "core/HTCommon.h"
#include "core/HTDefaults.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "settings/HTControlCenterButtonSettings.h"
#include "settings/HTControlCenterSettings.h"
#include "settings/HTControlCenterSettingsSectionSettings.h"
#include "settings/HTControlCenterShortcutSectionSettings.h"
#include "settings/HTRootSettings.h"
#include "settings/HTSettingsScreenWalk.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWSettingsGroup.h"
#include "tunables/TNSSwitchRow.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A copy of a demo device whose description a test may change before the tree is made.
class HTControlCenterSettingsTest : public testing::Test {
protected:
    // The device name is a parameter so that a derived fixture can run the same helpers on another
    // device.
    explicit HTControlCenterSettingsTest(const std::string& device = "demo-phone") : device_(TSDemoDevicePath(device))
    {
        // device_ is built by now, so the answers and screens are read anew from this test's own
        // copy.
        reload();
    }

    // Gives the device's hardware (or its main screen) a fact, as another model would have it.
    void setHardware(const std::string& key, bool present)
    {
        std::string plist = device_.read("/device.plist");
        // The description must contain this text exactly, with its line break and tab, because the
        // place for the new key is counted from it. The key goes in as the first entry of the
        // Hardware dictionary.
        const std::string dict = "<key>Hardware</key>\n\t<dict>\n";
        plist.insert(plist.find(dict) + dict.size(),
                     "\t\t<key>" + key + "</key>\n\t\t<" + (present ? "true" : "false") + "/>\n");
        device_.write("/device.plist", plist);
        reload();
    }
    void setScreenScale(double scale)
    {
        std::string plist = device_.read("/device.plist");
        // The 6 is the length of the opening real tag, so open lands on the first character of the
        // number that follows the Scale key. What is replaced runs up to the closing tag; a scale
        // of 2 is written as 2.000000.
        const std::size_t open = plist.find("<real>", plist.find("<key>Scale</key>")) + 6;
        plist.replace(open, plist.find("</real>", open) - open, std::to_string(scale));
        device_.write("/device.plist", plist);
        reload();
    }
    // Has to follow each change of the description, since answers and screens taken from the
    // earlier one could otherwise still be in use.
    static void reload()
    {
        DQReloadAnswersForTesting();
        PWScreen::_reloadScreensForTesting();
    }

    // The tree is made on the first call and then kept, so repeated calls in a test reach the same
    // settings. Facts about the device must therefore be set before the first call, or tree_
    // cleared so that the next call makes a new tree.
    std::shared_ptr<HTControlCenterSettings> controlCenter() const
    {
        if (!tree_)
            tree_ = freshSettingsTree();
        return tree_->controlCenterSettings();
    }
    // The members of a section as identifier and whether each is on, in order.
    static std::vector<std::pair<std::string, bool>> members(const HTControlCenterButtonSectionSettings& section)
    {
        std::vector<std::pair<std::string, bool>> seen;
        for (const auto& member : section.settingsGroup()->settings()) {
            auto button = std::dynamic_pointer_cast<HTControlCenterButtonSettings>(member);
            // A member of another class is listed as "?" and off instead of being skipped, so it
            // shows in the comparison and the positions after it stay right.
            seen.emplace_back(button ? button->identifier() : "?", button && button->enabled());
        }
        return seen;
    }

    // Declared before tree_ and so destroyed after it: the device's copy is still there while the
    // tree is torn down.
    FNTemporaryDevice device_;
    // Mutable because controlCenter() is const and yet fills it on first use.
    mutable std::shared_ptr<HTRootSettings> tree_;
};

class HTControlCenterSettingsTabletTest : public HTControlCenterSettingsTest {
protected:
    HTControlCenterSettingsTabletTest() : HTControlCenterSettingsTest("demo-tablet") {}
};

// The branch's own values as a fresh tree has them.
TEST_F(HTControlCenterSettingsTest, FreshDefaultsTable)
{
    auto settings = controlCenter();
    // Values are read by key, so switches appear as 0 or 1 beside the numbers. The comparison is
    // made in float, where 0.65 read from a float and the literal 0.65 are equal; as doubles they
    // would differ.
    const struct {
        const char* key;
        double value;
    } cases[] = {
        {"controlAlpha", 0.65},        {"controlAlpha1x", 0.6},          {"minControlAlpha", 0.3},
        {"maxControlAlpha", 0.6},      {"disabledAlpha", 0.2},           {"disabledAlpha1x", 0.3},
        {"highlightAlpha", 1.0},       {"highlightUsesPlusL", 0},        {"forceVibrantControls", 0},
        {"glowAlpha", 0.0},            {"useNewBounce", 1},              {"bounceDensityFactor", 0.6},
        {"bounceResistance", 0.1},     {"minVelocity", 5},               {"maxVelocity", 15},
        {"attachmentThreshold", 0.8},  {"attachmentFrequencyAbove", 7},  {"attachmentFrequencyBelow", 6},
        {"attachmentVelocityDamping", 0.05}, {"attachmentMinDamping", 0.2}, {"attachmentMaxDamping", 0.35},
        {"backgroundAlphaFactor", 1.0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(settings->valueForKey(c.key).doubleValue(), c.value) << c.key;
    // Only a range is held for the friction, above 0 and at most 1, not one exact number.
    EXPECT_GT(settings->oldBounceFriction(), 0);
    EXPECT_LE(settings->oldBounceFriction(), 1);
    double red = 0, green = 0, blue = 0, alpha = 0;
    // Asserted because the four outputs carry the colour only if the call succeeds; they start at
    // zero, which would not match the expected white.
    ASSERT_TRUE(settings->highlightColor()->getRedGreenBlueAlpha(&red, &green, &blue, &alpha));
    EXPECT_EQ((std::vector<double>{red, green, blue, alpha}), (std::vector<double>{1, 1, 1, 1}));
}

// A phone with a flashlight and without night colour: the settings row lacks the tablet's mute
// switch, the hotspot starts off, and the shortcuts come in their order with screen recording off
// on an install that is not internal.
TEST_F(HTControlCenterSettingsTest, PhoneSections)
{
    using Members = std::vector<std::pair<std::string, bool>>;
    // The vectors are compared whole, so an extra member, a missing one or a changed order fails
    // just as a wrong switch does.
    EXPECT_EQ(members(*controlCenter()->settingsSectionSettings()),
              (Members{{"airplaneMode", true}, {"wifi", true}, {"personalHotspot", false}, {"bluetooth", true},
                       {"doNotDisturb", true}, {"orientationLock", true}}));
    // Recording is listed as off but it is listed: on this install its button exists and merely
    // starts switched off.
    EXPECT_EQ(members(*controlCenter()->shortcutSectionSettings()),
              (Members{{"flashlight", true}, {"com.varnel.clockapp", true}, {"com.varnel.calculator", true},
                       {"com.varnel.camera", true}, {"recordScreen", false}}));
    auto group = controlCenter()->settingsSectionSettings()->settingsGroup();
    std::vector<std::string> names;
    // The cast is unchecked and relies on the settings section holding nothing but buttons, which
    // the comparison of members above has just tested.
    for (const auto& member : group->settings())
        names.push_back(std::static_pointer_cast<HTControlCenterButtonSettings>(member)->displayName());
    EXPECT_EQ(names, (std::vector<std::string>{"Airplane Mode", "Wi-Fi", "Personal Hotspot", "Bluetooth",
                                               "Do Not Disturb", "Portrait Orientation Lock"}));
    // The two sections use different button classes, and the first member stands for its section
    // here.
    EXPECT_TRUE(std::dynamic_pointer_cast<HTControlCenterSettingButtonSettings>(group->settingsAtIndex(0)));
    EXPECT_TRUE(std::dynamic_pointer_cast<HTControlCenterShortcutButtonSettings>(
        controlCenter()->shortcutSectionSettings()->settingsGroup()->settingsAtIndex(0)));
}

// The section queries: a member's switch and position by identifier; a module without a member
// is off and has no position; two members of one identifier answer by the first.
TEST_F(HTControlCenterSettingsTest, EnabledAndSortKeyByIdentifier)
{
    auto shortcuts = controlCenter()->shortcutSectionSettings();
    EXPECT_TRUE(shortcuts->buttonEnabledForIdentifier("com.varnel.camera"));
    // The sort key is the position counted from zero: the camera is the fourth member, so its key
    // is 3.
    EXPECT_EQ(shortcuts->buttonSortKeyForIdentifier("com.varnel.camera"), std::optional<std::uint64_t>(3));
    EXPECT_FALSE(shortcuts->buttonEnabledForIdentifier("recordScreen"));
    // A member that is switched off still has its position, so the switch and the sort key have to
    // be asked for separately.
    EXPECT_EQ(shortcuts->buttonSortKeyForIdentifier("recordScreen"), std::optional<std::uint64_t>(4));
    EXPECT_FALSE(shortcuts->buttonEnabledForIdentifier("duskmode"));
    // For an absent identifier the switch also reads off; only the missing sort key tells it from
    // a member that is present but off.
    EXPECT_EQ(shortcuts->buttonSortKeyForIdentifier("duskmode"), std::nullopt);
    auto settingsRow = controlCenter()->settingsSectionSettings();
    EXPECT_FALSE(settingsRow->buttonEnabledForIdentifier("mute"));
    EXPECT_EQ(settingsRow->buttonSortKeyForIdentifier("mute"), std::nullopt);

    // The twin goes to the end of the group switched on, while the flashlight already at index 0
    // is switched off. The answers off and 0 can then come only from the first; a search for any
    // enabled match would have answered on.
    auto twin = _PWSettings::withDefaultValues<HTControlCenterShortcutButtonSettings>();
    twin->setIdentifier("flashlight");
    twin->setEnabled(true);
    shortcuts->settingsGroup()->addSettings(twin);
    std::static_pointer_cast<HTControlCenterButtonSettings>(shortcuts->settingsGroup()->settingsAtIndex(0))->setEnabled(false);
    EXPECT_FALSE(shortcuts->buttonEnabledForIdentifier("flashlight"));
    EXPECT_EQ(shortcuts->buttonSortKeyForIdentifier("flashlight"), std::optional<std::uint64_t>(0));
}

// Night colour joins the shortcuts third where the display supports it; an internal install
// starts with screen recording on, and the control-centre defaults can take it away.
TEST_F(HTControlCenterSettingsTest, NightColourInternalInstallAndDisabledRecording)
{
    // Both facts are set before the first controlCenter() call, which makes the tree. The internal
    // answer is set after setHardware(), because that call reloads the device's answers.
    setHardware("BlueLightReduction", true);
    DQSetAnswerForTesting("InternalBuild", true);
    using Members = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(members(*controlCenter()->shortcutSectionSettings()),
              (Members{{"flashlight", true}, {"com.varnel.clockapp", true}, {"duskmode", true},
                       {"com.varnel.calculator", true}, {"com.varnel.camera", true}, {"recordScreen", true}}));

    HTDefaults::localDefaults()->controlCenterDefaults()->setShouldDisableScreenRecordingButton(true);
    // The first tree was made before the default was changed. Dropping it makes the next
    // controlCenter() call build a new one that takes the default into account.
    tree_ = nullptr;
    auto shortcuts = controlCenter()->shortcutSectionSettings();
    // Six members less the recording button leave five. The button is gone and not just off, as
    // its missing sort key below shows.
    EXPECT_EQ(shortcuts->settingsGroup()->count(), 5u);
    EXPECT_FALSE(shortcuts->buttonEnabledForIdentifier("recordScreen"));
    EXPECT_EQ(shortcuts->buttonSortKeyForIdentifier("recordScreen"), std::nullopt);
}

// A phone without a flashlight has no torch button.
TEST_F(HTControlCenterSettingsTest, NoFlashlightNoTorch)
{
    setHardware("Flashlight", false);
    EXPECT_EQ(controlCenter()->shortcutSectionSettings()->buttonSortKeyForIdentifier("flashlight"), std::nullopt);
    // With the torch gone the clock moves up from position 1 to 0; no gap is left in the
    // numbering.
    EXPECT_EQ(controlCenter()->shortcutSectionSettings()->buttonSortKeyForIdentifier("com.varnel.clockapp"),
              std::optional<std::uint64_t>(0));
}

// A tablet has the mute switch and an orientation lock of any orientation, and never a torch.
TEST_F(HTControlCenterSettingsTabletTest, TabletSections)
{
    // The tablet is given a flashlight so that the missing torch button at the end is owed to the
    // kind of device and not to the hardware.
    setHardware("Flashlight", true);
    using Members = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(members(*controlCenter()->settingsSectionSettings()),
              (Members{{"airplaneMode", true}, {"wifi", true}, {"personalHotspot", false}, {"bluetooth", true},
                       {"doNotDisturb", true}, {"mute", true}, {"orientationLock", true}}));
    // The orientation lock is last on the tablet as it is on the phone, with the same identifier;
    // only the name shown for it differs.
    auto last = controlCenter()->settingsSectionSettings()->settingsGroup()->settings().back();
    EXPECT_EQ(std::static_pointer_cast<HTControlCenterButtonSettings>(last)->displayName(), "Orientation Lock");
    EXPECT_EQ(controlCenter()->shortcutSectionSettings()->buttonSortKeyForIdentifier("flashlight"), std::nullopt);
}

// The control centre's screen: the bounce rows follow "Use New Bounce"; a section's screen is a
// switch per member, titled by its name, in an order a person may change by dragging, and
// "Restore Defaults" brings every member back in its first order.
TEST_F(HTControlCenterSettingsTest, ScreensWalk)
{
    auto screens = screensFor(controlCenter());
    EXPECT_EQ(screens->title(), "Control Center");
    // Kept in a variable because the list is long; it is the "Bounce" section with the switch on,
    // as it is by default.
    const std::vector<std::string> newBounce = {
        "Use New Bounce",        "Density Factor",           "Resistance",
        "Min Velocity",          "Max Velocity",             "Attachment Threshold",
        "Attachment Frequency Above", "Attachment Frequency Below", "Attachment Vel-to-damp Factor",
        "Attachment Min Damping", "Attachment Max Damping"};
    EXPECT_EQ(seenSections(*screens), (std::vector<HTSeenSection>{{"Sections", {"Settings Buttons", "Shortcut Buttons"}},
                                                                  {"Controls", {"Force Vibrant Controls", "Glyph Alpha"}},
                                                                  {"Bounce", newBounce},
                                                                  {"Background Darkening", {"BG Alpha Factor"}},
                                                                  {"", {"Restore Defaults"}}}));
    ASSERT_TRUE(screens->visibleRowWithTitle<TNSSwitchRow>("Use New Bounce")->setOn(false));
    // Switched off, the ten rows of the new bounce give way to a single "Friction" row, and the
    // switch itself stays so that it can be turned on again.
    EXPECT_EQ(seenSections(*screens)[2], (HTSeenSection{"Bounce", {"Use New Bounce", "Friction"}}));

    ASSERT_TRUE(screens->selectRow(screens->visibleRowWithTitle("Shortcut Buttons")));
    // The section's own screen has an empty title, although the row that opens it is called
    // "Shortcut Buttons".
    EXPECT_EQ(screens->title(), "");
    EXPECT_EQ(seenSections(*screens),
              (std::vector<HTSeenSection>{{"Buttons", {"Flashlight", "Timer", "Calculator", "Camera", "Record Screen"}},
                                          {"", {"Restore Defaults"}}}));
    auto camera = screens->visibleRowWithTitle<TNSSwitchRow>("Camera");
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->isOn());
    ASSERT_TRUE(camera->setOn(false));
    // controlCenter() returns the tree the screens were opened on, so the switch thrown on the row
    // can be read here from the section.
    auto shortcuts = controlCenter()->shortcutSectionSettings();
    EXPECT_FALSE(shortcuts->buttonEnabledForIdentifier("com.varnel.camera"));
    // Dragging a button's row to the top makes it the first button; a place past the last is refused.
    EXPECT_FALSE(screens->moveRowToIndex(camera, 5));
    // Five rows take the places 0 to 4, which is why 5 was refused. Moving the camera from 3 to 0
    // pushes the three rows before it down by one, so the calculator goes from 2 to 3, and the
    // recording row stays at 4.
    ASSERT_TRUE(screens->moveRowToIndex(camera, 0));
    EXPECT_EQ(seenSections(*screens)[0].rows,
              (std::vector<std::string>{"Camera", "Flashlight", "Timer", "Calculator", "Record Screen"}));
    EXPECT_EQ(shortcuts->buttonSortKeyForIdentifier("com.varnel.camera"), std::optional<std::uint64_t>(0));
    EXPECT_EQ(shortcuts->buttonSortKeyForIdentifier("com.varnel.calculator"), std::optional<std::uint64_t>(3));
    // The row is looked up again after the move: the switch has travelled with its button and is
    // still off.
    EXPECT_FALSE(screens->visibleRowWithTitle<TNSSwitchRow>("Camera")->isOn());
    // A move to a place in the middle: recording goes from 4 to 1, the camera before it stays, and
    // the three rows behind it shift down.
    ASSERT_TRUE(screens->moveRowToIndex(screens->visibleRowWithTitle("Record Screen"), 1));
    EXPECT_EQ(seenSections(*screens)[0].rows,
              (std::vector<std::string>{"Camera", "Record Screen", "Flashlight", "Timer", "Calculator"}));

    // The restore undoes the switch and both moves at once. The section pointer taken earlier
    // still gives the right answers afterwards, and the count of five shows that no member was
    // added twice.
    ASSERT_TRUE(screens->selectRow(screens->visibleRowWithTitle("Restore Defaults")));
    EXPECT_TRUE(shortcuts->buttonEnabledForIdentifier("com.varnel.camera"));
    EXPECT_EQ(shortcuts->buttonSortKeyForIdentifier("com.varnel.camera"), std::optional<std::uint64_t>(3));
    EXPECT_EQ(shortcuts->settingsGroup()->count(), 5u);
}

// The sections' order and switches survive the archive; a wrong-typed or out-of-range colour
// keeps its default, logged, and nothing else is lost.
TEST_F(HTControlCenterSettingsTest, ArchiveKeepsOrderAndRefusesBadColours)
{
    auto tree = freshSettingsTree();
    auto shortcuts = tree->controlCenterSettings()->shortcutSectionSettings();
    // Recording is last at index 4 and goes to the front. It is then switched on, so both its
    // place and its switch differ from a fresh tree and can only come from the archive.
    shortcuts->settingsGroup()->moveSettingsAtIndexToIndex(4, 0);
    std::static_pointer_cast<HTControlCenterButtonSettings>(shortcuts->settingsGroup()->settingsAtIndex(0))->setEnabled(true);
    // 0.5 has an exact binary form, so the components can be compared for equality after the round
    // trip.
    tree->controlCenterSettings()->setHighlightColor(*PWColor::colorWithRedGreenBlueAlpha(1, 0.5, 0, 1));
    // A second changed value in the same branch: it is read again after the colour has been
    // damaged, to show that the refusal costs only the colour.
    tree->controlCenterSettings()->setBackgroundAlphaFactor(0.5f);
    ASSERT_TRUE(tree->archiveToFile("RootSettings", nullptr));

    auto read = _PWSettings::settingsFromArchiveFile<HTRootSettings>("RootSettings", nullptr);
    ASSERT_TRUE(read);
    using Members = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(members(*read->controlCenterSettings()->shortcutSectionSettings()),
              (Members{{"recordScreen", true}, {"flashlight", true}, {"com.varnel.clockapp", true},
                       {"com.varnel.calculator", true}, {"com.varnel.camera", true}}));
    double red = 0, green = 0, blue = 0, alpha = 0;
    ASSERT_TRUE(read->controlCenterSettings()->highlightColor()->getRedGreenBlueAlpha(&red, &green, &blue, &alpha));
    EXPECT_EQ((std::vector<double>{red, green, blue, alpha}), (std::vector<double>{1, 0.5, 0, 1}));

    // The three bad values are a string in place of an array, four components with one outside the
    // range 0 to 1, and an array that is too short.
    for (const FNValue& bad : {FNValue("white"), FNValue::array({2.0, 0.0, 0.0, 1.0}), FNValue::array({1.0, 1.0})}) {
        const std::string path = _PWSettings::archivePathForName("RootSettings");
        // Each pass reads the file the last pass wrote and replaces the same key, so there is only
        // one bad value in the archive at a time.
        auto archive = FNPropertyListSerialization::propertyListWithContentsOfFile(path);
        ASSERT_TRUE(archive);
        FNValue settings = (*archive)["settings"];
        FNValue controlCenter = settings["controlCenterSettings"];
        controlCenter.set("highlightColor", bad);
        // The changed branch is put back from the inside out, first into the settings and then
        // into the archive, so that the file written below is sure to hold the bad colour.
        settings.set("controlCenterSettings", controlCenter);
        archive->set("settings", settings);
        ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(*archive, path, FNPropertyListFormat::Binary));
        // The capture begins after the file is written and ends with each pass, so the count of
        // one belongs to this single read.
        FNLogCapture log;
        auto damaged = _PWSettings::settingsFromArchiveFile<HTRootSettings>("RootSettings", nullptr);
        ASSERT_TRUE(damaged) << bad.description();
        EXPECT_EQ(log.countContaining("Ignoring the archived highlightColor"), 1u) << bad.description();
        ASSERT_TRUE(damaged->controlCenterSettings()->highlightColor()->getRedGreenBlueAlpha(&red, &green, &blue, &alpha));
        // The default white is expected and not the archived orange, which the bad value has
        // replaced in the file.
        EXPECT_EQ((std::vector<double>{red, green, blue, alpha}), (std::vector<double>{1, 1, 1, 1})) << bad.description();
        EXPECT_FLOAT_EQ(damaged->controlCenterSettings()->backgroundAlphaFactor(), 0.5f);
        // Recording is still in front, so the order of the buttons was read from the damaged
        // archive too.
        EXPECT_EQ(members(*damaged->controlCenterSettings()->shortcutSectionSettings()).front().first, "recordScreen");
    }
}

// The resolved alphas by the main screen's scale: the 1x values below 2, the others from 2 up.
class HTControlCenterResolvedAlphaTest : public HTControlCenterSettingsTest,
                                         public testing::WithParamInterface<std::pair<double, std::pair<float, float>>> {};

TEST_P(HTControlCenterResolvedAlphaTest, ByScreenScale)
{
    setScreenScale(GetParam().first);
    // Runs after the scale is written, because HTScreenScale() has to report the new value. The
    // assertion that follows stops the test if it does not, before an alpha is blamed for it.
    HTCommonInitialize();
    ASSERT_FLOAT_EQ(HTScreenScale(), GetParam().first);
    EXPECT_FLOAT_EQ(controlCenter()->resolvedControlAlpha(), GetParam().second.first);
    EXPECT_FLOAT_EQ(controlCenter()->resolvedDisabledAlpha(), GetParam().second.second);
}

// At scale 1 the expected pair is 0.6 and 0.3, the defaults of controlAlpha1x and disabledAlpha1x.
// At 2 and 3 it is 0.65 and 0.2, those of controlAlpha and disabledAlpha, so 2 itself already
// counts as the higher side.
INSTANTIATE_TEST_SUITE_P(Scales, HTControlCenterResolvedAlphaTest,
                         testing::Values(std::pair{1.0, std::pair{0.6f, 0.3f}}, std::pair{2.0, std::pair{0.65f, 0.2f}},
                                         std::pair{3.0, std::pair{0.65f, 0.2f}}), TSParamName());

} // namespace
