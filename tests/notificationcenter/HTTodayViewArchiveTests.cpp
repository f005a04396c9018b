/*
 * Runs the Today archive functions against a simulated phone and a simulated tablet. Each test
 * puts property lists or raw bytes on the device. The fixture's load() then reads them through
 * HTTodayViewArchiveLoad and drains the queue, and the checks compare the archive in memory, the
 * list of default-enabled identifiers and the file on disk. Files have to be in place before
 * load() is called, and the queue has to be idle before the file is read back.
 */
#include "foundation/FNFileManager.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "hearthservices/HTSNotificationCenterSectionIdentifiers.h"
#include "notificationcenter/HTTodayViewArchive.h"
#include "support/HTShellTestCase.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Identifiers = std::vector<std::string>;

const std::string kToday = HTSNotificationCenterTodaySectionIdentifier;
const std::string kTomorrow = HTSNotificationCenterTomorrowSectionIdentifier;
const std::string kCalendar = kHTTodayViewArchiveCalendarWidgetIdentifier;
const std::string kDaywise = kHTTodayViewArchiveDaywiseIdentifier;

FNValue todayArchiveList(const Identifiers& identifiers)
{
    FNValue::Array items(identifiers.begin(), identifiers.end());
    return FNValue(items);
}

// A value that is missing or is not an array gives an empty list, just as an empty array does.
// Where the difference matters, the tests ask contains() for the key as well.
Identifiers todayArchiveStrings(const FNValue& value)
{
    Identifiers identifiers;
    if (const auto* items = value.asArray())
        for (const FNValue& item : *items)
            identifiers.push_back(item.stringValue());
    return identifiers;
}

// The archive as the layout controller keeps it, on a phone or a tablet, with the shell's default
// widget list when the test gives one.
class HTTodayViewArchiveTest : public HTShellTestCase, public testing::WithParamInterface<const char*> {
protected:
    // The parameter is set before googletest constructs the test object, so the base class can
    // already be given the device name here.
    HTTodayViewArchiveTest() : HTShellTestCase(GetParam()) {}
    // The parameter is a plain character pointer; wrapping it in a string compares the text and
    // not the addresses.
    bool tablet() const { return std::string(GetParam()) == "demo-tablet"; }

    void shipDefaults(const Identifiers& identifiers)
    {
        writePlist("/System/Library/Hearth.app/DefaultEnabledGlancelets.plist", todayArchiveList(identifiers));
    }
    void writeArchive(const FNValue& root) { writePlist(HTTodayViewArchivePath(), root); }
    // The list is cleared first, so what a test finds in it comes from this load alone. Running
    // until idle lets work handed to queue_ finish before a test looks at the file.
    HTTodayViewArchiveRef load()
    {
        defaultEnabled_.clear();
        auto archive = HTTodayViewArchiveLoad(defaultEnabled_, queue_);
        runUntilIdle();
        return archive;
    }
    // What the file holds now.
    FNValue file() const { return FNPropertyListSerialization::propertyListWithContentsOfFile(HTTodayViewArchivePath()).value_or(FNValue()); }
    // A set ignores order and repeated entries. A test that cares about duplicates has to count
    // the raw list instead.
    static std::set<std::string> known(const FNValue& root)
    {
        const Identifiers items = todayArchiveStrings(root[kHTTodayViewArchiveKnownKey]);
        return {items.begin(), items.end()};
    }

    // Filled by the load as an output argument; it holds the result of the latest load() only.
    Identifiers defaultEnabled_;
    std::shared_ptr<FNQueue> queue_ = FNQueue::serial("com.varnel.notificationcenter.todayarchive.test");
};

// A first start builds the archive from the shipped list and writes it at once.
TEST_P(HTTodayViewArchiveTest, FirstStartWritesTheDefaults)
{
    shipDefaults({"A", "B"});
    auto archive = load();
    const FNValue saved = file();
    ASSERT_TRUE(saved.isDictionary());
    EXPECT_FALSE(saved.contains(kHTTodayViewArchiveDefaultEnabledKey));
    const FNValue data = saved[kHTTodayViewArchiveDataKey];
    for (const std::string& identifier : {kToday, kDaywise, kTomorrow})
        EXPECT_EQ(data[identifier][kHTTodayViewArchiveEnabledKey].asBoolean(), std::optional<bool>(true)) << identifier;
    // A and B are missing from the data although they stand in a group: they are reported through
    // defaultEnabled_ below, not marked enabled in the file.
    EXPECT_EQ(data.count(), 3u) << "only those are enabled";
    // The phone has a single group, with the shipped widgets between the two summaries. The tablet
    // keeps the summaries and the calendar in the Today group and puts the widgets in a group of
    // their own.
    if (!tablet()) {
        EXPECT_EQ(todayArchiveStrings(saved[kHTTodayViewArchiveTodayGroupKey]), (Identifiers{kToday, "A", "B", kTomorrow}));
        EXPECT_FALSE(saved.contains(kHTTodayViewArchiveWidgetGroupKey));
        EXPECT_EQ(known(saved), (std::set<std::string>{kToday, "A", "B", kTomorrow, kDaywise}));
    } else {
        EXPECT_EQ(todayArchiveStrings(saved[kHTTodayViewArchiveTodayGroupKey]), (Identifiers{kToday, kCalendar, kTomorrow}));
        EXPECT_EQ(todayArchiveStrings(saved[kHTTodayViewArchiveWidgetGroupKey]), (Identifiers{"A", "B"}));
        EXPECT_EQ(known(saved), (std::set<std::string>{kToday, kCalendar, kTomorrow, kDaywise, "A", "B"}));
    }
    EXPECT_EQ(defaultEnabled_, (Identifiers{"A", "B", kToday, kDaywise, kTomorrow}));

    // Without the shipped list only the summaries stand in the Today group.
    FNFileManager::defaultManager()->removeItemAtPath(HTTodayViewArchivePath());
    // Both files have to go: an archive left in place would be read back instead of a new one
    // being built.
    FNFileManager::defaultManager()->removeItemAtPath("/System/Library/Hearth.app/DefaultEnabledGlancelets.plist");
    load();
    EXPECT_EQ(todayArchiveStrings(file()[kHTTodayViewArchiveTodayGroupKey]),
              tablet() ? (Identifiers{kToday, kCalendar, kTomorrow}) : (Identifiers{kToday, kTomorrow}));
    // With no widgets to list, the tablet leaves the group key out rather than storing an empty
    // array.
    EXPECT_FALSE(file().contains(kHTTodayViewArchiveWidgetGroupKey));
}

// An archive of the other form is converted and written at once; one of the device's form, and its
// one-time default list, is read without a write.
TEST_P(HTTodayViewArchiveTest, ArchivesOfTheOtherFormAreConverted)
{
    // X stands twice among the known identifiers on purpose, to show that a conversion removes
    // repeats.
    const FNValue fromTablet = FNValue::dictionary({{kHTTodayViewArchiveTodayGroupKey, todayArchiveList({kToday, kCalendar, kTomorrow})},
                                                    {kHTTodayViewArchiveWidgetGroupKey, todayArchiveList({"X", "Y"})},
                                                    {kHTTodayViewArchiveKnownKey, todayArchiveList({"X", "X", kToday})}});
    const FNValue fromPhone = FNValue::dictionary({{kHTTodayViewArchiveTodayGroupKey, todayArchiveList({kToday, "X", kTomorrow})},
                                                   {kHTTodayViewArchiveDefaultEnabledKey, todayArchiveList({"D"})}});
    writeArchive(tablet() ? fromPhone : fromTablet);
    auto archive = load();
    const FNValue saved = file();
    if (!tablet()) {
        EXPECT_EQ(todayArchiveStrings(saved[kHTTodayViewArchiveTodayGroupKey]), (Identifiers{kToday, kCalendar, "X", "Y", kTomorrow}));
        EXPECT_FALSE(saved.contains(kHTTodayViewArchiveWidgetGroupKey));
        // The converted Today group has five different identifiers, and the known list fed in adds
        // no others. A second X left standing would make the count 6.
        EXPECT_EQ(todayArchiveStrings(saved[kHTTodayViewArchiveKnownKey]).size(), 5u) << "the duplicate collapsed";
        EXPECT_TRUE(defaultEnabled_.empty());
    } else {
        EXPECT_EQ(todayArchiveStrings(saved[kHTTodayViewArchiveTodayGroupKey]), (Identifiers{kToday, kCalendar, kTomorrow}));
        EXPECT_EQ(todayArchiveStrings(saved[kHTTodayViewArchiveWidgetGroupKey]), (Identifiers{"X"}));
        // The phone's archive had no calendar, so the conversion adds it to the Today group and
        // reports it as enabled by default, after the stored D. In the phone branch the calendar
        // was already in the tablet's archive, and nothing is reported.
        EXPECT_EQ(defaultEnabled_, (Identifiers{"D", kCalendar}));
        EXPECT_FALSE(saved.contains(kHTTodayViewArchiveDefaultEnabledKey)) << "a save drops the one-time list";
    }

    // The device's own form comes back as it was, unwritten, its one-time list handed on each time.
    FNValue own = tablet() ? fromTablet : fromPhone;
    own.set(kHTTodayViewArchiveDefaultEnabledKey, todayArchiveList({"D"}));
    writeArchive(own);
    // The raw bytes are compared, so even a rewrite with equal values but a different encoding
    // would show up.
    const std::string before = device_.read(HTTodayViewArchivePath());
    // The second round proves that the first load did not use up the list: had it saved the
    // archive, D would be gone from the file.
    for (int time = 0; time < 2; ++time) {
        archive = load();
        EXPECT_EQ(defaultEnabled_, Identifiers{"D"});
        EXPECT_EQ(device_.read(HTTodayViewArchivePath()), before);
    }
    EXPECT_EQ(HTTodayViewArchiveGroup(archive, kHTTodayViewArchiveTodayGroupKey), todayArchiveStrings(own[kHTTodayViewArchiveTodayGroupKey]));
}

// Values of the wrong kind are dropped with a log line; everything else is kept and written back.
TEST_P(HTTodayViewArchiveTest, WronglyTypedValuesAreDroppedTheRestKept)
{
    FNValue root = FNValue::dictionary(
        {{kHTTodayViewArchiveTodayGroupKey, "not a list"},
         {kHTTodayViewArchiveKnownKey, FNValue::array({"K", 7})},
         {kHTTodayViewArchiveDataKey, FNValue::dictionary({{"E", FNValue::dictionary({{kHTTodayViewArchiveEnabledKey, true}})},
                                                           {"F", FNValue::dictionary({{kHTTodayViewArchiveEnabledKey, "YES"}})},
                                                           {"G", 3}})}});
    // A Today group without a widget group is the phone form, which the test above has a tablet
    // convert. A conversion adds identifiers to the Today group, which is expected to be empty
    // here.
    if (tablet())
        root.set(kHTTodayViewArchiveWidgetGroupKey, todayArchiveList({"W"}));
    writeArchive(root);
    auto archive = load();
    // The messages spell the keys out as they stand in the file. A bad entry costs only itself: of
    // K and 7 one is dropped and K stays known, while a group that is no list is dropped whole.
    EXPECT_TRUE(log_.contains("Today archive: \"TodayGroup\" is not a list of identifiers; dropped"));
    EXPECT_TRUE(log_.contains("Today archive: 1 entries of \"Known\" are not identifiers; dropped"));
    EXPECT_TRUE(log_.contains("Today archive: \"Enabled\" of F is not a boolean; dropped"));
    EXPECT_TRUE(log_.contains("Today archive: the settings of G are not a dictionary; dropped"));
    EXPECT_TRUE(HTTodayViewArchiveGroup(archive, kHTTodayViewArchiveTodayGroupKey).empty());
    EXPECT_TRUE(HTTodayViewArchiveIsKnown(archive, "K"));
    EXPECT_TRUE(HTTodayViewArchiveIsEnabled(archive, "E"));
    // The string YES is not turned into a boolean, so F counts as not enabled.
    EXPECT_FALSE(HTTodayViewArchiveIsEnabled(archive, "F"));

    // An unseen identifier is not enabled and gets an empty entry, which the next save writes.
    EXPECT_FALSE(HTTodayViewArchiveIsEnabled(archive, "U"));
    HTTodayViewArchiveSetEnabled(archive, "E", false, queue_);
    HTTodayViewArchiveSetGroup(archive, {"E", "U"}, kHTTodayViewArchiveTodayGroupKey, queue_);
    // A name that is no group key is ignored altogether: nothing is stored under it, and Z does
    // not become known either.
    HTTodayViewArchiveSetGroup(archive, {"Z"}, "OtherGroup", queue_);
    runUntilIdle();
    const FNValue saved = file();
    EXPECT_TRUE(saved[kHTTodayViewArchiveDataKey]["U"].isDictionary());
    EXPECT_EQ(saved[kHTTodayViewArchiveDataKey]["E"][kHTTodayViewArchiveEnabledKey].asBoolean(), std::optional<bool>(false));
    EXPECT_EQ(todayArchiveStrings(saved[kHTTodayViewArchiveTodayGroupKey]), (Identifiers{"E", "U"}));
    EXPECT_FALSE(saved.contains("OtherGroup"));
    EXPECT_FALSE(HTTodayViewArchiveIsKnown(archive, "Z"));
    // Known is a real key of the archive and holds K, yet the group getter answers only for group
    // keys.
    EXPECT_TRUE(HTTodayViewArchiveGroup(archive, "Known").empty()) << "no group key";
}

// A file that is not a property list is set aside and replaced by the defaults; nothing is lost.
TEST_P(HTTodayViewArchiveTest, DamagedFileIsSetAside)
{
    device_.write(HTTodayViewArchivePath(), "garbage");
    auto archive = load();
    EXPECT_TRUE(device_.exists(HTTodayViewArchivePath() + ".corrupt"));
    EXPECT_EQ(device_.read(HTTodayViewArchivePath() + ".corrupt"), "garbage");
    // No shipped list is written in this test, so the replacement comes from the built-in entries,
    // among which the Today summary is enabled.
    EXPECT_TRUE(HTTodayViewArchiveIsEnabled(archive, kToday));
    EXPECT_TRUE(file().isDictionary());
}

// Runs every TEST_P above once per device. The names must be ones HTShellTestCase accepts, and for
// any name but demo-tablet the tests take their phone branches.
INSTANTIATE_TEST_SUITE_P(Devices, HTTodayViewArchiveTest, testing::Values("demo-phone", "demo-tablet"), TSParamName());

} // namespace
