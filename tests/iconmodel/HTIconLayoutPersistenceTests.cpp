#include "HTIconShellTestCase.h"

#include "foundation/FCNotifyCenter.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNPropertyListSerialization.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTIconModelPropertyListFileStore.h"
#include "iconmodel/HTIconStateArchiver.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTRootFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

constexpr const char* kIconState = "/home/Library/Hearth/IconState.plist";
constexpr const char* kDesiredIconState = "/home/Library/Hearth/DesiredIconState.plist";

// A second start of the layout: a new model on new stores over the same files.
std::shared_ptr<HTIconModel> restartedModel()
{
    auto controller = HTIconController::sharedInstance();
    auto model = HTIconModel::withStoreApplicationDataSource(
        std::make_shared<HTIconModelPropertyListFileStore>(kIconState, kDesiredIconState), controller);
    model->setDelegate(controller);
    model->loadAllIcons();
    model->layout();
    return model;
}

std::optional<FNValue> storedLayout(const char* path)
{
    std::optional<FNData> data = FNDataWithContentsOfFile(path);
    if (!data)
        return std::nullopt;
    return FNPropertyListSerialization::propertyListWithData(*data);
}

// Every demo application but the hidden setup assistant, each once, in the pages or the dock.
void expectEveryApplicationOnce(const FNValue& layout)
{
    std::vector<std::string> named;
    std::function<void(const FNValue&)> walk = [&](const FNValue& value) {
        if (std::optional<std::string_view> leaf = value.asString())
            named.emplace_back(*leaf);
        else if (const FNValue::Array* items = value.asArray())
            std::for_each(items->begin(), items->end(), walk);
        else if (value.isDictionary()) {
            walk(value["iconLists"]);
            walk(value["buttonBar"]);
        }
    };
    walk(layout);
    std::sort(named.begin(), named.end());
    EXPECT_EQ(std::adjacent_find(named.begin(), named.end()), named.end()) << layout.description();
    EXPECT_EQ(named.size(), 20u) << layout.description();
}

// The user moves the first icon to the end, and the edit is saved.
void saveAnEdit()
{
    auto model = HTIconController::sharedInstance()->model();
    auto root = model->rootFolder();
    FNIndexPathRef path = FNIndexPath::indexPathWithIndexes({0, 0});
    auto first = root->iconAtIndexPath(path);
    root->removeIconAtIndexPath(path);
    root->addIcon(first);
    model->saveIconStateIfNeeded();
}

} // namespace

class HTTabletIconLayoutPersistenceTest : public HTShellTestCase {
protected:
    HTTabletIconLayoutPersistenceTest() : HTShellTestCase("demo-tablet") {}
};

// The tablet lays out its own default: its six-icon dock and every application once.
TEST_F(HTTabletIconLayoutPersistenceTest, BootWritesTheTabletDefault)
{
    boot();
    const std::optional<FNValue> layout = storedLayout(kIconState);
    ASSERT_TRUE(layout);
    expectEveryApplicationOnce(*layout);
    EXPECT_EQ((*layout)["buttonBar"].count(), 6u);
    EXPECT_EQ((*layout)["buttonBar"][0], FNValue("com.varnel.Messages"));
}

class HTIconLayoutPersistenceTest : public HTIconShellTestCase {};

// The booted phone writes a binary layout naming every visible application once, and a restart
// reads it back unchanged.
TEST_F(HTIconLayoutPersistenceTest, BootWritesTheLayoutAndARestartKeepsIt)
{
    boot();
    std::optional<FNData> data = FNDataWithContentsOfFile(kIconState);
    ASSERT_TRUE(data);
    ASSERT_GE(data->size(), 8u);
    EXPECT_EQ(std::string(data->begin(), data->begin() + 8), "bplist00");
    const std::optional<FNValue> layout = FNPropertyListSerialization::propertyListWithData(*data);
    ASSERT_TRUE(layout);
    expectEveryApplicationOnce(*layout);
    EXPECT_EQ((*layout)["buttonBar"].count(), 4u);
    EXPECT_FALSE(FNDataWithContentsOfFile(kDesiredIconState)) << "every default identifier is installed";

    const auto model = restartedModel();
    EXPECT_EQ(HTIconStateArchiver::archive(model->rootFolder()), *layout);
    EXPECT_EQ(storedLayout(kIconState), layout);
}

// A damaged current layout is set aside and the previous good one read; with none, the default,
// and the damaged file is kept either way.
TEST_F(HTIconLayoutPersistenceTest, DamagedLayoutFallsBackToThePreviousGoodOne)
{
    boot();
    // An edit saved: the previous file now holds the boot's layout, the current one the edit.
    const FNValue booted = *storedLayout(kIconState);
    saveAnEdit();
    ASSERT_NE(*storedLayout(kIconState), booted);

    struct Case {
        const char* name;
        std::string contents;
    } cases[] = {
        {"truncated", "bplist00\x01\x02"},
        {"garbage", "not a layout at all"},
        {"wrong type", "<plist version=\"1.0\"><array><string>a</string></array></plist>"},
        // Dictionaries that are no layout: rebuilding from them would show a home screen made from nothing.
        {"pages not an array", "<plist version=\"1.0\"><dict><key>iconLists</key><integer>7</integer></dict></plist>"},
        {"no pages", "<plist version=\"1.0\"><dict/></plist>"},
        {"a page not an array", "<plist version=\"1.0\"><dict><key>iconLists</key><array><string>a</string></array></dict></plist>"},
        {"a cell of a wrong type",
         "<plist version=\"1.0\"><dict><key>iconLists</key><array><array><integer>1</integer></array></array></dict></plist>"},
        {"a folder without pages",
         "<plist version=\"1.0\"><dict><key>iconLists</key><array><array><dict><key>iconLists</key><true/></dict>"
         "</array></array></dict></plist>"},
        {"a dock not an array",
         "<plist version=\"1.0\"><dict><key>iconLists</key><array/><key>buttonBar</key><string>x</string></dict></plist>"},
    };
    for (const Case& c : cases) {
        device_.write(kIconState, c.contents);
        log_.clear();
        const auto restarted = restartedModel();
        EXPECT_EQ(HTIconStateArchiver::archive(restarted->rootFolder()), booted) << c.name;
        EXPECT_TRUE(log_.contains("is corrupt and was moved to")) << c.name;
        EXPECT_EQ(storedLayout((std::string(kIconState) + ".previous").c_str()), booted) << c.name;
        EXPECT_FALSE(device_.exists(kIconState)) << c.name;
        bool setAside = false;
        for (const auto& entry : std::filesystem::directory_iterator(device_.host("/home/Library/Hearth")))
            setAside = setAside || (entry.path().filename().string().starts_with("IconState.plist.corrupt") &&
                                    device_.read("/home/Library/Hearth/" + entry.path().filename().string()) == c.contents);
        EXPECT_TRUE(setAside) << c.name;
    }

    // Nothing good left: the default layout, the damaged file still kept aside.
    device_.write(kIconState, "garbage");
    std::filesystem::remove(device_.host(std::string(kIconState) + ".previous"));
    const auto fresh = restartedModel();
    EXPECT_EQ(HTIconStateArchiver::archive(fresh->rootFolder()), booted);
    EXPECT_TRUE(device_.exists(std::string(kIconState) + ".corrupt"));
}

// A layout file that cannot be read is never written over.
TEST_F(HTIconLayoutPersistenceTest, UnreadableLayoutIsNotWrittenOver)
{
    boot();
    std::filesystem::remove(device_.host(kIconState));
    std::filesystem::create_directory(device_.host(kIconState));
    const auto model = restartedModel();
    EXPECT_FALSE(model->rootFolder()->leafIcons().empty()) << "the default layout is shown";
    EXPECT_TRUE(std::filesystem::is_directory(device_.host(kIconState)));
}

// A folder name in a stored layout is cut to the folder's bound (whole characters) with a log line,
// and a default-name key past that bound is no key: the stored name stands.
TEST_F(HTIconLayoutPersistenceTest, StoredFolderNamesAreBounded)
{
    boot();
    FNValue layout = *storedLayout(kIconState);
    std::string huge;
    for (int i = 0; i < 5000; ++i)
        huge += "\xC3\xA9"; // é, two bytes
    auto folderNamed = [](const char* key, const std::string& name, const char* application) {
        FNValue folder = FNValue::dictionary({{"listType", FNValue("folder")},
                                              {"iconLists", FNValue::array({FNValue::array({FNValue(application)})})}});
        folder.set(key, FNValue(name));
        if (std::string(key) == "defaultDisplayName")
            folder.set("displayName", FNValue("Kept"));
        return folder;
    };
    FNValue lists = layout["iconLists"];
    FNValue::Array& page = lists.mutableArray()[0].mutableArray();
    page.erase(std::remove_if(page.begin(), page.end(),
                              [](const FNValue& cell) {
                                  return cell == FNValue("com.varnel.notes") || cell == FNValue("com.varnel.reminders");
                              }),
               page.end());
    page.push_back(folderNamed("displayName", huge, "com.varnel.notes"));
    page.push_back(folderNamed("defaultDisplayName", huge, "com.varnel.reminders"));
    layout.set("iconLists", lists);
    ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(layout, kIconState, FNPropertyListFormat::Binary));
    log_.clear();

    const auto model = restartedModel();
    std::vector<std::string> names;
    for (const std::shared_ptr<HTIcon>& icon : model->rootFolder()->folderIcons())
        if (auto folder = std::static_pointer_cast<HTFolderIcon>(icon)->folder(); folder->leafIcons().size() == 1)
            names.push_back(folder->displayName());
    std::string bounded;
    for (std::size_t i = 0; i < HTFolder::kDisplayNameMaxLength; ++i)
        bounded += "\xC3\xA9";
    EXPECT_NE(std::find(names.begin(), names.end(), bounded), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Kept"), names.end());
    EXPECT_TRUE(log_.contains("Folder name of 10000 bytes is cut to 100 characters"));
    EXPECT_TRUE(log_.contains("Folder name key of 10000 bytes is no key"));
}

// Export and import round-trip, and the import becomes the desired layout until laid out.
TEST_F(HTIconLayoutPersistenceTest, ExportAndImportRoundTrip)
{
    boot();
    auto model = HTIconController::sharedInstance()->model();
    const FNValue layout = HTIconStateArchiver::archive(model->rootFolder());
    const FNValue exported = model->exportState(true);
    EXPECT_FALSE(model->importState(FNValue::dictionary()));
    ASSERT_TRUE(model->importState(exported));
    EXPECT_TRUE(model->hasDesiredIconState());
    model->layout();
    EXPECT_EQ(HTIconStateArchiver::archive(model->rootFolder()), layout);
    EXPECT_FALSE(model->hasDesiredIconState());
    EXPECT_FALSE(FNDataWithContentsOfFile(kDesiredIconState));
    EXPECT_EQ(model->exportFlattenedStateIncludeMissingIcons(true, false).count(), 20u);
}

// The visible identifiers are announced once per real change.
TEST_F(HTIconLayoutPersistenceTest, VisibleIdentifiersAnnouncedOncePerChange)
{
    boot();
    auto controller = HTIconController::sharedInstance();
    const auto identifiers = controller->visibleIconStateDisplayIdentifiers();
    ASSERT_TRUE(identifiers);
    EXPECT_EQ(identifiers->size(), 20u);
    auto count = [] {
        std::size_t posts = 0;
        for (const auto& post : FCNotifyCenter::sharedInstance()->postedNamesForTesting())
            posts += post.name == "com.varnel.hearth.display-identifiers.changed";
        return posts;
    };
    const std::size_t before = count();
    controller->model()->layout(); // the same set again
    runUntilIdle();
    EXPECT_EQ(count(), before);
    controller->model()->setVisibilityOfIconsWithVisibleTagsHiddenTags({}, {"com.varnel.notes"});
    runUntilIdle();
    EXPECT_EQ(count(), before + 1);
    EXPECT_FALSE(controller->visibleIconStateDisplayIdentifiers()->count("com.varnel.notes"));
}

// An icon hidden out of a folder comes back into a folder of that name, re-made when the folder
// went with it; one hidden from a page comes back to a free slot; the layout file follows.
TEST_F(HTIconLayoutPersistenceTest, HiddenIconsReturnToTheirFolders)
{
    boot();
    auto model = HTIconController::sharedInstance()->model();
    auto puzzler = model->leafIconForIdentifier("com.example.puzzler");
    auto notes = model->leafIconForIdentifier("com.varnel.notes");
    ASSERT_TRUE(puzzler && notes);
    auto containerName = [&](const std::shared_ptr<HTIcon>& icon) -> std::optional<std::string> {
        FNIndexPathRef path = model->rootFolder()->indexPathForIcon(icon);
        if (!path)
            return std::nullopt;
        FNIndexPathRef relative;
        auto folder = model->rootFolder()->folderContainingIndexPathRelativeIndexPath(path, &relative);
        return folder && !folder->isRootFolder() ? folder->displayName() : std::string();
    };
    ASSERT_EQ(containerName(puzzler), "Games");

    model->setVisibilityOfIconsWithVisibleTagsHiddenTags({}, {"com.example.puzzler", "com.varnel.notes"});
    runUntilIdle();
    EXPECT_FALSE(containerName(puzzler));
    EXPECT_FALSE(containerName(notes));
    EXPECT_TRUE(model->rootFolder()->folderIcons().empty()) << "the emptied folder went";
    std::vector<std::string> stored = HTIconStateArchiver::leafIdentifiersFromArchive(*storedLayout(kIconState));
    EXPECT_EQ(std::count(stored.begin(), stored.end(), "com.example.puzzler"), 0);

    model->setVisibilityOfIconsWithVisibleTagsHiddenTags({}, {});
    runUntilIdle();
    EXPECT_EQ(containerName(puzzler), "Games");
    EXPECT_EQ(containerName(notes), "");
    stored = HTIconStateArchiver::leafIdentifiersFromArchive(*storedLayout(kIconState));
    EXPECT_EQ(std::count(stored.begin(), stored.end(), "com.example.puzzler"), 1);
    EXPECT_EQ(stored.size(), 20u);
}

// A layout an older shell left in the defaults is adopted ([1] before [2] before the desired
// file) and cleared from the defaults once the desired layout is deleted.
TEST_F(HTIconLayoutPersistenceTest, LegacyLayoutInTheDefaultsIsAdopted)
{
    const char* preferences = "/home/Library/Preferences/com.varnel.hearth.plist";
    writePlist(kDesiredIconState, FNValue::dictionary({{"iconLists", FNValue::array({FNValue::array({"com.varnel.calculator"})})},
                                                       {"buttonBar", FNValue::array()}}));
    writePlist(preferences,
               FNValue::dictionary({{"iconState", FNValue::dictionary({{"iconLists", FNValue::array({FNValue::array(
                                                                          {"com.varnel.notes", "com.varnel.Maps"})})},
                                                                      {"buttonBar", FNValue::array({"com.varnel.phone"})}})},
                                    {"iconState2", FNValue::dictionary({{"iconLists", FNValue::array()}})}}));
    boot();
    auto model = HTIconController::sharedInstance()->model();
    const FNValue laidOut = HTIconStateArchiver::archive(model->rootFolder());
    // The adopted layout's icons keep their order; the others join by the default layout's places.
    const std::vector<std::string> leaves = HTIconStateArchiver::leafIdentifiersFromArchive(laidOut);
    auto position = [&](const char* identifier) { return std::find(leaves.begin(), leaves.end(), identifier) - leaves.begin(); };
    EXPECT_EQ(laidOut["buttonBar"][0], FNValue("com.varnel.phone")) << laidOut.description();
    EXPECT_LT(position("com.varnel.notes"), position("com.varnel.Maps"));
    EXPECT_EQ(leaves.size(), 20u);
    EXPECT_TRUE(log_.contains("Read desired icon state from legacy user-defaults [1]."));
    // Every named application is installed: the desired layout was cleared, and the defaults with it.
    EXPECT_FALSE(model->hasDesiredIconState());
    EXPECT_FALSE(device_.exists(kDesiredIconState));
    const std::optional<FNValue> stored = storedLayout(preferences);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->contains("iconState"));
    EXPECT_FALSE(stored->contains("iconState2"));
}

// A desired layout that cannot be read is left as it is and never deleted; one that is no layout is
// set aside; either way the user's current layout is the one shown, and it is not written over.
TEST_F(HTIconLayoutPersistenceTest, BadDesiredLayoutLeavesTheCurrentOneAlone)
{
    boot();
    saveAnEdit();
    const FNValue edited = *storedLayout(kIconState);

    // A folder in its place cannot be read: it stays, on every start.
    std::filesystem::create_directories(device_.host(std::string(kDesiredIconState) + "/x"));
    for (int start = 0; start < 2; ++start) {
        const auto restarted = restartedModel();
        EXPECT_EQ(HTIconStateArchiver::archive(restarted->rootFolder()), edited);
        EXPECT_TRUE(std::filesystem::is_directory(device_.host(std::string(kDesiredIconState) + "/x")));
        EXPECT_EQ(storedLayout(kIconState), edited);
    }
    std::filesystem::remove_all(device_.host(kDesiredIconState));

    const std::string noLayout = "<plist version=\"1.0\"><dict><key>iconLists</key><integer>7</integer></dict></plist>";
    device_.write(kDesiredIconState, noLayout);
    log_.clear();
    const auto restarted = restartedModel();
    EXPECT_EQ(HTIconStateArchiver::archive(restarted->rootFolder()), edited);
    EXPECT_EQ(storedLayout(kIconState), edited);
    EXPECT_TRUE(log_.contains("is corrupt and was moved to"));
    EXPECT_EQ(device_.read(std::string(kDesiredIconState) + ".corrupt"), noLayout);
}

// A legacy value in the defaults that is no layout is not adopted and stays in the defaults; the
// stored layout is the one shown.
TEST_F(HTIconLayoutPersistenceTest, LegacyValueThatIsNoLayoutIsNotAdopted)
{
    const char* preferences = "/home/Library/Preferences/com.varnel.hearth.plist";
    // The calculator in the dock: no default layout puts it there.
    writePlist(kIconState, FNValue::dictionary({{"iconLists", FNValue::array({FNValue::array({"com.varnel.notes"})})},
                                                {"buttonBar", FNValue::array({"com.varnel.calculator"})}}));
    const FNValue junk = FNValue::dictionary({{"iconLists", 7}});
    writePlist(preferences, FNValue::dictionary({{"DontLockEver", true}, {"iconState", junk}}));
    boot();
    auto model = HTIconController::sharedInstance()->model();
    const FNValue laidOut = HTIconStateArchiver::archive(model->rootFolder());
    const FNValue::Array* dock = laidOut["buttonBar"].asArray();
    ASSERT_TRUE(dock);
    EXPECT_NE(std::find(dock->begin(), dock->end(), FNValue("com.varnel.calculator")), dock->end()) << laidOut.description();
    EXPECT_TRUE(log_.contains("is no layout and is left as it is"));
    EXPECT_FALSE(log_.contains("Read desired icon state from legacy user-defaults"));
    const std::optional<FNValue> stored = storedLayout(preferences);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["iconState"], junk);
}

// A phone whose saved pages are all full, with a folder inside a folder: the first page's
// applications push the last page's folder off, and the inner folder moves up; both go on a page
// after the last, and every application keeps a place.
TEST_F(HTIconLayoutPersistenceTest, FullRootFolderKeepsEveryApplication)
{
    // Enough applications of our own to fill every page the limit allows.
    const std::size_t pages = 15, perPage = 24;
    std::vector<std::string> generated;
    for (std::size_t index = 0; index < pages * perPage; ++index) {
        const std::string identifier = "com.example.filler" + std::to_string(index);
        writePlist("/Applications/Filler" + std::to_string(index) + ".app/Info.plist",
                   FNValue::dictionary({{"FCBundleIdentifier", identifier},
                                        {"FCBundleDisplayName", "Filler " + std::to_string(index)},
                                        {"FCBundleExecutable", "Filler"},
                                        {"FCBundleVersion", "1.0"},
                                        {"PWDeviceFamily", FNValue::array({1, 2})}}));
        generated.push_back(identifier);
    }
    FNValue::Array lists;
    for (std::size_t page = 0; page < pages; ++page) {
        FNValue::Array cells;
        for (std::size_t slot = 0; slot < perPage; ++slot)
            cells.emplace_back(generated[page * perPage + slot]);
        lists.emplace_back(std::move(cells));
    }
    // The last cell a folder holding the calculator and a folder with the notes.
    const FNValue inner = FNValue::dictionary({{"listType", "folder"}, {"displayName", "Inner"},
                                               {"iconLists", FNValue::array({FNValue::array({"com.varnel.notes"})})}});
    FNValue::Array& last = lists.back().mutableArray();
    last.back() = FNValue::dictionary({{"listType", "folder"}, {"displayName", "Outer"},
                                       {"iconLists", FNValue::array({FNValue::array({"com.varnel.calculator", inner})})}});
    writePlist(kIconState, FNValue::dictionary({{"iconLists", FNValue(lists)}, {"buttonBar", FNValue::array()}}));
    boot();
    auto model = HTIconController::sharedInstance()->model();
    const FNValue laidOut = HTIconStateArchiver::archive(model->rootFolder());
    const std::vector<std::string> leaves = HTIconStateArchiver::leafIdentifiersFromArchive(laidOut);
    // Every visible application once: the demo phone's twenty and the fillers.
    EXPECT_EQ(leaves.size(), 20u + pages * perPage);
    EXPECT_NE(std::find(leaves.begin(), leaves.end(), "com.varnel.notes"), leaves.end());
    // Both folders are on the pages, the outer one still holding the calculator.
    std::map<std::string, FNValue> onThePages;
    for (const FNValue& page : *laidOut["iconLists"].asArray())
        for (const FNValue& cell : *page.asArray())
            if (cell.isDictionary())
                onThePages[cell["displayName"].stringValue()] = cell;
    EXPECT_EQ(onThePages["Inner"]["iconLists"], FNValue::array({FNValue::array({"com.varnel.notes"})}));
    EXPECT_EQ(onThePages["Outer"]["iconLists"], FNValue::array({FNValue::array({"com.varnel.calculator"})}))
        << laidOut.description().substr(laidOut.description().size() - 1500);
}
