/*
 * Checks FNBundle against small application folders written to a temporary device. Most tests
 * write files through the fixture, open the bundle by its device path and compare what it reports,
 * often with a log capture around the calls to count complaints. Files and preferences are set up
 * before the bundle is opened, so its first reading finds them. The last test runs on the demo
 * device instead of the fixture's folder. The main bundle is shared by the process, so the test
 * that replaces it also puts it back.
 */
#include "FNPreferencesTestSupport.h"

#include "foundation/FNBundle.h"
#include "foundation/FNLocale.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNTimeZone.h"
#include "testsupport/TSDirectories.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The display name here is the plain one, which the French table in a later test overrides. The
// identifier has no translation there.
const char* const kInfo = R"(<plist version="1.0"><dict>
<key>FCBundleIdentifier</key><string>com.example.notes</string>
<key>FCBundleDisplayName</key><string>Notes</string>
</dict></plist>)";

// Entries go in as raw markup, without escaping. An empty argument still makes a valid, empty
// dictionary, enough where only the file's presence matters.
std::string strings(const std::string& entries)
{
    return "<plist version=\"1.0\"><dict>" + entries + "</dict></plist>";
}

// GoogleTest builds a new fixture for each test, so files do not carry over. path_ is a path on
// the device; calls to std::filesystem need device_.host() to turn it into one on the host.
class FNBundleTest : public testing::Test {
protected:
    FNTemporaryDevice device_;
    const std::string path_ = "/Applications/Notes.app";

    // No test creates folders such as en.lproj beforehand, so this relies on the device's write to
    // make them.
    void write(const std::string& relative, const std::string& contents)
    {
        device_.write(path_ + "/" + relative, contents);
    }
};

} // namespace

// The information dictionary is always a dictionary; a bad one is logged with the bundle's path.
TEST_F(FNBundleTest, InfoDictionary)
{
    struct Case {
        const char* name;
        const char* contents; // nullptr: no Info.plist
        std::optional<std::string> identifier;
        bool logged;
    };
    // A missing file is an ordinary state and goes unlogged. Text that does not parse, or parses
    // to something other than a dictionary, is logged once and yields no identifier.
    const Case cases[] = {
        {"good", kInfo, "com.example.notes", false},
        {"missing", nullptr, std::nullopt, false},
        {"corrupt", "<plist><dict><key>FCBundleIdentifier</key>", std::nullopt, true},
        {"not a dictionary", "<plist version=\"1.0\"><array><string>com.example.notes</string></array></plist>",
         std::nullopt, true},
    };
    for (const Case& c : cases) {
        // The cases share one path, so the folder is emptied or the "missing" case would find the
        // previous Info.plist. It must be made again because that case writes nothing, and a
        // bundle needs an existing folder.
        std::filesystem::remove_all(device_.host(path_));
        std::filesystem::create_directories(device_.host(path_));
        if (c.contents)
            write("Info.plist", c.contents);
        // Made anew for each case, so the count below covers this case's messages alone.
        FNLogCapture log;
        auto bundle = FNBundle::bundleWithPath(path_);
        ASSERT_TRUE(bundle) << c.name;
        EXPECT_TRUE(bundle->infoDictionary().isDictionary()) << c.name;
        EXPECT_EQ(bundle->bundleIdentifier(), c.identifier) << c.name;
        EXPECT_EQ(log.countContaining("Info.plist of bundle " + path_), c.logged ? 1u : 0u) << c.name;
    }
    // No bundle comes from a missing folder, from a file, or from a path that climbs above the
    // device's root.
    EXPECT_EQ(FNBundle::bundleWithPath("/Applications/None.app"), nullptr);
    EXPECT_EQ(FNBundle::bundleWithPath(path_ + "/Info.plist"), nullptr);
    EXPECT_EQ(FNBundle::bundleWithPath("/../outside"), nullptr);
}

// A localization is a ".lproj" folder, or a link to one inside the device; a file or a link leading
// elsewhere is none. The listing that finds them also tells what else the folder holds.
TEST_F(FNBundleTest, LocalizationsAndItemsFromOneListing)
{
    write("Info.plist", kInfo);
    write("en.lproj/InfoPlist.strings", strings(""));
    write("file.lproj", "not a folder");
    write("Entitlements.plist", strings(""));
    std::filesystem::create_directories(device_.host("/home/shared.lproj"));
    std::filesystem::create_symlink("en.lproj", device_.host(path_ + "/en-GB.lproj"));
    // The target is relative to the bundle's folder: two levels up is the device's root, so this
    // leads to /home/shared.lproj, outside the bundle but still on the device.
    std::filesystem::create_symlink("../../home/shared.lproj", device_.host(path_ + "/de.lproj"));
    // An absolute link leaves the device for the host's own folder. It is no localization and is
    // logged as refused, yet its name still counts as an item of the bundle.
    std::filesystem::create_symlink("/etc", device_.host(path_ + "/fr.lproj"));
    std::filesystem::create_symlink("Info.plist", device_.host(path_ + "/it.lproj"));
    FNLogCapture log;
    auto bundle = FNBundle::bundleWithPath(path_);
    ASSERT_TRUE(bundle);
    // Sorting the folder names puts "en-GB.lproj" before "en.lproj", because '-' (0x2D) is less
    // than '.' (0x2E). Sorting the bare names would put "en" first.
    EXPECT_EQ(bundle->localizations(), (std::vector<std::string>{"de", "en-GB", "en"})); // by folder name
    EXPECT_TRUE(bundle->containsItemNamed("Entitlements.plist"));
    EXPECT_TRUE(bundle->containsItemNamed("fr.lproj"));
    EXPECT_FALSE(bundle->containsItemNamed("Missing.plist"));
    // Only direct children count as items, so a path with a slash is not found even though the
    // file exists.
    EXPECT_FALSE(bundle->containsItemNamed("en.lproj/InfoPlist.strings"));
    EXPECT_TRUE(log.contains("Refused the device path"));
    // The same listing tells each item's kind and the status of the folder it listed.
    EXPECT_EQ(bundle->listedTypeOfItemNamed("Info.plist"), FNFileType::Regular);
    EXPECT_EQ(bundle->listedTypeOfItemNamed("en.lproj"), FNFileType::Directory);
    // The kind is the link's own, not that of the folder it leads to.
    EXPECT_EQ(bundle->listedTypeOfItemNamed("en-GB.lproj"), FNFileType::SymbolicLink);
    EXPECT_EQ(bundle->listedTypeOfItemNamed("Missing.plist"), std::nullopt);
    struct stat folder {};
    ASSERT_EQ(::stat(device_.host(path_).c_str(), &folder), 0);
    const std::optional<struct stat> listed = bundle->listedFolderStatus();
    ASSERT_TRUE(listed);
    // Equal inode numbers show that the status belongs to the bundle's folder itself.
    EXPECT_EQ(listed->st_ino, folder.st_ino);
    EXPECT_TRUE(S_ISDIR(listed->st_mode));
}

// A bundle whose folder cannot be listed tells no folder status.
TEST_F(FNBundleTest, NoFolderStatusWithoutAListing)
{
    write("Info.plist", kInfo);
    auto bundle = FNBundle::bundleWithPath(path_);
    ASSERT_TRUE(bundle);
    // Opening a bundle does not list its folder; the first question about an item does. Here that
    // question comes after the folder is gone, so the listing fails and the status stays empty.
    EXPECT_FALSE(bundle->listedFolderStatus()); // not listed yet
    std::filesystem::remove_all(device_.host(path_));
    EXPECT_FALSE(bundle->containsItemNamed("Info.plist"));
    EXPECT_FALSE(bundle->listedFolderStatus());
}

// Localizations are matched to the preferences by language and region, then by language.
TEST(FNBundleLocalizations, MatchingPreferences)
{
    // Hyphens and underscores are mixed on purpose: either matches the other, and results keep the
    // spelling used here.
    const std::vector<std::string> available{"Base", "en", "en-GB", "fr", "fr_CA", "pt-BR", "zh-Hans"};
    struct Case {
        std::vector<std::string> preferences;
        std::vector<std::string> expected;
    };
    // Only the first preference with a match counts, so "fr-CA" then "en" gives the two French
    // entries and no English. Without the exact region, plain "fr" comes before "fr_CA", and
    // "pt-PT" settles for "pt-BR". "Base" is not offered as a fallback, even when nothing matches.
    const Case cases[] = {
        {{"fr-CA", "en"}, {"fr_CA", "fr"}},
        {{"fr-FR"}, {"fr", "fr_CA"}},
        {{"en_GB"}, {"en-GB", "en"}},
        {{"pt-PT"}, {"pt-BR"}},
        {{"de", "zh-Hans"}, {"zh-Hans"}},
        {{"de", "!!!"}, {}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FNBundle::preferredLocalizationsFromArrayForPreferences(available, c.preferences), c.expected)
            << (c.preferences.empty() ? "" : c.preferences.front());
}

// Texts and resources come from the preferred language's folder, falling back to the
// development region; a broken table is logged and skipped.
TEST_F(FNBundleTest, LocalizedStringsAndResources)
{
    write("Info.plist", kInfo);
    write("en.lproj/Localizable.strings", strings("<key>HELLO</key><string>Hello</string>"
                                                  "<key>BYE</key><string>Bye</string>"));
    write("fr.lproj/Localizable.strings", strings("<key>HELLO</key><string>Bonjour</string>"));
    write("fr.lproj/InfoPlist.strings", strings("<key>FCBundleDisplayName</key><string>Bloc-notes</string>"));
    write("fr.lproj/Hearth.strings", "broken");
    write("en.lproj/Hearth.strings", strings("<key>LOCK</key><string>Lock</string>"));
    // The contents of the images do not matter; the checks below look only at which path is
    // returned.
    write("fr.lproj/Title.png", "fr");
    write("en.lproj/Title.png", "en");
    write("en.lproj/Only.png", "en");
    write("Icon.png", "icon");
    write("Images/Badge.png", "badge");
    // "fr-FR" has no folder of its own and matches fr.lproj, so French is searched first and
    // English second.
    FNSetGlobalPreferencesForTesting(FNValue::dictionary({{"VarnelLanguages", FNValue::array({"fr-FR", "en"})}}));
    auto bundle = FNBundle::bundleWithPath(path_);

    EXPECT_EQ(bundle->localizations(), (std::vector<std::string>{"en", "fr"}));
    EXPECT_EQ(bundle->preferredLocalizations(), (std::vector<std::string>{"fr", "en"}));
    // An empty table name means Localizable. "BYE" is missing from the French table, so the next
    // line gets it from the English one.
    EXPECT_EQ(bundle->localizedStringForKeyValueTable("HELLO", std::nullopt, ""), "Bonjour");
    EXPECT_EQ(bundle->localizedStringForKeyValueTable("BYE", std::nullopt, "Localizable"), "Bye");
    EXPECT_EQ(bundle->localizedStringForKeyValueTable("MISSING", "Default", ""), "Default");
    // With no default the key itself comes back, while an empty default is returned as given. The
    // distinction is why the parameter is optional.
    EXPECT_EQ(bundle->localizedStringForKeyValueTable("MISSING", std::nullopt, ""), "MISSING");
    EXPECT_EQ(bundle->localizedStringForKeyValueTable("MISSING", std::string(), ""), "") << "an empty default is kept";
    EXPECT_EQ(bundle->localizedStringForKeyValueTable("HELLO", std::string(), ""), "Bonjour");
    // InfoPlist.strings in the preferred language overrides Info.plist. The identifier is not in
    // that table, so it comes from the dictionary.
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("FCBundleDisplayName"), FNValue("Bloc-notes"));
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("FCBundleIdentifier"), FNValue("com.example.notes"));
    {
        FNLogCapture log;
        EXPECT_EQ(bundle->localizedStringForKeyValueTable("LOCK", std::nullopt, "Hearth"), "Lock");
        EXPECT_EQ(bundle->localizedStringForKeyValueTable("LOCK", std::nullopt, "Hearth"), "Lock");
        // Two lookups but one message: the broken table is not reported again.
        EXPECT_EQ(log.countContaining("fr.lproj/Hearth.strings of bundle " + path_), 1u);
    }

    EXPECT_EQ(bundle->pathForResource("Title", "png"), path_ + "/fr.lproj/Title.png");
    EXPECT_EQ(bundle->pathForResource("Only.png", ""), path_ + "/en.lproj/Only.png");
    EXPECT_EQ(bundle->pathForResource("Icon", "png"), path_ + "/Icon.png");
    EXPECT_EQ(bundle->pathForResourceOfTypeInDirectory("Badge", "png", "Images"), path_ + "/Images/Badge.png");
    EXPECT_EQ(bundle->pathForResource("None", "png"), std::nullopt);
    // This file exists, so the two empty results below come from refusing to leave the bundle, not
    // from a missing file.
    device_.write("/Applications/Other.app/Icon.png", "other");
    EXPECT_EQ(bundle->pathForResource("../Other.app/Icon", "png"), std::nullopt);
    EXPECT_EQ(bundle->pathForResourceOfTypeInDirectory("Icon", "png", "../Other.app"), std::nullopt);
    // ".." is accepted when the result stays inside the bundle, and the returned path has it
    // resolved.
    EXPECT_EQ(bundle->pathForResourceOfTypeInDirectory("Info", "plist", "Images/.."), path_ + "/Info.plist");
    // Title.png appears once, from the preferred language. Badge.png is absent because the search
    // does not descend into Images.
    EXPECT_EQ(bundle->pathsForResourcesOfTypeInDirectory("png", ""),
              (std::vector<std::string>{path_ + "/Icon.png", path_ + "/en.lproj/Only.png",
                                        path_ + "/fr.lproj/Title.png"}));
}

// The shell's own bundle sits at a fixed device path unless a test puts another in its place.
TEST_F(FNBundleTest, MainBundle)
{
    EXPECT_EQ(FNBundle::mainBundle()->bundlePath(), "/System/Library/Hearth.app");
    // The shell's bundle answers even though this test writes no files for it, so a lookup gives
    // back the key.
    EXPECT_EQ(FNBundle::mainBundle()->localizedStringForKeyValueTable("KEY", std::nullopt, "Hearth"), "KEY");
    write("Info.plist", kInfo);
    FNBundle::setMainBundleForTesting(FNBundle::bundleWithPath(path_));
    EXPECT_EQ(FNBundle::mainBundle()->bundleIdentifier(), "com.example.notes");
    // Null brings back the fixed bundle. Without this, later tests in the process would still see
    // Notes.
    FNBundle::setMainBundleForTesting(nullptr);
    EXPECT_EQ(FNBundle::mainBundle()->bundlePath(), "/System/Library/Hearth.app");
}

// The shipped device's applications carry the keys the bundle reads.
TEST(FNBundleDemoDevice, ReadsApplicationInfo)
{
    FNTemporaryDevice device(TSDemoDevicePath());
    auto calculator = FNBundle::bundleWithPath("/Applications/Calculator.app");
    ASSERT_TRUE(calculator);
    EXPECT_EQ(calculator->bundleIdentifier(), "com.varnel.calculator");
    EXPECT_EQ(calculator->objectForInfoDictionaryKey(kFCBundleDisplayNameKey), FNValue("Calculator"));
    EXPECT_EQ(calculator->pathForResource("Icon-60@2x", "png"), "/Applications/Calculator.app/Icon-60@2x.png");
    EXPECT_EQ(FNLocale::currentLocale()->identifier(), "en_US");
    EXPECT_EQ(FNTimeZone::systemTimeZone()->name(), "Europe/London");
}
