/*
 * Runs HTIconModel::layout() on a small grid and compares the resulting root folder, archived to a
 * plain value, with a hand-written expected state. One Owner answers both as delegate, with the
 * grid limits, and as data source, with the default layout and first-page identifiers; a memory
 * store holds the current and desired states. The layout tests prepare these two, build a model
 * with makeModel(), lay it out, and then read both the folder tree and the store. The memory store
 * and the property list file store also have a test each that needs no model.
 */
#include "iconmodel/HTIconModel.h"

#include "HTIconTestSupport.h"
#include "HTTestIconModelDelegate.h"

#include "foundation/FNFileIO.h"
#include "foundation/FNTemporaryDevice.h"
#include "applications/HTApplicationPlaceholder.h"
#include "support/HTPlaceholderSupport.h"
#include "iconmodel/HTDownloadingIcon.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIconModelMemoryStore.h"
#include "iconmodel/HTIconModelPropertyListFileStore.h"
#include "iconmodel/HTIconStateArchiver.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTRootFolder.h"

#include <gtest/gtest.h>

namespace {

using Array = FNValue::Array;

// A small grid (4 per page, 4 in the dock) and the layout answers a test sets.
class Owner : public HTTestIconModelDelegate, public HTIconModelApplicationDataSource {
public:
    Owner()
    {
        // These members are inherited, so an initializer list cannot name them. Two rows of two
        // columns give the 4 slots that the expected values count on: "a", "b", "c", "d" fill a
        // page and a fifth icon needs another one.
        rows = 2;
        columns = 2;
    }
    // No applications are offered, because the tests register icons in the model directly and so
    // decide themselves which identifiers count as installed.
    std::vector<std::shared_ptr<HTApplication>> allApplications() override { return {}; }
    FNValue defaultIconState() override { return defaultState; }
    std::set<std::string> firstPageLeafIdentifiers() override { return firstPage; }

    // An empty layout, not a null value: a test that leaves it alone has a default that names no
    // icon.
    FNValue defaultState = root({});
    std::set<std::string> firstPage;
};

// GoogleTest builds a new fixture for each test, so owner and store start fresh there. The table
// tests reuse owner_ between their cases, so each pass of the loop has to set again whatever its
// cases vary.
class HTIconModelLayoutTest : public testing::Test {
protected:
    // The model is given whatever store_ points to at this moment, so a test with a saved layout
    // must replace store_ before the call. The icons are registered but not yet placed; that is
    // left to layout().
    std::shared_ptr<HTIconModel> makeModel(const std::vector<std::string>& installed)
    {
        auto model = HTIconModel::withStoreApplicationDataSource(store_, owner_);
        model->setDelegate(owner_);
        install(*model, installed);
        return model;
    }
    // Starts from the registry the model already has, so a second call adds to the first: after
    // "a" and "b", installing "later" leaves all three. An unset registry counts as empty, and an
    // identifier given again gets a new icon object.
    static void install(HTIconModel& model, const std::vector<std::string>& identifiers)
    {
        HTIconModel::Registry registry = model.leafIconsByIdentifier().value_or(HTIconModel::Registry{});
        for (const std::string& identifier : identifiers)
            registry[identifier] = HTLeafIcon::withLeafIdentifierApplicationBundleID(identifier, identifier);
        model.setLeafIconsByIdentifier(std::move(registry));
    }
    // The archived form is the same kind of value that root() builds and the store holds, so one
    // comparison works for the tree, the expectation and the saved state.
    static FNValue laidOut(const HTIconModel& model) { return HTIconStateArchiver::archive(model.rootFolder()); }

    std::shared_ptr<Owner> owner_ = std::make_shared<Owner>();
    std::shared_ptr<HTIconModelMemoryStore> store_ = std::make_shared<HTIconModelMemoryStore>();
};

} // namespace

// First start: the default layout is laid out and written; with every identifier installed the
// desired state is cleared and never stored.
TEST_F(HTIconModelLayoutTest, FirstStartLaysOutTheDefault)
{
    owner_->defaultState = root({Array{"a", "b"}}, {"c"});
    auto model = makeModel({"a", "b", "c"});
    model->layout();
    EXPECT_EQ(laidOut(*model), root({Array{"a", "b"}}, {"c"}));
    EXPECT_EQ(store_->currentState(), root({Array{"a", "b"}}, {"c"}));
    EXPECT_FALSE(model->hasDesiredIconState());
    EXPECT_TRUE(store_->desiredState().isNull());
}

// A default naming an application not yet installed stays desired (and stored) until it is, and
// keeps its place for it.
TEST_F(HTIconModelLayoutTest, DesiredStateWaitsForEveryIdentifier)
{
    // "later" has no icon on the first pass, so the page closes up to "a", "b", while the stored
    // desired state still records its position between them.
    owner_->defaultState = root({Array{"a", "later", "b"}});
    auto model = makeModel({"a", "b"});
    model->layout();
    EXPECT_TRUE(model->hasDesiredIconState());
    EXPECT_EQ(store_->desiredState(), owner_->defaultState);
    EXPECT_EQ(laidOut(*model), root({Array{"a", "b"}}));

    // The second pass works from the desired state that is still pending. That is why "later"
    // lands between "a" and "b" and not behind them.
    install(*model, {"later"});
    model->layout();
    EXPECT_EQ(laidOut(*model), root({Array{"a", "later", "b"}}));
    EXPECT_FALSE(model->hasDesiredIconState());
    EXPECT_TRUE(store_->desiredState().isNull());
    EXPECT_EQ(store_->currentState(), laidOut(*model));
}

// Where icons the layout does not name go, rule by rule.
TEST_F(HTIconModelLayoutTest, NewIconsArePlacedByTheRules)
{
    // The default and the stored layout are the inputs, and "new" is the icon the stored one
    // lacks. In the third case "a" to "d" take all 4 slots of page 0, so "new" opens page 1. In
    // the fourth the default names page 2 but only page 0 exists, so "new" gets the next page, 1.
    // In the fifth, page 0 has three free slots, yet "new" is not in the first-page set and joins
    // "b" on page 1.
    struct Case {
        const char* name;
        FNValue defaultState;
        FNValue stored;
        std::set<std::string> firstPage;
        std::vector<std::string> installed;
        FNValue expected;
    } cases[] = {
        {"a default place on a page", root({Array{"a", "new", "b"}}), root({Array{"a", "b"}}), {}, {"a", "b", "new"},
         root({Array{"a", "new", "b"}})},
        {"a default place in a folder: the first free slot of that page, no folder", root({Array{"a", folder("F", {Array{"new"}})}}),
         root({Array{"a"}}), {}, {"a", "new"}, root({Array{"a", "new"}})},
        {"the default page is full: the next free slot", root({Array{"new"}}), root({Array{"a", "b", "c", "d"}}), {},
         {"a", "b", "c", "d", "new"}, root({Array{"a", "b", "c", "d"}, Array{"new"}})},
        {"a default page not there yet: a new page", root({Array{"a"}, Array{"x"}, Array{"new"}}), root({Array{"a"}}), {},
         {"a", "new"}, root({Array{"a"}, Array{"new"}})},
        {"not a first-page identifier: never page 0", root({}), root({Array{"a"}, Array{"b"}}), {"a"}, {"a", "b", "new"},
         root({Array{"a"}, Array{"b", "new"}})},
        {"a first-page identifier: page 0", root({}), root({Array{"a"}, Array{"b"}}), {"new"}, {"a", "b", "new"},
         root({Array{"a", "new"}, Array{"b"}})},
        {"folders inside folders move up", root({}), root({Array{folder("F", {Array{"a", folder("G", {Array{"b"}})}})}}), {},
         {"a", "b"}, root({Array{folder("F", {Array{"a"}}), folder("G", {Array{"b"}})}})},
    };
    for (const Case& c : cases) {
        owner_->defaultState = c.defaultState;
        owner_->firstPage = c.firstPage;
        // A store per case, made before the model that receives it, keeps the layout saved by one
        // case from becoming the start of the next. The null second argument means that no desired
        // state is pending.
        store_ = std::make_shared<HTIconModelMemoryStore>(c.stored, FNValue());
        auto model = makeModel(c.installed);
        model->layout();
        EXPECT_EQ(laidOut(*model), c.expected) << c.name << ": " << laidOut(*model).description();
        EXPECT_EQ(store_->currentState(), c.expected) << c.name << ": the changed layout is saved";
    }
}

// Every visible icon keeps a place when the limits leave none, and a rebuild always ends.
TEST_F(HTIconModelLayoutTest, EveryVisibleIconKeepsAPlace)
{
    // Rows stay at 2, so columns alone sets the capacity: 2 gives 4 slots, 0 gives none. In the
    // sorted case "a" goes in front of "b", which pushes "e" off the full page and onto page 1,
    // although maxLists is 1. In the last case neither icon can be placed; layout() must still
    // return and leaves one empty page.
    struct Case {
        const char* name;
        std::uint32_t maxLists;
        std::uint32_t columns;
        bool sorted;
        FNValue stored;
        std::vector<std::string> installed;
        FNValue expected;
    } cases[] = {
        {"a folder inside a folder with the root folder full", 1, 2, false,
         root({Array{"a", "b", "c", folder("F", {Array{"d", folder("G", {Array{"e"}})}})}}), {"a", "b", "c", "d", "e"},
         root({Array{"a", "b", "c", folder("F", {Array{"d"}})}, Array{folder("G", {Array{"e"}})}})},
        {"a new icon with every page full", 1, 2, false, root({Array{"a", "b", "c", "d"}}), {"a", "b", "c", "d", "e"},
         root({Array{"a", "b", "c", "d"}, Array{"e"}})},
        {"a sorted icon pushes another off a full page", 1, 2, true, root({Array{"b", "c", "d", "e"}}),
         {"a", "b", "c", "d", "e"}, root({Array{"a", "b", "c", "d"}, Array{"e"}})},
        {"saved pages past a lowered limit", 1, 2, false, root({Array{"a"}, Array{"b"}}), {"a", "b"},
         root({Array{"a"}, Array{"b"}})},
        {"pages of no capacity", 2, 0, false, root({Array{"a", "b"}}), {"a", "b"}, root({Array{}})},
    };
    for (const Case& c : cases) {
        owner_->maxLists = c.maxLists;
        owner_->columns = c.columns;
        // With a default that names nothing, an icon's place can come only from the stored layout
        // or from the fallback for icons without one.
        owner_->defaultState = root({});
        store_ = std::make_shared<HTIconModelMemoryStore>(c.stored, FNValue());
        auto model = makeModel(c.installed);
        // Has to be set before layout(), the pass that places the new icon.
        model->setSortsIconsAlphabetically(c.sorted);
        model->layout();
        EXPECT_EQ(laidOut(*model), c.expected) << c.name << ": " << laidOut(*model).description();
    }
}

// Import replaces the desired state (a non-array changes nothing); the flattened export without a
// desired state is the current layout's identifiers.
TEST_F(HTIconModelLayoutTest, ImportAndFlattenedExport)
{
    store_ = std::make_shared<HTIconModelMemoryStore>(root({Array{"a", "b"}}, {"c"}), FNValue());
    auto model = makeModel({"a", "b", "c"});
    model->layout();
    // The flattened form lists the dock before the pages, hence "c" ahead of "a" and "b".
    EXPECT_EQ(model->exportFlattenedStateIncludeMissingIcons(true, false), FNValue::array({"c", "a", "b"}));
    EXPECT_FALSE(model->importState(FNValue::dictionary()));
    EXPECT_FALSE(model->hasDesiredIconState());
    // An empty array is a valid layout, unlike the dictionary above: it becomes the desired state
    // and is stored as such.
    ASSERT_TRUE(model->importState(FNValue::array()));
    EXPECT_EQ(model->iconState(), root({}));
    EXPECT_EQ(store_->desiredState(), root({}));

    // A pending export of an imported layout naming a missing icon forecasts it in place.
    ASSERT_TRUE(model->importState(FNValue::array({FNValue::array({"c"}), FNValue::array({"missing", "b", "a"})})));
    // The imported array holds the dock first and then the page. The second argument decides
    // whether identifiers without an icon are kept: "missing" stands ahead of "b" with true and
    // drops out with false.
    EXPECT_EQ(model->exportFlattenedStateIncludeMissingIcons(true, true), FNValue::array({"c", "missing", "b", "a"}));
    EXPECT_EQ(model->exportFlattenedStateIncludeMissingIcons(true, false), FNValue::array({"c", "b", "a"}));
    // The import put "b" before "a", so the old order "a", "b" in the store shows that the export
    // did not write its result back.
    EXPECT_EQ(store_->currentState(), root({Array{"a", "b"}}, {"c"})) << "a forecast saves nothing of this model's";
}

// A memory store keeps copies; made from an empty sync form it has an empty current state.
TEST(HTIconModelMemoryStore, SyncFormAndDeletes)
{
    auto store = HTIconModelMemoryStore::withMelodeonRepresentation(FNValue::array());
    EXPECT_EQ(store->loadCurrentIconState(nullptr), root({}));
    EXPECT_TRUE(store->loadDesiredIconState(nullptr).isNull());
    // The code is preset to 7 so that any write to the error would show. Neither the deletion nor
    // the load that then finds nothing touches it, whereas the file store reports a missing file
    // as an error.
    HTIconModelStoreError error{7, "untouched"};
    store->deleteCurrentIconState(&error);
    EXPECT_TRUE(store->loadCurrentIconState(&error).isNull());
    EXPECT_EQ(error.code, 7);
}

// File store: a missing file is code 1, any other failure code 0; a save makes the directory; a
// deleted layout does not come back from its previous copy.
TEST(HTIconModelPropertyListFileStore, ReadsWritesAndDeletes)
{
    // Declared first and therefore destroyed last, so the device outlives the stores that use its
    // paths.
    FNTemporaryDevice device;
    HTIconModelPropertyListFileStore store("/home/Library/Hearth/IconState.plist", "/home/Library/Hearth/DesiredIconState.plist");
    HTIconModelStoreError error;
    EXPECT_TRUE(store.loadCurrentIconState(&error).isNull());
    EXPECT_EQ(error.code, HTIconModelStoreErrorNoSuchFile);

    // The first text is a well-formed property list whose top level is an array and not a
    // dictionary; the second cannot be parsed at all. Both give null and the same code.
    for (const char* contents : {"<plist version=\"1.0\"><array/></plist>", "no property list"}) {
        HTIconModelPropertyListFileStore other("/home/a/IconState.plist", "/home/a/Desired.plist");
        device.write("/home/a/IconState.plist", contents);
        error = {};
        EXPECT_TRUE(other.loadCurrentIconState(&error).isNull()) << contents;
        EXPECT_EQ(error.code, HTIconModelStoreErrorOther) << contents;
    }

    ASSERT_TRUE(store.saveDesiredIconState(root({Array{"a"}}), nullptr));
    // Saving twice ensures that a previous copy exists when the deletion is tested. The load after
    // it must report a missing file and not bring back a layout from that copy.
    ASSERT_TRUE(store.saveDesiredIconState(root({Array{"b"}}), nullptr));
    // Binary property lists begin with these eight bytes, so this checks the format without
    // decoding the file.
    EXPECT_EQ(device.read("/home/Library/Hearth/DesiredIconState.plist").substr(0, 8), "bplist00");
    EXPECT_TRUE(device.exists("/home/Library/Hearth/DesiredIconState.plist.previous"));
    ASSERT_TRUE(store.deleteDesiredIconState(nullptr));
    EXPECT_TRUE(store.deleteDesiredIconState(nullptr)) << "deleting what is not there succeeds";
    error = {};
    EXPECT_TRUE(store.loadDesiredIconState(&error).isNull());
    EXPECT_EQ(error.code, HTIconModelStoreErrorNoSuchFile);

    // A value that is no property list is not written and leaves the old file.
    ASSERT_TRUE(store.saveCurrentIconState(root({Array{"a"}}), nullptr));
    // Property lists have no null, so the one under "iconLists" is enough to make the save fail.
    EXPECT_FALSE(store.saveCurrentIconState(FNValue::dictionary({{"iconLists", FNValue(nullptr)}}), nullptr));
    EXPECT_EQ(store.loadCurrentIconState(nullptr), root({Array{"a"}}));
}

// A download of an application whose icon is placed takes that icon's place, and the application
// icon leaves the registry.
TEST_F(HTIconModelLayoutTest, DownloadingIconTakesThePlaceOfItsApplication)
{
    store_ = std::make_shared<HTIconModelMemoryStore>(root({Array{"b", "a"}}), FNValue());
    auto model = makeModel({"a", "b"});
    auto downloading = HTDownloadingIcon::withApplicationPlaceholder(placeholderFor("a", "A"));
    model->addIcon(downloading);
    model->layout();
    // Index path {0, 1} is page 0, slot 1, where the stored layout has "a".
    EXPECT_EQ(model->rootFolder()->iconAtIndexPath(FNIndexPath::indexPathWithIndexes({0, 1})),
              std::static_pointer_cast<HTIcon>(downloading));
    EXPECT_FALSE(model->leafIconForIdentifier("a"));
    EXPECT_EQ(store_->currentState(), root({Array{"b", "a"}})) << "a download is stored by its application's identifier";
}
