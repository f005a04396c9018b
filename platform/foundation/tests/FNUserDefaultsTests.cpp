#include "FNPreferencesTestSupport.h"

#include "foundation/FNLocale.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNTimeZone.h"
#include "foundation/FNUserDefaults.h"

#include <gtest/gtest.h>

namespace {

class FNUserDefaultsTest : public testing::Test {
protected:
    FNTemporaryDevice device_;
    const std::string path_ = "/home/Library/Preferences/com.example.test.plist";

    std::shared_ptr<FNUserDefaults> open() { return FNUserDefaults::withDomain("com.example.test"); }
    // Counts the notifications of the name posted with the object.
    std::shared_ptr<FNNotificationObservation> count(const std::string& name, FNObjectRef object, int& counter)
    {
        return FNNotificationCenter::defaultCenter()->addObserverForName(
            name, object, nullptr, [&counter](const std::shared_ptr<FNNotification>&) { ++counter; });
    }
    FNValue fileContents(FNPropertyListFormat* format = nullptr)
    {
        return FNPropertyListSerialization::propertyListWithContentsOfFile(path_, format).value_or(FNValue("<none>"));
    }
};

} // namespace

// Typed readers convert what reads naturally and give their default for anything else.
TEST_F(FNUserDefaultsTest, TypedReadersNeverFailOnWrongTypes)
{
    struct Case {
        FNValue stored;
        bool boolean;
        std::int64_t integer;
        double real;
        std::optional<std::string> string;
    };
    const Case cases[] = {
        {true, true, 1, 1.0, std::nullopt},
        {42, true, 42, 42.0, std::nullopt},
        {2.5, true, 2, 2.5, std::nullopt},
        {"YES", true, 0, 0.0, "YES"},
        {"17", true, 17, 17.0, "17"},
        {"text", false, 0, 0.0, "text"},
        {FNValue::array({1}), false, 0, 0.0, std::nullopt},
        {FNValue(), false, 0, 0.0, std::nullopt},
    };
    auto defaults = open();
    for (const Case& c : cases) {
        defaults->setObjectForKey(c.stored, "key");
        const std::string what = c.stored.description();
        EXPECT_EQ(defaults->boolForKey("key"), c.boolean) << what;
        EXPECT_EQ(defaults->integerForKey("key"), c.integer) << what;
        EXPECT_EQ(defaults->doubleForKey("key"), c.real) << what;
        EXPECT_EQ(defaults->stringForKey("key"), c.string) << what;
        EXPECT_EQ(defaults->arrayForKey("key").isArray(), c.stored.isArray()) << what;
        EXPECT_TRUE(defaults->dictionaryForKey("key").isNull()) << what;
    }
}

// Registered values show through until the domain has its own, and are never saved.
TEST_F(FNUserDefaultsTest, RegistrationDomain)
{
    auto defaults = open();
    defaults->registerDefaults(FNValue::dictionary({{"volume", 0.5}, {"sounds", true}}));
    EXPECT_EQ(defaults->doubleForKey("volume"), 0.5);
    defaults->setDoubleForKey(0.8, "volume");
    EXPECT_EQ(defaults->doubleForKey("volume"), 0.8);
    EXPECT_EQ(defaults->dictionaryRepresentation(), FNValue::dictionary({{"volume", 0.8}, {"sounds", true}}));
    defaults->removeObjectForKey("volume");
    EXPECT_EQ(defaults->doubleForKey("volume"), 0.5);
    defaults->setBoolForKey(false, "sounds");
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_EQ(fileContents(), FNValue::dictionary({{"sounds", false}}));
}

// Values survive into a new object as a binary property list in the preferences folder.
TEST_F(FNUserDefaultsTest, PersistsAcrossInstances)
{
    const FNValue nested = FNValue::dictionary(
        {{"list", FNValue::array({1, "two", 3.5})}, {"when", FNDate{1000}}, {"bytes", FNData{1, 2, 3}}});
    {
        auto defaults = open();
        defaults->setObjectForKey(nested, "nested");
        defaults->setIntegerForKey(7, "count");
        EXPECT_FALSE(device_.exists(path_)) << "nothing is written before synchronize";
        ASSERT_TRUE(defaults->synchronize());
    }
    FNPropertyListFormat format = FNPropertyListFormat::XML;
    EXPECT_EQ(fileContents(&format)["count"], FNValue(7));
    EXPECT_EQ(format, FNPropertyListFormat::Binary);
    auto reopened = open();
    EXPECT_EQ(reopened->dictionaryForKey("nested"), nested);
    EXPECT_EQ(reopened->integerForKey("count"), 7);
}

// synchronize merges: this object's changes go in, other writers' changes come back, removals too.
TEST_F(FNUserDefaultsTest, SynchronizeMergesWithOtherWriters)
{
    auto first = open();
    auto second = open();
    first->setObjectForKey("first", "a");
    first->setObjectForKey("first", "shared");
    ASSERT_TRUE(first->synchronize());
    EXPECT_EQ(second->stringForKey("a"), "first");

    second->setObjectForKey("second", "b");
    second->removeObjectForKey("a");
    first->setObjectForKey("first", "c");
    ASSERT_TRUE(second->synchronize());
    ASSERT_TRUE(first->synchronize());
    EXPECT_EQ(fileContents(), FNValue::dictionary({{"b", "second"}, {"c", "first"}, {"shared", "first"}}));
    EXPECT_EQ(first->stringForKey("a"), std::nullopt);
    EXPECT_EQ(first->stringForKey("b"), "second");

    // A file written by a process that knows nothing of this one.
    FNWritePreferencesFileForTesting("com.example.test", FNValue::dictionary({{"shared", "other"}}));
    ASSERT_TRUE(second->synchronize());
    EXPECT_EQ(second->dictionaryRepresentation(), FNValue::dictionary({{"shared", "other"}}));
}

// A corrupt, truncated or non-dictionary file is logged, kept beside, and the domain starts empty.
TEST_F(FNUserDefaultsTest, CorruptFileIsSetAsideAndKept)
{
    const FNData good = *FNPropertyListSerialization::dataWithPropertyList(FNValue::dictionary({{"k", "v"}}),
                                                                           FNPropertyListFormat::Binary);
    struct Case {
        const char* name;
        std::string contents;
        const char* reason;
    };
    const Case cases[] = {
        {"garbage", "\x01\x02 not a property list", ""},
        {"truncated", std::string(good.begin(), good.begin() + static_cast<long>(good.size()) - 5), ""},
        {"array", "<plist version=\"1.0\"><array><string>x</string></array></plist>", "it holds no dictionary"},
    };
    int previous = 0;
    for (const Case& c : cases) {
        device_.write(path_, c.contents);
        FNLogCapture log;
        auto defaults = open();
        EXPECT_TRUE(defaults->objectForKey("k").isNull()) << c.name;
        EXPECT_EQ(log.countContaining(path_ + " is corrupt"), 1u) << c.name;
        EXPECT_TRUE(log.contains(c.reason)) << c.name;
        // Every corrupt file keeps a name of its own.
        const std::string aside = path_ + (previous == 0 ? ".corrupt" : ".corrupt-" + std::to_string(previous));
        EXPECT_EQ(device_.read(aside), c.contents) << c.name;
        ++previous;
        defaults->setObjectForKey("fresh", "k");
        ASSERT_TRUE(defaults->synchronize()) << c.name;
        EXPECT_EQ(fileContents()["k"], FNValue("fresh")) << c.name;
    }
}

// Each save keeps the file it replaces; a damaged file then reads as that previous good one (a set-up
// device stays set up), and the damaged file is set aside, both logged.
TEST_F(FNUserDefaultsTest, DamagedFileReadsThePreviousGoodOne)
{
    auto defaults = open();
    defaults->setObjectForKey(true, "SetupDone");
    ASSERT_TRUE(defaults->synchronize());
    defaults->setObjectForKey(2, "Launches");
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_EQ(FNPropertyListSerialization::propertyListWithContentsOfFile(path_ + ".previous"),
              FNValue::dictionary({{"SetupDone", true}}));
    for (const char* damage : {"", "garbage", "bplist00\x01"}) {
        SCOPED_TRACE(damage);
        device_.write(path_, damage);
        FNLogCapture log;
        FNTemporaryDevice again(device_.root());
        auto reopened = open();
        EXPECT_TRUE(reopened->boolForKey("SetupDone"));
        EXPECT_TRUE(log.contains(path_ + " is corrupt and was moved to"));
        EXPECT_TRUE(log.contains(path_ + " was read from its previous file " + path_ + ".previous"));
    }
}

// A failed write leaves the good file as it was, and keeps the change for the next try.
TEST_F(FNUserDefaultsTest, FailedWriteKeepsTheGoodFile)
{
    auto defaults = open();
    defaults->setObjectForKey("kept", "k");
    ASSERT_TRUE(defaults->synchronize());
    const std::string before = device_.read(path_);

    FNLogCapture log;
    defaults->setObjectForKey(FNValue(std::make_shared<FNObject>()), "unwritable");
    EXPECT_FALSE(defaults->synchronize());
    EXPECT_TRUE(log.contains("cannot be written"));
    EXPECT_EQ(device_.read(path_), before);
    defaults->removeObjectForKey("unwritable");
    EXPECT_TRUE(defaults->synchronize());

    // A file that cannot be read is never replaced.
    const std::string other = "/home/Library/Preferences/com.example.unreadable.plist";
    device_.write(other + "/inside", "x");
    auto unreadable = FNUserDefaults::withDomain("com.example.unreadable");
    unreadable->setObjectForKey(1, "k");
    EXPECT_FALSE(unreadable->synchronize());
    EXPECT_EQ(device_.read(other + "/inside"), "x");
}

// A file another writer broke after this object read it is set aside and rewritten from what this
// object last saw, so nothing already saved is lost.
TEST_F(FNUserDefaultsTest, CorruptFileWhileRunningKeepsTheLastGoodState)
{
    auto defaults = open();
    defaults->setObjectForKey("saved", "k");
    ASSERT_TRUE(defaults->synchronize());
    device_.write(path_, "broken");
    FNLogCapture log;
    EXPECT_TRUE(defaults->synchronize());
    EXPECT_TRUE(log.contains("is corrupt"));
    EXPECT_EQ(device_.read(path_ + ".corrupt"), "broken");
    EXPECT_EQ(fileContents(), FNValue::dictionary({{"k", "saved"}}));
    EXPECT_EQ(defaults->stringForKey("k"), "saved");
}

// Every change that alters what a key reads as posts the change notification, with the defaults
// as object; key observers hear only their keys, at once or on their queue, until their guard goes.
TEST_F(FNUserDefaultsTest, ChangeNotificationAndKeyObservers)
{
    auto defaults = open();
    defaults->registerDefaults(FNValue::dictionary({{"shown", 1}}));
    int posted = 0;
    auto observation = count(FNUserDefaultsDidChangeNotification, defaults, posted);
    std::vector<std::string> atOnce, queued;
    auto immediate = defaults->observeKeys({"a", "shown"}, nullptr, [&](const std::string& key, const FNValue& value) {
        atOnce.push_back(key + "=" + value.description());
    });
    auto onMain = defaults->observeKeys({"a"}, FNQueue::main(), [&](const std::string& key, const FNValue& value) {
        queued.push_back(key + "=" + value.description());
    });

    defaults->setObjectForKey("x", "a");
    defaults->setObjectForKey("x", "a");    // no change
    defaults->setIntegerForKey(1, "shown"); // reads as before
    defaults->setObjectForKey(2, "other");
    defaults->removeObjectForKey("shown");
    defaults->removeObjectForKey("a");
    EXPECT_EQ(posted, 3);
    EXPECT_EQ(atOnce, (std::vector<std::string>{"a=x", "a=(null)"}));
    EXPECT_TRUE(queued.empty());
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(queued, (std::vector<std::string>{"a=x", "a=(null)"}));

    // A call already queued when the guard goes never runs.
    defaults->setObjectForKey("y", "a");
    onMain.reset();
    immediate.reset();
    defaults->setObjectForKey("z", "a");
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(queued.size(), 2u);
    EXPECT_EQ(atOnce.back(), "a=y");
}

// Values another writer changed are announced when synchronize reads them, and only those.
TEST_F(FNUserDefaultsTest, SynchronizeAnnouncesOutsideChanges)
{
    auto defaults = open();
    defaults->setObjectForKey("same", "kept");
    defaults->setObjectForKey("old", "changed");
    ASSERT_TRUE(defaults->synchronize());
    std::vector<std::string> heard;
    auto observer = defaults->observeKeys({"kept", "changed", "added"}, nullptr,
                                          [&](const std::string& key, const FNValue&) { heard.push_back(key); });
    int posted = 0;
    auto observation = count(FNUserDefaultsDidChangeNotification, defaults, posted);
    FNWritePreferencesFileForTesting("com.example.test",
                                     FNValue::dictionary({{"kept", "same"}, {"changed", "new"}, {"added", 1}}));
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_EQ(heard, (std::vector<std::string>{"added", "changed"}));
    EXPECT_EQ(posted, 1);
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_EQ(posted, 1);
}

// Changes reach the file by themselves once the main queue runs.
TEST_F(FNUserDefaultsTest, ChangesAreSavedFromTheMainQueue)
{
    auto defaults = open();
    defaults->setObjectForKey("soon", "k");
    defaults->setObjectForKey("later", "j");
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(fileContents(), FNValue::dictionary({{"k", "soon"}, {"j", "later"}}));
}

// A domain that writes in the background: a turn's changes are written once, off the main thread,
// and what another writer put in the file meanwhile is announced on the main thread.
TEST_F(FNUserDefaultsTest, BackgroundWritesAreWholeAndAnnounceOnTheMainThread)
{
    auto defaults = open();
    defaults->setSynchronizesInBackground(true);
    FNWritePreferencesFileForTesting("com.example.test", FNValue::dictionary({{"theirs", 1}}));
    std::vector<std::pair<std::string, bool>> heard;
    auto observer = defaults->observeKeys({"theirs"}, nullptr, [&](const std::string& key, const FNValue&) {
        heard.emplace_back(key, FNQueue::main()->isCurrent());
    });
    defaults->setObjectForKey(FNValue::array({"a", "b"}), "items");
    defaults->setObjectForKey(FNValue::array({1, 2}), "roles");
    FNWritePreferencesFileForTesting("com.example.test", FNValue::dictionary({{"theirs", 2}}));
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(fileContents(), FNValue::dictionary({{"theirs", 2},
                                                   {"items", FNValue::array({"a", "b"})},
                                                   {"roles", FNValue::array({1, 2})}}));
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, bool>>{{"theirs", true}}));
    EXPECT_EQ(defaults->objectForKey("theirs"), FNValue(2));
    // A later change and a fresh reader agree with the file.
    defaults->removeObjectForKey("roles");
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(open()->objectForKey("roles"), FNValue());
    EXPECT_EQ(open()->objectForKey("items"), FNValue::array({"a", "b"}));
}

// A process that ends before its main queue hands the last changes on to the writer still writes
// them, beside what the file held, with the file it replaces kept as the previous copy; domains
// without waiting changes are left as they are.
TEST_F(FNUserDefaultsTest, PendingChangesAreWrittenBeforeExit)
{
    FNWritePreferencesFileForTesting("com.example.test", FNValue::dictionary({{"kept", 1}}));
    auto defaults = open();
    defaults->setSynchronizesInBackground(true);
    defaults->setObjectForKey(FNValue::array({"com.example.app"}), "enabled");
    auto untouched = FNUserDefaults::withDomain("com.example.untouched");
    EXPECT_EQ(untouched->objectForKey("any"), FNValue());
    EXPECT_EQ(fileContents(), FNValue::dictionary({{"kept", 1}})) << "the main queue has not run";
    EXPECT_TRUE(FNUserDefaults::synchronizePendingBeforeExit());
    EXPECT_EQ(fileContents(), FNValue::dictionary({{"kept", 1}, {"enabled", FNValue::array({"com.example.app"})}}));
    EXPECT_EQ(FNPropertyListSerialization::propertyListWithContentsOfFile(path_ + ".previous"),
              FNValue::dictionary({{"kept", 1}}));
    EXPECT_FALSE(FNFileManager::defaultManager()->fileExistsAtPath("/home/Library/Preferences/com.example.untouched.plist"));
    // The hand-off that comes later finds nothing left to write.
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(open()->objectForKey("enabled"), FNValue::array({"com.example.app"}));
}

// Changes of the device's languages, locale and zone are announced to the whole process.
TEST_F(FNUserDefaultsTest, GlobalDomainAnnouncesLocaleAndTimeZone)
{
    FNSetGlobalPreferencesForTesting(FNValue::dictionary({{"VarnelLanguages", FNValue::array({"en"})}}));
    int locale = 0, zone = 0;
    auto localeObservation = count(FNCurrentLocaleDidChangeNotification, nullptr, locale);
    auto zoneObservation = count(FNSystemTimeZoneDidChangeNotification, nullptr, zone);
    FNSetGlobalPreferencesForTesting(FNValue::dictionary({{"VarnelLanguages", FNValue::array({"fr"})}}));
    EXPECT_EQ(locale, 1);
    FNSetGlobalPreferencesForTesting(
        FNValue::dictionary({{"VarnelLanguages", FNValue::array({"fr"})}, {"TimeZone", "Asia/Tokyo"}}));
    EXPECT_EQ(locale, 1);
    EXPECT_EQ(zone, 1);
    FNUserDefaults::globalDomain()->setObjectForKey("fr_FR", "VarnelLocale");
    EXPECT_EQ(locale, 2);
    EXPECT_EQ(FNLocale::currentLocale()->identifier(), "fr_FR");
}

// A shared domain object follows the device it runs on: nothing, pending changes included, leaks
// from one device's files to another's.
TEST_F(FNUserDefaultsTest, ANewDeviceStartsAfresh)
{
    auto standard = FNUserDefaults::standardUserDefaults();
    standard->setObjectForKey("first", "saved");
    ASSERT_TRUE(standard->synchronize());
    standard->setObjectForKey("first", "pending");
    {
        FNTemporaryDevice other;
        EXPECT_TRUE(standard->objectForKey("saved").isNull());
        EXPECT_TRUE(standard->synchronize());
        EXPECT_FALSE(other.exists("/home/Library/Preferences/com.varnel.hearth.plist"));
    }
    FNDevice::setRootPath(device_.root());
    EXPECT_EQ(standard->stringForKey("saved"), "first");
    EXPECT_TRUE(standard->objectForKey("pending").isNull());
}
