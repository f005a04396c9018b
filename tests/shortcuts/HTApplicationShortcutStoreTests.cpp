/*
 * Drives the shortcut store manager through set, read and save calls, and checks the outcome both
 * in the manager's answers and in the property list files left on a temporary device. Time is
 * virtual: a test sets items, moves the clock and then drains the run loop, so a delayed write
 * happens inside the test, while a synchronous save needs no waiting. Replacing the fixture's
 * manager stands for a relaunch, because the new object can only answer from the files.
 */
#include "shortcuts/HTApplicationShortcutStoreManager.h"

#include "applications/HTApplicationController.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthservices/HTSApplicationService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

// The file name is the bundle identifier plus ".plist"; the threaded test at the end relies on the
// same rule for its second application.
constexpr char kShortcutStoreTestPath[] = "/home/Library/Hearth/ApplicationShortcuts/com.varnel.notes.plist";

// Makes a new object on each call, with the subtitle derived from the title. Two items with the
// same title therefore have equal contents but different addresses, which is what the equal-list
// test needs.
std::shared_ptr<HTSApplicationShortcutItem> shortcutStoreTestItem(const std::string& title)
{
    auto item = std::make_shared<HTSApplicationShortcutItem>("com.varnel.notes.new", title);
    item->setLocalizedSubtitle("subtitle of " + title);
    item->setIcon(std::make_shared<HTSApplicationShortcutSystemIcon>(3));
    return item;
}

// A part of one message is enough for a match, so a caller can pass just the stable portion of a
// log line.
bool shortcutStoreLogged(const std::string& text)
{
    const auto messages = FNLogQueryAllMessages();
    return std::any_of(messages.begin(), messages.end(),
                       [&](const FNLogMessage& message) { return message.message.find(text) != std::string::npos; });
}

// A manager of its own on a fresh device, on the virtual clock.
class HTApplicationShortcutStoreTest : public testing::Test {
protected:
    static void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }
    static void runUntilIdle() { FNRunLoopTesting::runUntilIdleForTesting(); }
    // The titles in the file, or nothing when there is no file.
    std::optional<std::vector<std::string>> titlesOnDisk(const std::string& path = kShortcutStoreTestPath) const
    {
        // A missing file gives nullopt, while a file that cannot be parsed or has no array as its
        // root gives an empty list. A comparison with nullopt thus proves that the file is gone,
        // not merely that it is unreadable.
        if (!device_.exists(path))
            return std::nullopt;
        const std::string contents = device_.read(path);
        // Starts as XML so that the check for Binary below can pass only if the parser has
        // reported the format itself.
        FNPropertyListFormat format = FNPropertyListFormat::XML;
        auto plist = FNPropertyListSerialization::propertyListWithData(
            std::span(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()), &format);
        // This has to be EXPECT: a fatal ASSERT returns without a value, which does not compile in
        // a function that returns one.
        EXPECT_EQ(format, FNPropertyListFormat::Binary);
        std::vector<std::string> titles;
        if (!plist || !plist->asArray())
            return titles;
        for (const auto& item : HTSApplicationShortcutItem::itemsWithEncodings(*plist))
            titles.push_back(item->localizedTitle());
        return titles;
    }
    // Asks the manager instead of the disk. On a manager just created this call is also the first
    // access, the one that reads the file.
    std::optional<std::vector<std::string>> titlesInMemory(const std::string& identifier = "com.varnel.notes")
    {
        auto items = manager_->shortcutItemsForBundleIdentifier(identifier);
        if (!items)
            return std::nullopt;
        std::vector<std::string> titles;
        for (const auto& item : *items)
            titles.push_back(item->localizedTitle());
        return titles;
    }

    // Members are built in this order and destroyed in reverse, so the virtual clock and the
    // temporary device are in place before the manager exists and outlast it.
    FNVirtualClockScope clock_;
    FNTemporaryDevice device_;
    std::shared_ptr<HTApplicationShortcutStoreManager> manager_ = std::make_shared<HTApplicationShortcutStoreManager>();
};

using Titles = std::vector<std::string>;

// Two changes within 10 seconds are written once, 10 seconds after the first, as a binary array
// holding the second list; the items survive a new manager (a relaunch).
TEST_F(HTApplicationShortcutStoreTest, ChangesAreCoalescedIntoOneWrite)
{
    // The wait starts here, at 0.0, and the change at 4.0 does not restart it: 4.0 + 5.9 = 9.9
    // still shows no file, and 0.1 more reaches 10.0. If the second change restarted the wait, the
    // write would come at 14.0 and the last disk check would fail.
    manager_->setShortcutItemsForBundleIdentifier(HTApplicationShortcutItems{shortcutStoreTestItem("First")}, "com.varnel.notes");
    advance(4.0);
    manager_->setShortcutItemsForBundleIdentifier(
        HTApplicationShortcutItems{shortcutStoreTestItem("Second"), shortcutStoreTestItem("Third")}, "com.varnel.notes");
    advance(5.9);
    runUntilIdle();
    EXPECT_EQ(titlesOnDisk(), std::nullopt);
    advance(0.1);
    runUntilIdle();
    EXPECT_EQ(titlesOnDisk(), (Titles{"Second", "Third"}));

    manager_ = std::make_shared<HTApplicationShortcutStoreManager>();
    EXPECT_EQ(titlesInMemory(), (Titles{"Second", "Third"}));
    auto items = manager_->shortcutItemsForBundleIdentifier("com.varnel.notes");
    // Titles alone would not reveal a subtitle lost in the file, so the decoded item is also
    // compared through isEqual with a newly built one.
    EXPECT_TRUE((*items)[0]->isEqual(shortcutStoreTestItem("Second").get()));
}

// An equal list (other objects) writes nothing; an empty list or none deletes the file.
TEST_F(HTApplicationShortcutStoreTest, EqualListsWriteNothingAndEmptyListsDelete)
{
    manager_->setShortcutItemsForBundleIdentifier(HTApplicationShortcutItems{shortcutStoreTestItem("First")}, "com.varnel.notes");
    advance(10.0);
    runUntilIdle();
    ASSERT_EQ(titlesOnDisk(), (Titles{"First"}));
    ::unlink(device_.host(kShortcutStoreTestPath).c_str());
    // The file was just removed without the manager's knowledge, so any write would bring it back.
    // Its absence after 20 seconds, twice the delay, shows that the equal list scheduled none.
    manager_->setShortcutItemsForBundleIdentifier(HTApplicationShortcutItems{shortcutStoreTestItem("First")}, "com.varnel.notes");
    advance(20.0);
    runUntilIdle();
    EXPECT_EQ(titlesOnDisk(), std::nullopt);

    // Covers both ways to clear: a list with no elements, and no list at all.
    for (const auto& cleared : {std::optional<HTApplicationShortcutItems>(HTApplicationShortcutItems{}),
                                std::optional<HTApplicationShortcutItems>()}) {
        // Each round first puts a file on disk, since the deletion checked below would otherwise
        // have nothing to delete.
        manager_->setShortcutItemsForBundleIdentifier(HTApplicationShortcutItems{shortcutStoreTestItem("Again")}, "com.varnel.notes");
        manager_->saveSynchronously();
        ASSERT_EQ(titlesOnDisk(), (Titles{"Again"}));
        // Lets a delayed save that may still be pending from the set above run out, so that the
        // next 10 seconds belong to the clearing call alone.
        advance(10.0);
        runUntilIdle();
        manager_->setShortcutItemsForBundleIdentifier(cleared, "com.varnel.notes");
        advance(10.0);
        runUntilIdle();
        EXPECT_EQ(titlesOnDisk(), std::nullopt);
    }
}

// A file that is no property list, or whose root is no array, is deleted at first access and the
// application has no items; one whose element cannot be decoded gives no items either.
TEST_F(HTApplicationShortcutStoreTest, UnexpectedFilesAreDeletedOnRead)
{
    // This one parses as a valid binary property list and fails only on its root type, whereas
    // "garbage" fails in the parser; the two inputs reach the deletion by different routes.
    const FNValue dictionary = FNValue::dictionary({{"title", "Not a list"}});
    const auto binaryDictionary = *FNPropertyListSerialization::dataWithPropertyList(dictionary, FNPropertyListFormat::Binary);
    for (const std::string& contents : {std::string(binaryDictionary.begin(), binaryDictionary.end()), std::string("garbage")}) {
        device_.write(kShortcutStoreTestPath, contents);
        // The file has to be written before this manager's first access. The existence check must
        // in turn follow titlesInMemory, because that call triggers the read and with it the
        // deletion.
        manager_ = std::make_shared<HTApplicationShortcutStoreManager>();
        EXPECT_EQ(titlesInMemory(), std::nullopt);
        EXPECT_FALSE(device_.exists(kShortcutStoreTestPath));
    }

    // One good element stands beside one that cannot be decoded. The nullopt below shows that the
    // list is dropped as a whole, not shortened to the good item.
    const FNValue badElement = FNValue::array({shortcutStoreTestItem("Good")->encoded(), FNValue::dictionary({{"type", "x"}})});
    const auto data = *FNPropertyListSerialization::dataWithPropertyList(badElement, FNPropertyListFormat::Binary);
    device_.write(kShortcutStoreTestPath, std::string(data.begin(), data.end()));
    manager_ = std::make_shared<HTApplicationShortcutStoreManager>();
    EXPECT_EQ(titlesInMemory(), std::nullopt);
}

// The serialised list may be 20,000,000 bytes long, not one more: a longer one is refused with a
// log line and the previous file stays.
TEST_F(HTApplicationShortcutStoreTest, OversizedListsAreNotWritten)
{
    manager_->setShortcutItemsForBundleIdentifier(HTApplicationShortcutItems{shortcutStoreTestItem("Small")}, "com.varnel.notes");
    manager_->saveSynchronously();
    // The small file must be there first; without it the later check that the previous file stays
    // would prove nothing.
    ASSERT_EQ(titlesOnDisk(), (Titles{"Small"}));

    // An item with a picture of a size that makes the list exactly the wanted length.
    auto itemOfLength = [](std::size_t wanted, const std::string& title) {
        auto make = [&](std::size_t pictureLength) {
            auto item = shortcutStoreTestItem(title);
            item->setIcon(std::make_shared<HTSApplicationShortcutCustomImageIcon>(FNData(pictureLength, 7)));
            return item;
        };
        // Measures the encoded one-item list, not the bare item, because the limit counts the
        // bytes of the whole serialised list.
        auto lengthOf = [](const std::shared_ptr<HTSApplicationShortcutItem>& item) {
            return FNPropertyListSerialization::dataWithPropertyList(HTSApplicationShortcutItem::encodingsOfItems({item}),
                                                                     FNPropertyListFormat::Binary)->size();
        };
        // The bytes around the picture are not known beforehand, so a trial item is measured and
        // the difference added. For wanted = 20000001 the trial picture has 19999001 bytes; if
        // that list measured 19999400, the picture would grow by 601 to 19999602. A trial longer
        // than wanted also works, as the unsigned subtraction wraps and the addition wraps back.
        const std::size_t guess = wanted - 1000;
        auto item = make(guess + (wanted - lengthOf(make(guess))));
        // The correction holds only if both picture lengths carry the same overhead; this check
        // catches a case where they do not.
        EXPECT_EQ(lengthOf(item), wanted);
        return item;
    };

    manager_->setShortcutItemsForBundleIdentifier(HTApplicationShortcutItems{itemOfLength(20000001, "Huge")}, "com.varnel.notes");
    manager_->saveSynchronously();
    EXPECT_EQ(titlesOnDisk(), (Titles{"Small"}));
    EXPECT_TRUE(shortcutStoreLogged("Ignoring save request because the client requested to save too much data. "
                                    "Size = 20000001 bytes. Limit = 20000000 bytes."));
    // The refusal concerns the file only: the manager keeps answering with the refused list, so
    // memory and disk differ at this point.
    EXPECT_EQ(titlesInMemory(), (Titles{"Huge"}));

    // Exactly at the limit is accepted, and the earlier refusal does not stop a later save of the
    // same application.
    manager_->setShortcutItemsForBundleIdentifier(HTApplicationShortcutItems{itemOfLength(20000000, "Largest")}, "com.varnel.notes");
    manager_->saveSynchronously();
    EXPECT_EQ(titlesOnDisk(), (Titles{"Largest"}));
}

// An uninstalled application's file goes 10 seconds after the notification; a change without the
// removed list changes nothing.
TEST_F(HTApplicationShortcutStoreTest, UninstallDeletesTheFileLater)
{
    manager_->setShortcutItemsForBundleIdentifier(HTApplicationShortcutItems{shortcutStoreTestItem("First")}, "com.varnel.notes");
    manager_->saveSynchronously();
    auto center = FNNotificationCenter::defaultCenter();
    center->postNotificationName(HTInstalledApplicationsDidChangeNotification, nullptr,
                                 FNValue::dictionary({{HTInstalledApplicationsAddedBundleIDs, FNValue::array({"com.varnel.notes"})}}));
    center->postNotificationName(HTInstalledApplicationsDidChangeNotification, nullptr,
                                 FNValue::dictionary({{HTInstalledApplicationsRemovedBundleIDs, FNValue::array({"com.varnel.notes"})}}));
    // The items leave memory at once, but the file stays for the full delay: it is still there at
    // 9.9 seconds and gone at 10.0.
    EXPECT_EQ(titlesInMemory(), std::nullopt);
    advance(9.9);
    runUntilIdle();
    EXPECT_EQ(titlesOnDisk(), (Titles{"First"}));
    advance(0.1);
    runUntilIdle();
    EXPECT_EQ(titlesOnDisk(), std::nullopt);
}

// An identifier that could name a path outside the directory keeps its items in memory only.
TEST_F(HTApplicationShortcutStoreTest, InvalidIdentifiersStayInMemory)
{
    // Appended to the store's directory, the first identifier would climb two levels and resolve
    // to /home/Library/Preferences/com.varnel.notes.plist, the path checked after the loop.
    for (const std::string identifier : {"../../Preferences/com.varnel.notes", "a/b", ".."}) {
        manager_->setShortcutItemsForBundleIdentifier(HTApplicationShortcutItems{shortcutStoreTestItem("Kept")}, identifier);
        manager_->saveSynchronously();
        EXPECT_EQ(titlesInMemory(identifier), (Titles{"Kept"})) << identifier;
    }
    EXPECT_FALSE(device_.exists("/home/Library/Preferences/com.varnel.notes.plist"));
    // Not even the directory appears, since this test saves nothing under a valid identifier.
    EXPECT_FALSE(device_.exists("/home/Library/Hearth/ApplicationShortcuts"));
}

// A write that fails (no directory can be made) is tried again by the shut-down save.
TEST_F(HTApplicationShortcutStoreTest, FailedWritesAreRetried)
{
    // A plain file occupies the directory's path, so creating the directory fails until the file
    // is unlinked below.
    device_.write("/home/Library/Hearth/ApplicationShortcuts", "a file in the directory's place");
    manager_->setShortcutItemsForBundleIdentifier(HTApplicationShortcutItems{shortcutStoreTestItem("First")}, "com.varnel.notes");
    advance(10.0);
    runUntilIdle();
    EXPECT_TRUE(shortcutStoreLogged("Failed to create directory for saving application shortcuts"));
    ::unlink(device_.host("/home/Library/Hearth/ApplicationShortcuts").c_str());
    // The items are not set again here, so the list written must be one that the manager still
    // held as unsaved after the failure.
    manager_->saveSynchronously();
    EXPECT_EQ(titlesOnDisk(), (Titles{"First"}));
}

// Two threads set and read stores at once; the shut-down save writes every application's last list.
TEST_F(HTApplicationShortcutStoreTest, TwoThreadsCall)
{
    // Each thread sets only its own identifier, so the last list is round 199 for both however the
    // calls interleave. The reads alternate, notes in odd rounds and maps in even ones, so each
    // thread also reads the store that the other is changing.
    auto work = [this](const std::string& identifier) {
        for (int round = 0; round < 200; ++round) {
            manager_->setShortcutItemsForBundleIdentifier(
                HTApplicationShortcutItems{shortcutStoreTestItem(identifier + " " + std::to_string(round))}, identifier);
            manager_->shortcutItemsForBundleIdentifier(round % 2 ? "com.varnel.notes" : "com.varnel.maps");
        }
    };
    std::thread first(work, "com.varnel.notes");
    std::thread second(work, "com.varnel.maps");
    // Both threads must end before the save; otherwise it could catch an earlier round and the
    // exact titles below would not hold.
    first.join();
    second.join();
    manager_->saveSynchronously();
    EXPECT_EQ(titlesOnDisk(), (Titles{"com.varnel.notes 199"}));
    EXPECT_EQ(titlesOnDisk("/home/Library/Hearth/ApplicationShortcuts/com.varnel.maps.plist"), (Titles{"com.varnel.maps 199"}));
}

} // namespace
