#include "support/HTShellTestCase.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNDevice.h"
#include "foundation/FNPropertyListSerialization.h"
#include "stagehand/SHApplicationInfoCache.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

constexpr const char* kNotes = "com.varnel.notes";
constexpr const char* kMaps = "com.varnel.Maps";
constexpr const char* kNotesInfo = "/Applications/Notes.app/Info.plist";

// The demo phone booted, shut down and booted again from the same device directory, as a user
// restarting the phone; the information the boots read from the bundles is checked each time.
class HTApplicationInfoCacheShellTest : public HTShellTestCase {
protected:
    static std::shared_ptr<HTApplication> app(const std::string& identifier)
    {
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(identifier);
    }
    static std::string nameOf(const std::string& identifier)
    {
        auto application = app(identifier);
        return application ? application->displayName() : std::string("(not installed)");
    }

    FNValue readPlist(const std::string& devicePath)
    {
        return FNPropertyListSerialization::propertyListWithContentsOfFile(devicePath).value_or(FNValue());
    }
    // A bundle of its own, localized for English.
    void writeLocalizedBundle(const std::string& name)
    {
        device_.write("/Applications/Tally.app/Info.plist",
                      "<plist version=\"1.0\"><dict><key>FCBundleIdentifier</key><string>com.example.tally</string>"
                      "<key>FCBundleDisplayName</key><string>Tally</string><key>FCBundleDevelopmentRegion</key><string>en</string>"
                      "</dict></plist>");
        device_.write("/Applications/Tally.app/en.lproj/InfoPlist.strings",
                      "<plist version=\"1.0\"><dict><key>FCBundleDisplayName</key><string>" + name + "</string></dict></plist>");
    }
    // The cache's entry for the bundle, as the last boot wrote it.
    FNValue cachedEntry(const std::string& bundlePath)
    {
        return readPlist(SHApplicationInfoCache::path())["bundles"][bundlePath];
    }
    // Sets the key in a part of the bundle's kept entry ("information", "localized", "stamps"), as
    // if the last boot had kept it so.
    void setInCachedEntry(const std::string& bundlePath, const char* part, const std::string& key, const FNValue& value)
    {
        FNValue changed = cachedEntry(bundlePath)[part];
        changed.set(key, value);
        setCachedEntryPart(bundlePath, part, changed);
    }
    void setCachedEntryPart(const std::string& bundlePath, const char* part, const FNValue& value)
    {
        FNValue cache = readPlist(SHApplicationInfoCache::path());
        FNValue entry = cache["bundles"][bundlePath];
        ASSERT_TRUE(entry.isDictionary()) << bundlePath;
        entry.set(part, value);
        FNValue bundles = cache["bundles"];
        bundles.set(bundlePath, entry);
        cache.set("bundles", bundles);
        writePlist(SHApplicationInfoCache::path(), cache);
    }
};

// A later boot takes an unchanged bundle's information from what the last boot kept, and reads a
// changed, added or removed bundle again; what it shows is what the bundles hold.
TEST_F(HTApplicationInfoCacheShellTest, LaterBootsNoticeChangedAddedAndRemovedBundles)
{
    writeLocalizedBundle("Tally EN");
    boot();
    ASSERT_EQ(nameOf(kNotes), "Notes");
    ASSERT_EQ(nameOf("com.example.tally"), "Tally EN");
    ASSERT_TRUE(cachedEntry("/Applications/Notes.app").isDictionary());
    ASSERT_TRUE(app(kMaps));

    // What the cache holds serves while the bundle is unchanged: a name put into it shows.
    setInCachedEntry("/Applications/Notes.app", "information", "FCBundleDisplayName", FNValue("Kept Notes"));
    reboot();
    EXPECT_EQ(nameOf(kNotes), "Kept Notes");

    // The information rewritten in place, a localization changed, a bundle added and one removed.
    FNValue notes = readPlist(kNotesInfo);
    notes.set("FCBundleDisplayName", "Jottings");
    writePlist(kNotesInfo, notes);
    writeLocalizedBundle("Tally Again");
    device_.write("/Applications/Fresh.app/Info.plist",
                  "<plist version=\"1.0\"><dict><key>FCBundleIdentifier</key><string>com.example.fresh</string>"
                  "<key>FCBundleDisplayName</key><string>Fresh</string></dict></plist>");
    std::filesystem::remove_all(device_.host("/Applications/Maps.app"));
    reboot();
    EXPECT_EQ(nameOf(kNotes), "Jottings");
    EXPECT_EQ(nameOf("com.example.tally"), "Tally Again");
    EXPECT_EQ(nameOf("com.example.fresh"), "Fresh");
    EXPECT_FALSE(app(kMaps));
    EXPECT_TRUE(cachedEntry("/Applications/Maps.app").isNull());
    EXPECT_EQ(cachedEntry("/Applications/Notes.app")["information"]["FCBundleDisplayName"], FNValue("Jottings"));

    // A boot from what that one kept shows the same.
    reboot();
    EXPECT_EQ(nameOf(kNotes), "Jottings");
    EXPECT_EQ(nameOf("com.example.tally"), "Tally Again");
    EXPECT_EQ(nameOf("com.example.fresh"), "Fresh");
    EXPECT_FALSE(app(kMaps));
}

// Each way a bundle's files can change on disk makes the next boot read the bundle again: a name
// put into its kept entry shows only while nothing changed.
TEST_F(HTApplicationInfoCacheShellTest, EveryKindOfChangeOnDiskIsNoticed)
{
    namespace fs = std::filesystem;
    const fs::path tally = device_.host("/Applications/Tally.app");
    const auto writeAside = [&](const fs::path& in, const std::string& contents) {
        const fs::path aside = in.string() + ".new";
        device_.write(*FNDevice::devicePath(aside.string()), contents);
        fs::rename(aside, in);
    };
    const struct {
        const char* what;
        std::function<void()> change;
        bool noticed;
    } cases[] = {
        {"nothing", [] {}, false},
        {"the information rewritten with the same size",
         [&] { device_.write("/Applications/Tally.app/Info.plist", device_.read("/Applications/Tally.app/Info.plist")); }, true},
        {"the information replaced by a rename", [&] { writeAside(tally / "Info.plist", device_.read("/Applications/Tally.app/Info.plist")); }, true},
        {"the information replaced by a link",
         [&] {
             fs::rename(tally / "Info.plist", tally / "Real.plist");
             fs::create_symlink("Real.plist", tally / "Info.plist");
         },
         true},
        {"the information's times changed",
         [&] { fs::last_write_time(tally / "Info.plist", fs::last_write_time(tally / "Info.plist") - std::chrono::hours(1)); },
         true},
        {"the localized names rewritten",
         [&] { device_.write("/Applications/Tally.app/en.lproj/InfoPlist.strings", device_.read("/Applications/Tally.app/en.lproj/InfoPlist.strings")); },
         true},
        {"the localized names removed", [&] { fs::remove(tally / "en.lproj/InfoPlist.strings"); }, true},
        {"the localization folder replaced by a link",
         [&] {
             fs::rename(tally / "en.lproj", tally / "English");
             fs::create_symlink("English", tally / "en.lproj");
         },
         true},
        {"entitlements added", [&] { device_.write("/Applications/Tally.app/Entitlements.plist", "<plist version=\"1.0\"><dict/></plist>"); }, true},
        {"the bundle folder replaced",
         [&] {
             fs::rename(tally, tally.string() + ".old");
             fs::copy(tally.string() + ".old", tally, fs::copy_options::recursive);
             fs::remove_all(tally.string() + ".old");
         },
         true},
        {"the bundle folder replaced by a link",
         [&] {
             fs::rename(tally, device_.host("/Applications/Tally.real"));
             fs::create_symlink("Tally.real", tally);
         },
         true},
    };
    boot();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        fs::remove_all(tally);
        fs::remove_all(device_.host("/Applications/Tally.real"));
        writeLocalizedBundle("Tally EN");
        reboot();
        ASSERT_EQ(nameOf("com.example.tally"), "Tally EN");
        setInCachedEntry("/Applications/Tally.app", "localized", "FCBundleDisplayName", FNValue("Kept Tally"));
        each.change();
        reboot();
        EXPECT_EQ(nameOf("com.example.tally") != "Kept Tally", each.noticed) << nameOf("com.example.tally");
    }
}

// The stamps a boot keeps for a bundle read afresh are those of the very folder and information it
// read; a bundle whose folder or information is a link is read, but never kept.
TEST_F(HTApplicationInfoCacheShellTest, KeptStampsAreThoseOfTheItemsReadAndLinksAreNeverKept)
{
    namespace fs = std::filesystem;
    const auto stampAt = [&](const std::string& devicePath) {
        struct stat status {};
        EXPECT_EQ(::lstat(device_.host(devicePath).c_str(), &status), 0) << devicePath;
        const auto nanoseconds = [](const struct timespec& time) { return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec; };
        const std::int64_t fields[] = {std::int64_t(status.st_ino), std::int64_t(status.st_mode & S_IFMT),
                                       std::int64_t(status.st_size), nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
        FNData data(sizeof fields);
        std::memcpy(data.data(), fields, sizeof fields);
        return FNValue(std::move(data));
    };
    writeLocalizedBundle("Tally EN");
    fs::rename(device_.host("/Applications/Maps.app"), device_.host("/Maps.real"));
    fs::create_symlink("../Maps.real", device_.host("/Applications/Maps.app"));
    fs::rename(device_.host(kNotesInfo), device_.host("/Applications/Notes.app/Real.plist"));
    fs::create_symlink("Real.plist", device_.host(kNotesInfo));
    boot();
    EXPECT_EQ(nameOf(kMaps), "Maps");
    EXPECT_EQ(nameOf(kNotes), "Notes");
    const struct {
        const char* bundle;
        bool kept;
    } cases[] = {
        {"/Applications/Tally.app", true},
        {"/Applications/Maps.app", false},
        {"/Applications/Notes.app", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.bundle);
        const FNValue stamps = cachedEntry(each.bundle)["stamps"];
        ASSERT_EQ(stamps.isDictionary(), each.kept);
        if (!each.kept)
            continue;
        EXPECT_EQ(stamps[""], stampAt(each.bundle));
        EXPECT_EQ(stamps["Info.plist"], stampAt(std::string(each.bundle) + "/Info.plist"));
        EXPECT_EQ(stamps["en.lproj/InfoPlist.strings"], stampAt(std::string(each.bundle) + "/en.lproj/InfoPlist.strings"));
    }
}

// A kept entry naming an item outside its bundle folder is never served: the bundle is read again.
TEST_F(HTApplicationInfoCacheShellTest, KeptStampsOutsideTheBundleAreNotServed)
{
    boot();
    const FNValue mapsInformation = cachedEntry("/Applications/Maps.app")["stamps"]["Info.plist"];
    ASSERT_FALSE(mapsInformation.isNull());
    for (const char* outside : {"../Maps.app/Info.plist", "Icon-60@2x.png/../../Maps.app/Info.plist"}) {
        SCOPED_TRACE(outside);
        setInCachedEntry("/Applications/Notes.app", "information", "FCBundleDisplayName", FNValue("Kept Notes"));
        setInCachedEntry("/Applications/Notes.app", "stamps", outside, mapsInformation);
        reboot();
        EXPECT_EQ(nameOf(kNotes), "Notes");
    }
}

// An item's kept stamp vouches for it only beneath folders whose stamps are kept too: one reached
// through a link, on its path or for the bundle's folder, is no proof, and the bundle is read again.
TEST_F(HTApplicationInfoCacheShellTest, KeptStampsReachedThroughLinksAreNotServed)
{
    namespace fs = std::filesystem;
    const std::string notes = "/Applications/Notes.app";
    fs::create_symlink("../Maps.app", device_.host(notes + "/Maps"));
    boot();
    const FNValue mapsInformation = cachedEntry("/Applications/Maps.app")["stamps"]["Info.plist"];
    ASSERT_FALSE(mapsInformation.isNull());
    setInCachedEntry(notes, "information", "FCBundleDisplayName", FNValue("Kept Notes"));
    setInCachedEntry(notes, "stamps", "Maps/Info.plist", mapsInformation);
    reboot();
    EXPECT_EQ(nameOf(kNotes), "Notes");

    setInCachedEntry(notes, "information", "FCBundleDisplayName", FNValue("Kept Notes"));
    setCachedEntryPart(notes, "stamps", FNValue::dictionary({{"Info.plist", mapsInformation}}));
    fs::rename(device_.host(notes), device_.host("/Notes.app"));
    fs::create_symlink("Maps.app", device_.host(notes));
    reboot();
    EXPECT_NE(nameOf(kNotes), "Kept Notes");
}

// A kept entry keeps what it holds beyond what a boot reads from it when the cache is written
// again for another bundle's change, and one whose stamps are no stamps is never served.
TEST_F(HTApplicationInfoCacheShellTest, KeptEntriesAreWrittenBackWhole)
{
    boot();
    FNValue cache = readPlist(SHApplicationInfoCache::path());
    FNValue bundles = cache["bundles"];
    FNValue notes = bundles["/Applications/Notes.app"];
    notes.set("note", FNValue::dictionary({{"by", "another writer"}}));
    FNValue information = notes["information"];
    information.set("FCBundleDisplayName", "Kept Notes");
    notes.set("information", information);
    bundles.set("/Applications/Notes.app", notes);
    // The folder's stamp with a byte too many.
    FNValue maps = bundles["/Applications/Maps.app"];
    FNValue stamps = maps["stamps"];
    ASSERT_TRUE(stamps[""].asData());
    FNData folder = *stamps[""].asData();
    const std::size_t stampSize = folder.size();
    folder.push_back(0);
    stamps.set("", FNValue(folder));
    maps.set("stamps", stamps);
    information = maps["information"];
    information.set("FCBundleDisplayName", "Kept Maps");
    maps.set("information", information);
    bundles.set("/Applications/Maps.app", maps);
    cache.set("bundles", bundles);
    writePlist(SHApplicationInfoCache::path(), cache);

    reboot();
    EXPECT_EQ(nameOf(kNotes), "Kept Notes");
    EXPECT_NE(nameOf(kMaps), "Kept Maps");
    EXPECT_EQ(cachedEntry("/Applications/Notes.app"), notes);
    ASSERT_TRUE(cachedEntry("/Applications/Maps.app")["stamps"][""].asData());
    EXPECT_EQ(cachedEntry("/Applications/Maps.app")["stamps"][""].asData()->size(), stampSize);
}

// A bundle whose reading said something (here a bad localization) is read again at every boot, so
// every boot says it.
TEST_F(HTApplicationInfoCacheShellTest, BundlesWhoseReadingLoggedAreReadEveryBoot)
{
    writeLocalizedBundle("Tally EN");
    device_.write("/Applications/Tally.app/en.lproj/InfoPlist.strings", "not a property list");
    boot();
    EXPECT_TRUE(log_.contains("en.lproj/InfoPlist.strings of bundle /Applications/Tally.app is unusable"));
    EXPECT_TRUE(cachedEntry("/Applications/Tally.app").isNull());
    reboot();
    EXPECT_TRUE(log_.contains("en.lproj/InfoPlist.strings of bundle /Applications/Tally.app is unusable"));
    EXPECT_EQ(nameOf("com.example.tally"), "Tally");
}

// A corrupt cache is set aside with a log line, never removed; the boot reads the bundles and
// keeps a good cache again.
TEST_F(HTApplicationInfoCacheShellTest, CorruptCacheIsLoggedAndSetAside)
{
    boot();
    reboot();
    device_.write(SHApplicationInfoCache::path(), "garbage, no property list");
    std::filesystem::remove(device_.host(SHApplicationInfoCache::path() + ".previous"));
    reboot();
    EXPECT_TRUE(log_.contains("Application information cache " + SHApplicationInfoCache::path() + " is corrupt"));
    EXPECT_EQ(nameOf(kNotes), "Notes");
    EXPECT_TRUE(app(kMaps));
    EXPECT_EQ(device_.read(SHApplicationInfoCache::path() + ".corrupt"), "garbage, no property list");
    EXPECT_TRUE(cachedEntry("/Applications/Notes.app").isDictionary());
}

// A cache that cannot be written changes nothing: the boot is whole and the kept file stays as it
// was; the next boot that can write keeps the change.
TEST_F(HTApplicationInfoCacheShellTest, FailedWriteChangesNothing)
{
    boot();
    const std::string kept = device_.read(SHApplicationInfoCache::path());
    ASSERT_FALSE(kept.empty());
    FNValue notes = readPlist(kNotesInfo);
    notes.set("FCBundleDisplayName", "Jottings");
    writePlist(kNotesInfo, notes);

    // No file as large as the cache can be written during this boot.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit saved = limit;
    void (*const savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = kept.size() / 2;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    reboot();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_TRUE(log_.contains("Application information cache " + SHApplicationInfoCache::path() + " cannot be written"));
    EXPECT_EQ(nameOf(kNotes), "Jottings");
    EXPECT_EQ(device_.read(SHApplicationInfoCache::path()), kept);
    reboot();
    EXPECT_EQ(nameOf(kNotes), "Jottings");
    EXPECT_EQ(cachedEntry("/Applications/Notes.app")["information"]["FCBundleDisplayName"], FNValue("Jottings"));
}

} // namespace
