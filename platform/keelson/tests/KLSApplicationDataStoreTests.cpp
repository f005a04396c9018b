#include "foundation/FNDevice.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "keelson/KLSApplicationDataStore.h"
#include "keelson/KLSApplicationDataStoreIndex.h"
#include "keelson/tests/KLSServerTest.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// Stores on an empty device of their own, as a process that has just started finds them.
class KLSApplicationDataStoreTest : public KLSServerTest {
protected:
    void SetUp() override
    {
        KLSServerTest::SetUp();
        KLSApplicationDataStore::removeAllStoresForTesting();
    }

    // The stores as the next start of the shell finds them.
    static std::shared_ptr<KLSApplicationDataStore> reopened(const std::string& bundleIdentifier)
    {
        KLSApplicationDataStore::removeAllStoresForTesting();
        return KLSApplicationDataStore::storeForApplication(bundleIdentifier);
    }

    static std::string fileOf(const std::string& bundleIdentifier)
    {
        return KLSApplicationDataStore::storeDirectory() + "/" + bundleIdentifier + ".plist";
    }

    // The place of the store among those the index holds, if there.
    static std::optional<std::size_t> placeInIndex(const FNValue& index, std::string_view bundleIdentifier)
    {
        const FNValue::Array* identifiers = index["identifiers"].asArray();
        for (std::size_t place = 0; identifiers && place < identifiers->size(); ++place)
            if ((*identifiers)[place].asString() == bundleIdentifier)
                return place;
        return std::nullopt;
    }
    // The values the index holds for the store, or null.
    static FNValue valuesInIndex(const FNValue& index, std::string_view bundleIdentifier)
    {
        const std::optional<std::size_t> place = placeInIndex(index, bundleIdentifier);
        return place ? index["values"][*place] : FNValue();
    }
    // The index with other values for a store it holds.
    static FNValue withValuesInIndex(FNValue index, std::string_view bundleIdentifier, const FNValue& values)
    {
        const std::optional<std::size_t> place = placeInIndex(index, bundleIdentifier);
        EXPECT_TRUE(place) << bundleIdentifier;
        FNValue held = index["values"];
        if (place)
            held.mutableArray().at(*place) = values;
        index.set("values", held);
        return index;
    }

    FNTemporaryDevice device;
    FNLogCapture log;
};

const FNValue kDate = FNDate{789.0};

} // namespace

// One object per identifier; every property-list kind survives a restart, and a removal does too.
TEST_F(KLSApplicationDataStoreTest, ValuesSurviveARestart)
{
    auto store = KLSApplicationDataStore::storeForApplication("com.example.notes");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(KLSApplicationDataStore::storeForApplication("com.example.notes"), store);
    const FNValue::Dictionary values = {
        {"flag", true},         {"count", 7},
        {"real", 2.5},          {"name", "Notes"},
        {"date", kDate},        {"data", FNData{1, 2, 3}},
        {"list", FNValue::array({1, "two"})}, {"table", FNValue::dictionary({{"inner", false}})},
    };
    for (const auto& [key, value] : values)
        EXPECT_TRUE(store->setObjectForKey(value, key));
    EXPECT_TRUE(store->setObjectForKey("gone soon", "transient"));
    store->removeObjectForKey("transient");
    EXPECT_TRUE(store->setObjectForKey(nullptr, "count"));

    auto again = reopened("com.example.notes");
    ASSERT_NE(again, store);
    FNValue::Dictionary expected = values;
    expected.erase("count");
    EXPECT_EQ(again->dictionaryRepresentation(), FNValue(expected));
    EXPECT_EQ(again->objectForKey("date"), kDate);
    EXPECT_TRUE(again->objectForKey("count").isNull());
    EXPECT_TRUE(log.lines().empty());
}

// Changes made in a scope of deferred writes read back at once and reach the files and the index
// once the scope has ended and the writer is done; a write of the same store outside the scope
// meanwhile writes at once, and the later deferred write keeps the newest values.
TEST_F(KLSApplicationDataStoreTest, DeferredWritesReachTheFilesAfterTheScope)
{
    auto notes = KLSApplicationDataStore::storeForApplication("com.example.notes");
    auto maps = KLSApplicationDataStore::storeForApplication("com.example.maps");
    {
        KLSApplicationDataStore::DeferredWrites deferred;
        {
            KLSApplicationDataStore::DeferredWrites nested;
            EXPECT_TRUE(notes->setObjectForKey(1, "badge"));
        }
        EXPECT_TRUE(maps->setObjectForKey("Home", "place"));
        EXPECT_TRUE(notes->setObjectForKey(2, "badge"));
        KLSApplicationDataStore::saveIndex();
        EXPECT_EQ(notes->objectForKey("badge"), FNValue(2));
        EXPECT_FALSE(device.exists(fileOf("com.example.notes")));
        EXPECT_FALSE(device.exists(fileOf("com.example.maps")));
        EXPECT_FALSE(device.exists(KLSApplicationDataStoreIndex::path()));
    }
    KLSApplicationDataStore::waitForDeferredWrites();
    EXPECT_TRUE(device.exists(KLSApplicationDataStoreIndex::path()));
    const auto index = *FNPropertyListSerialization::propertyListWithContentsOfFile(KLSApplicationDataStoreIndex::path());
    EXPECT_EQ(valuesInIndex(index, "com.example.notes"), FNValue::dictionary({{"badge", 2}}));
    EXPECT_EQ(reopened("com.example.notes")->dictionaryRepresentation(), FNValue::dictionary({{"badge", 2}}));
    EXPECT_EQ(reopened("com.example.maps")->objectForKey("place"), FNValue("Home"));

    auto store = KLSApplicationDataStore::storeForApplication("com.example.notes");
    {
        KLSApplicationDataStore::DeferredWrites deferred;
        store->setObjectForKey(3, "badge");
        // Outside the scope's thread of writes: another thread writes at once.
        std::thread([&] { store->setObjectForKey("now", "written"); }).join();
        EXPECT_EQ(*FNPropertyListSerialization::propertyListWithContentsOfFile(fileOf("com.example.notes")),
                  FNValue::dictionary({{"badge", 3}, {"written", "now"}}));
        store->setObjectForKey(4, "badge");
    }
    KLSApplicationDataStore::waitForDeferredWrites();
    EXPECT_EQ(reopened("com.example.notes")->dictionaryRepresentation(),
              FNValue::dictionary({{"badge", 4}, {"written", "now"}}));
    EXPECT_TRUE(log.lines().empty());
}

// A scope that ends in a block of the main queue leaves its files to after that block, and they
// land once the main queue has turned, with no one waiting for them.
TEST_F(KLSApplicationDataStoreTest, DeferredWritesOfTheMainQueueWaitForItsBlockToEnd)
{
    auto notes = KLSApplicationDataStore::storeForApplication("com.example.notes");
    bool writtenInTheBlock = true;
    FNQueue::main()->async([&] {
        {
            KLSApplicationDataStore::DeferredWrites deferred;
            EXPECT_TRUE(notes->setObjectForKey(1, "badge"));
            KLSApplicationDataStore::saveIndex();
        }
        writtenInTheBlock = device.exists(fileOf("com.example.notes"));
    });
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_FALSE(writtenInTheBlock);
    EXPECT_TRUE(device.exists(KLSApplicationDataStoreIndex::path()));
    EXPECT_EQ(reopened("com.example.notes")->objectForKey("badge"), FNValue(1));
    EXPECT_TRUE(log.lines().empty());
}

// A scope of deferred writes on a device without stores reads each store as empty without looking
// for its files, and the values set in it land after it; once the directory is there, a store
// whose index entry is gone is read from its file, in a scope too.
TEST_F(KLSApplicationDataStoreTest, DeferredScopeReadsStoresOfADeviceWithoutAndWithTheirDirectory)
{
    {
        KLSApplicationDataStore::DeferredWrites deferred;
        auto notes = KLSApplicationDataStore::storeForApplication("com.example.notes");
        EXPECT_EQ(notes->dictionaryRepresentation(), FNValue::dictionary());
        EXPECT_TRUE(notes->setObjectForKey(5, "badge"));
        EXPECT_EQ(KLSApplicationDataStore::storeForApplication("com.example.maps")->dictionaryRepresentation(),
                  FNValue::dictionary());
    }
    KLSApplicationDataStore::waitForDeferredWrites();
    ASSERT_TRUE(device.exists(fileOf("com.example.notes")));
    EXPECT_FALSE(device.exists(fileOf("com.example.maps")));

    KLSApplicationDataStore::removeAllStoresForTesting();
    std::filesystem::remove(device.host(KLSApplicationDataStoreIndex::path()));
    {
        KLSApplicationDataStore::DeferredWrites deferred;
        EXPECT_EQ(KLSApplicationDataStore::storeForApplication("com.example.notes")->objectForKey("badge"), FNValue(5));
        EXPECT_EQ(KLSApplicationDataStore::storeForApplication("com.example.maps")->dictionaryRepresentation(),
                  FNValue::dictionary());
    }
    KLSApplicationDataStore::waitForDeferredWrites();
    EXPECT_TRUE(log.lines().empty());
}

// In a scope, the stores of a device whose directory holds some of them read as they would one by
// one: from the file, from the previous file alone, as empty with neither, and a directory in a
// file's place is still found unreadable and left as it is.
TEST_F(KLSApplicationDataStoreTest, DeferredScopeReadsEachStoreOfAListedDirectoryAsItsFilesHoldIt)
{
    auto notes = KLSApplicationDataStore::storeForApplication("com.example.notes");
    ASSERT_TRUE(notes->setObjectForKey(1, "badge"));
    ASSERT_TRUE(notes->setObjectForKey(2, "badge"));
    ASSERT_TRUE(KLSApplicationDataStore::storeForApplication("com.example.maps")->setObjectForKey("kept", "name"));
    std::filesystem::remove(device.host(fileOf("com.example.notes")));
    std::filesystem::create_directories(device.host(fileOf("com.example.clock")));
    KLSApplicationDataStore::removeAllStoresForTesting();
    std::filesystem::remove(device.host(KLSApplicationDataStoreIndex::path()));
    {
        KLSApplicationDataStore::DeferredWrites deferred;
        EXPECT_EQ(KLSApplicationDataStore::storeForApplication("com.example.notes")->objectForKey("badge"), FNValue(1));
        EXPECT_EQ(KLSApplicationDataStore::storeForApplication("com.example.maps")->objectForKey("name"), FNValue("kept"));
        EXPECT_EQ(KLSApplicationDataStore::storeForApplication("com.example.weather")->dictionaryRepresentation(),
                  FNValue::dictionary());
        EXPECT_EQ(KLSApplicationDataStore::storeForApplication("com.example.clock")->dictionaryRepresentation(),
                  FNValue::dictionary());
    }
    KLSApplicationDataStore::waitForDeferredWrites();
    EXPECT_TRUE(log.contains("was read from its previous file"));
    EXPECT_TRUE(log.contains("cannot be read and is left as it is"));
    EXPECT_TRUE(std::filesystem::is_directory(device.host(fileOf("com.example.clock"))));
    EXPECT_FALSE(device.exists(fileOf("com.example.weather")));
}

// A listing kept across scopes serves the stores of each: what an earlier scope wrote is read back
// from its store, a store first asked for in a later scope reads its file, and once the stores are
// dropped a file written since is read, the listing taken before it forgotten.
TEST_F(KLSApplicationDataStoreTest, KeptListingServesLaterScopesAndIsForgottenWithTheStores)
{
    ASSERT_TRUE(KLSApplicationDataStore::storeForApplication("com.example.maps")->setObjectForKey("kept", "name"));
    KLSApplicationDataStore::removeAllStoresForTesting();
    std::filesystem::remove(device.host(KLSApplicationDataStoreIndex::path()));
    {
        KLSApplicationDataStore::KeptListing listing;
        {
            KLSApplicationDataStore::DeferredWrites deferred;
            EXPECT_TRUE(KLSApplicationDataStore::storeForApplication("com.example.notes")->setObjectForKey(5, "badge"));
        }
        KLSApplicationDataStore::waitForDeferredWrites();
        ASSERT_TRUE(device.exists(fileOf("com.example.notes")));
        {
            KLSApplicationDataStore::DeferredWrites deferred;
            EXPECT_EQ(KLSApplicationDataStore::storeForApplication("com.example.notes")->objectForKey("badge"), FNValue(5));
            EXPECT_EQ(KLSApplicationDataStore::storeForApplication("com.example.maps")->objectForKey("name"), FNValue("kept"));
        }
        KLSApplicationDataStore::waitForDeferredWrites();
        KLSApplicationDataStore::removeAllStoresForTesting();
        std::filesystem::remove(device.host(KLSApplicationDataStoreIndex::path()));
        {
            KLSApplicationDataStore::DeferredWrites deferred;
            EXPECT_EQ(KLSApplicationDataStore::storeForApplication("com.example.notes")->objectForKey("badge"), FNValue(5));
        }
    }
    KLSApplicationDataStore::waitForDeferredWrites();
    EXPECT_TRUE(log.lines().empty());
}

// A value of another type reads as none; booleans, integers and reals are all numbers.
TEST_F(KLSApplicationDataStoreTest, SafeReadsAnswerOnlyTheAskedType)
{
    using Type = FNValue::Type;
    struct Case {
        FNValue stored;
        Type asked;
        bool answered;
    };
    const Case cases[] = {
        {"7", Type::Integer, false},      {7, Type::String, false},
        {true, Type::Integer, true},      {7, Type::Boolean, true},
        {2.5, Type::Integer, true},       {kDate, Type::Real, false},
        {kDate, Type::Date, true},        {FNValue::array({1}), Type::Dictionary, false},
        {FNValue::dictionary(), Type::Dictionary, true}, {FNData{1}, Type::String, false},
    };
    auto store = KLSApplicationDataStore::storeForApplication("com.example.notes");
    for (const Case& test : cases) {
        ASSERT_TRUE(store->setObjectForKey(test.stored, "key"));
        const FNValue read = store->safeObjectForKeyOfType("key", test.asked);
        EXPECT_EQ(read, test.answered ? test.stored : FNValue()) << test.stored.description();
    }
    EXPECT_TRUE(store->safeObjectForKeyOfType("missing", Type::String).isNull());
}

// Object references cannot be kept, also inside containers; the key keeps its old value.
TEST_F(KLSApplicationDataStoreTest, RefusesValuesThatAreNoPropertyLists)
{
    auto store = KLSApplicationDataStore::storeForApplication("com.example.notes");
    ASSERT_TRUE(store->setObjectForKey("kept", "key"));
    const FNValue object = FNValueWithObject(std::make_shared<FNObject>());
    const FNValue refused[] = {object, FNValue::array({1, object}),
                               FNValue::dictionary({{"a", FNValue::array({FNValue()})}})};
    for (const FNValue& value : refused)
        EXPECT_FALSE(store->setObjectForKey(value, "key"));
    EXPECT_EQ(log.countContaining("refuses the value for the key key"), 3u);
    EXPECT_EQ(reopened("com.example.notes")->objectForKey("key"), FNValue("kept"));
}

// A table of values is kept in one write: the file it replaces holds every earlier value and
// none of the new ones. A table with a value that is no property list changes nothing, and one
// that changes nothing writes nothing.
TEST_F(KLSApplicationDataStoreTest, TableOfValuesIsKeptInOneWrite)
{
    const std::string file = fileOf("com.example.notes");
    auto store = KLSApplicationDataStore::storeForApplication("com.example.notes");
    ASSERT_TRUE(store->setObjectsForKeys({{"sequence", 1}, {"version", 4}, {"gone", "soon"}}));
    EXPECT_FALSE(device.exists(file + ".previous")) << "the first write replaces no file";
    ASSERT_TRUE(store->setObjectsForKeys({{"sequence", 2}, {"version", 5}, {"gone", FNValue()}}));

    const FNValue object = FNValueWithObject(std::make_shared<FNObject>());
    EXPECT_FALSE(store->setObjectsForKeys({{"sequence", 9}, {"bad", object}}));
    EXPECT_EQ(log.countContaining("refuses the value for the key bad"), 1u);
    EXPECT_EQ(store->objectForKey("sequence"), FNValue(2));
    EXPECT_TRUE(store->setObjectsForKeys({{"sequence", 2}, {"version", 5}, {"absent", FNValue()}}));
    EXPECT_EQ(reopened("com.example.notes")->dictionaryRepresentation(),
              FNValue::dictionary({{"sequence", 2}, {"version", 5}}));

    // The file the table replaced, read when the newest is damaged, is the whole earlier table.
    device.write(file, "damaged");
    EXPECT_EQ(reopened("com.example.notes")->dictionaryRepresentation(),
              FNValue::dictionary({{"sequence", 1}, {"version", 4}, {"gone", "soon"}}));
}

// An identifier that could name a file outside the store directory, or a hidden one, gets no
// store; nothing is written anywhere.
TEST_F(KLSApplicationDataStoreTest, RefusesIdentifiersThatCannotNameAFile)
{
    const std::string hostile[] = {"", "..", "../../Preferences/com.varnel.hearth", "com.example/../../x",
                                   "a/b", ".hidden", "com..example", std::string("com.example\0x", 13),
                                   "com.example\n", std::string(201, 'a')};
    for (const std::string& identifier : hostile) {
        log.clear();
        EXPECT_EQ(KLSApplicationDataStore::storeForApplication(identifier), nullptr) << identifier;
        EXPECT_TRUE(log.contains("Refusing an application data store for the bundle identifier")) << identifier;
    }
    EXPECT_NE(KLSApplicationDataStore::storeForApplication(std::string(200, 'a')), nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(device.root()));
}

// Every byte of an identifier is looked at, wherever it falls among the eight read together: a
// refused byte or a second dot at any place refuses it, and every other byte is let through.
TEST(KLSApplicationDataStoreIdentifierTest, EveryPlaceOfAnIdentifierIsChecked)
{
    for (std::size_t length = 1; length <= 20; ++length)
        for (std::size_t place = 0; place < length; ++place) {
            const std::string plain(length, 'a');
            const auto with = [&](std::string text, std::size_t at, char byte) {
                text[at] = byte;
                return text;
            };
            SCOPED_TRACE(testing::Message() << "length " << length << " place " << place);
            for (char refused : {'\0', '\x01', '\x1f', '\x7f', '/'})
                EXPECT_FALSE(KLSApplicationDataStoreIsUsableBundleIdentifier(with(plain, place, refused))) << int(refused);
            for (char allowed : {' ', '-', '\x80', '\xff'})
                EXPECT_TRUE(KLSApplicationDataStoreIsUsableBundleIdentifier(with(plain, place, allowed))) << int(allowed);
            EXPECT_EQ(KLSApplicationDataStoreIsUsableBundleIdentifier(with(plain, place, '.')), place > 0);
            if (place > 0 && place + 1 < length) {
                EXPECT_FALSE(KLSApplicationDataStoreIsUsableBundleIdentifier(with(with(plain, place, '.'), place + 1, '.')));
            }
        }
}

// A corrupt file is set aside, never deleted, and the last good values come back from the
// previous file; other applications' stores are untouched.
TEST_F(KLSApplicationDataStoreTest, CorruptFileIsSetAsideAndThePreviousOneRead)
{
    auto notes = KLSApplicationDataStore::storeForApplication("com.example.notes");
    auto maps = KLSApplicationDataStore::storeForApplication("com.example.maps");
    notes->setObjectForKey(1, "badge");
    notes->setObjectForKey(2, "badge");
    maps->setObjectForKey("kept", "name");
    device.write(fileOf("com.example.notes"), "<plist><dict><key>badge</key>");

    auto reread = reopened("com.example.notes");
    EXPECT_EQ(reread->dictionaryRepresentation(), FNValue::dictionary({{"badge", 1}}));
    EXPECT_TRUE(log.contains("Application data store file " + fileOf("com.example.notes") +
                             " is corrupt and was moved to " + fileOf("com.example.notes") + ".corrupt"));
    EXPECT_EQ(device.read(fileOf("com.example.notes") + ".corrupt"), "<plist><dict><key>badge</key>");
    EXPECT_EQ(KLSApplicationDataStore::storeForApplication("com.example.maps")->objectForKey("name"), FNValue("kept"));

    // Writing again keeps the set-aside file; a second bad file goes beside it.
    reread->setObjectForKey(3, "badge");
    EXPECT_EQ(reopened("com.example.notes")->objectForKey("badge"), FNValue(3));
    device.write(fileOf("com.example.notes"), "not a property list");
    EXPECT_EQ(reopened("com.example.notes")->objectForKey("badge"), FNValue(1));
    EXPECT_TRUE(device.exists(fileOf("com.example.notes") + ".corrupt"));
    EXPECT_EQ(device.read(fileOf("com.example.notes") + ".corrupt-1"), "not a property list");
}

// With no good file at all the store starts empty; a property list that is not a dictionary
// counts as corrupt.
TEST_F(KLSApplicationDataStoreTest, CorruptFileWithoutPreviousStartsEmpty)
{
    auto data = FNPropertyListSerialization::dataWithPropertyList(FNValue::array({1}), FNPropertyListFormat::XML);
    device.write(fileOf("com.example.notes"), std::string(data->begin(), data->end()));
    auto store = KLSApplicationDataStore::storeForApplication("com.example.notes");
    EXPECT_EQ(store->dictionaryRepresentation(), FNValue::dictionary());
    EXPECT_TRUE(log.contains("is corrupt and was moved to " + fileOf("com.example.notes") + ".corrupt: it holds no dictionary"));
    store->setObjectForKey(true, "flag");
    EXPECT_EQ(reopened("com.example.notes")->objectForKey("flag"), FNValue(true));
}

// A file that cannot be read (here a directory in its place) is never written over.
TEST_F(KLSApplicationDataStoreTest, UnreadableFileIsNeverReplaced)
{
    std::filesystem::create_directories(device.host(fileOf("com.example.notes")));
    auto store = KLSApplicationDataStore::storeForApplication("com.example.notes");
    EXPECT_TRUE(store->setObjectForKey(1, "badge"));
    EXPECT_EQ(store->objectForKey("badge"), FNValue(1));
    EXPECT_TRUE(log.contains("cannot be read and is left as it is"));
    EXPECT_TRUE(log.contains("Application data store com.example.notes is not saved"));
    EXPECT_TRUE(std::filesystem::is_directory(device.host(fileOf("com.example.notes"))));
}

// The prefetch list is handed to the server, which records the call.
TEST_F(KLSApplicationDataStoreTest, PrefetchedKeysGoToTheServer)
{
    EXPECT_TRUE(KLSApplicationDataStore::prefetchedKeys().empty());
    KLSApplicationDataStore::setPrefetchedKeys({"b", "a"});
    EXPECT_EQ(KLSApplicationDataStore::prefetchedKeys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(server->callsForTesting(),
              (std::vector<KLSServerCall>{{"KLSApplicationDataStoreSetPrefetchedKeys", {FNValue::array({"b", "a"})}}}));
}

// A later start takes a store whose file is unchanged from the index (a value put into the index
// shows) and reads a file changed in any way; the index then holds what the file holds.
TEST_F(KLSApplicationDataStoreTest, LaterStartsReadOnlyTheStoreFilesThatChanged)
{
    const auto binary = [](const FNValue& value) {
        auto data = FNPropertyListSerialization::dataWithPropertyList(value, FNPropertyListFormat::Binary);
        return std::string(data->begin(), data->end());
    };
    struct Case {
        const char* identifier;
        std::function<void(const std::string& file)> change;
        FNValue::Dictionary expected;
    };
    const Case cases[] = {
        {"com.example.unchanged", [](const std::string&) {}, {{"badge", 2}, {"marker", "from the index"}}},
        // Same size and file number: only the change times tell.
        {"com.example.inplace", [&](const std::string& file) { device.write(file, binary(FNValue::dictionary({{"badge", 3}}))); },
         {{"badge", 3}}},
        {"com.example.replaced",
         [&](const std::string& file) {
             device.write(file + ".new", binary(FNValue::dictionary({{"badge", 4}, {"name", "new"}})));
             std::filesystem::rename(device.host(file + ".new"), device.host(file));
         },
         {{"badge", 4}, {"name", "new"}}},
        // The previous file holds the last good values.
        {"com.example.removed", [&](const std::string& file) { std::filesystem::remove(device.host(file)); }, {{"badge", 1}}},
    };
    for (const Case& test : cases) {
        auto store = KLSApplicationDataStore::storeForApplication(test.identifier);
        store->setObjectForKey(1, "badge");
        store->setObjectForKey(2, "badge");
    }
    KLSApplicationDataStore::saveIndex();
    auto index = *FNPropertyListSerialization::propertyListWithContentsOfFile(KLSApplicationDataStoreIndex::path());
    for (const Case& test : cases) {
        FNValue values = valuesInIndex(index, test.identifier);
        ASSERT_EQ(values, FNValue::dictionary({{"badge", 2}})) << test.identifier;
        values.set("marker", "from the index");
        index = withValuesInIndex(index, test.identifier, values);
        test.change(fileOf(test.identifier));
    }
    FNPropertyListSerialization::writePropertyListToFile(index, KLSApplicationDataStoreIndex::path(), FNPropertyListFormat::Binary);

    KLSApplicationDataStore::removeAllStoresForTesting();
    for (const Case& test : cases)
        EXPECT_EQ(KLSApplicationDataStore::storeForApplication(test.identifier)->dictionaryRepresentation(), FNValue(test.expected))
            << test.identifier;
    KLSApplicationDataStore::saveIndex();
    KLSApplicationDataStore::removeAllStoresForTesting();
    for (const Case& test : cases)
        EXPECT_EQ(KLSApplicationDataStore::storeForApplication(test.identifier)->dictionaryRepresentation(), FNValue(test.expected))
            << test.identifier;
}

// A store whose values came from the index (a marker put into the index shows) writes a change
// to its file, keeping the replaced one, and to the index; what it handed out before stays as it was.
TEST_F(KLSApplicationDataStoreTest, ChangeOfAStoreTakenFromTheIndexIsKept)
{
    const std::string identifier = "com.example.notes";
    KLSApplicationDataStore::storeForApplication(identifier)->setObjectForKey(1, "badge");
    KLSApplicationDataStore::saveIndex();
    FNValue index = *FNPropertyListSerialization::propertyListWithContentsOfFile(KLSApplicationDataStoreIndex::path());
    index = withValuesInIndex(index, identifier, FNValue::dictionary({{"badge", 1}, {"marker", "from the index"}}));
    FNPropertyListSerialization::writePropertyListToFile(index, KLSApplicationDataStoreIndex::path(), FNPropertyListFormat::Binary);

    auto store = reopened(identifier);
    const FNValue before = store->dictionaryRepresentation();
    ASSERT_EQ(before, FNValue::dictionary({{"badge", 1}, {"marker", "from the index"}}));
    EXPECT_TRUE(store->setObjectForKey(2, "badge"));
    EXPECT_EQ(before, FNValue::dictionary({{"badge", 1}, {"marker", "from the index"}}));
    const FNValue after = FNValue::dictionary({{"badge", 2}, {"marker", "from the index"}});
    EXPECT_EQ(*FNPropertyListSerialization::propertyListWithContentsOfFile(fileOf(identifier)), after);
    EXPECT_EQ(*FNPropertyListSerialization::propertyListWithContentsOfFile(fileOf(identifier) + ".previous"),
              FNValue::dictionary({{"badge", 1}}));
    KLSApplicationDataStore::saveIndex();
    index = *FNPropertyListSerialization::propertyListWithContentsOfFile(KLSApplicationDataStoreIndex::path());
    EXPECT_EQ(valuesInIndex(index, identifier), after);
    EXPECT_EQ(reopened(identifier)->dictionaryRepresentation(), after);
    EXPECT_TRUE(log.lines().empty());
}

// An index whose parts do not agree (a stamp or values missing, identifiers out of order, twice or
// no text) serves no store: each reads its own file.
TEST_F(KLSApplicationDataStoreTest, IndexWhosePartsDisagreeServesNoStore)
{
    const char* const identifiers[] = {"com.example.first", "com.example.second"};
    for (const char* identifier : identifiers)
        KLSApplicationDataStore::storeForApplication(identifier)->setObjectForKey(1, "badge");
    KLSApplicationDataStore::saveIndex();
    FNValue index = *FNPropertyListSerialization::propertyListWithContentsOfFile(KLSApplicationDataStoreIndex::path());
    const FNValue marked = FNValue::dictionary({{"badge", 1}, {"marker", "from the index"}});
    for (const char* identifier : identifiers)
        index = withValuesInIndex(index, identifier, marked);
    struct Case {
        const char* name;
        std::function<void(FNValue& index)> damage;
        bool serves;
    };
    const Case cases[] = {
        {"as written", [](FNValue&) {}, true},
        {"a stamp short",
         [](FNValue& index) {
             FNData stamps = *index["stamps"].asData();
             stamps.pop_back();
             index.set("stamps", FNValue(std::move(stamps)));
         },
         false},
        {"values short",
         [](FNValue& index) {
             FNValue values = index["values"];
             values.mutableArray().pop_back();
             index.set("values", values);
         },
         false},
        {"out of order", [&](FNValue& index) { index.set("identifiers", FNValue::array({identifiers[1], identifiers[0]})); }, false},
        {"twice", [&](FNValue& index) { index.set("identifiers", FNValue::array({identifiers[0], identifiers[0]})); }, false},
        {"no text", [&](FNValue& index) { index.set("identifiers", FNValue::array({identifiers[0], FNValue(2)})); }, false},
    };
    for (const Case& test : cases) {
        FNValue damaged = index;
        test.damage(damaged);
        FNPropertyListSerialization::writePropertyListToFile(damaged, KLSApplicationDataStoreIndex::path(), FNPropertyListFormat::Binary);
        EXPECT_EQ(reopened(identifiers[0])->dictionaryRepresentation(), test.serves ? marked : FNValue::dictionary({{"badge", 1}}))
            << test.name;
    }
}

// A damaged index is set aside with a log line and every store reads its own file.
TEST_F(KLSApplicationDataStoreTest, DamagedIndexFallsBackToTheStoreFiles)
{
    KLSApplicationDataStore::storeForApplication("com.example.notes")->setObjectForKey(5, "badge");
    KLSApplicationDataStore::saveIndex();
    device.write(KLSApplicationDataStoreIndex::path(), "not a property list");
    std::filesystem::remove(device.host(KLSApplicationDataStoreIndex::path() + ".previous"));

    EXPECT_EQ(reopened("com.example.notes")->objectForKey("badge"), FNValue(5));
    EXPECT_TRUE(log.contains("Application data store index " + KLSApplicationDataStoreIndex::path() + " is corrupt and was moved to"));
    EXPECT_EQ(device.read(KLSApplicationDataStoreIndex::path() + ".corrupt"), "not a property list");
}

// The saved index holds the stores asked for or written since the start, and a store nobody
// asked for, which belongs to no installed application, is left out (its own file stays).
TEST_F(KLSApplicationDataStoreTest, SavedIndexKeepsOnlyTheStoresUsedSinceTheStart)
{
    for (const char* identifier : {"com.example.asked", "com.example.forgotten", "com.example.written"})
        KLSApplicationDataStore::storeForApplication(identifier)->setObjectForKey(1, "badge");
    KLSApplicationDataStore::saveIndex();

    KLSApplicationDataStore::removeAllStoresForTesting();
    EXPECT_EQ(KLSApplicationDataStore::storeForApplication("com.example.asked")->objectForKey("badge"), FNValue(1));
    KLSApplicationDataStore::storeForApplication("com.example.written")->setObjectForKey(2, "badge");
    KLSApplicationDataStore::storeForApplication("com.example.added")->setObjectForKey(3, "badge");
    KLSApplicationDataStore::saveIndex();

    const FNValue index = *FNPropertyListSerialization::propertyListWithContentsOfFile(KLSApplicationDataStoreIndex::path());
    EXPECT_EQ(index["identifiers"], FNValue::array({"com.example.added", "com.example.asked", "com.example.written"}));
    EXPECT_EQ(valuesInIndex(index, "com.example.written"), FNValue::dictionary({{"badge", 2}}));
    EXPECT_EQ(valuesInIndex(index, "com.example.added"), FNValue::dictionary({{"badge", 3}}));
    KLSApplicationDataStore::removeAllStoresForTesting();
    EXPECT_EQ(KLSApplicationDataStore::storeForApplication("com.example.forgotten")->objectForKey("badge"), FNValue(1));
}

// A store kept while the device changes reads the other device's file, and its own again on return.
TEST_F(KLSApplicationDataStoreTest, KeptStoreFollowsTheDevice)
{
    auto store = KLSApplicationDataStore::storeForApplication("com.example.notes");
    ASSERT_TRUE(store->setObjectForKey("first", "name"));
    {
        FNTemporaryDevice other;
        EXPECT_TRUE(store->objectForKey("name").isNull());
        ASSERT_TRUE(store->setObjectForKey("second", "name"));
        EXPECT_EQ(store->objectForKey("name"), FNValue("second"));
        FNDevice::setRootPath(device.root());
        EXPECT_EQ(store->objectForKey("name"), FNValue("first"));
    }
    FNDevice::setRootPath(device.root());
    EXPECT_EQ(store->objectForKey("name"), FNValue("first"));
}
