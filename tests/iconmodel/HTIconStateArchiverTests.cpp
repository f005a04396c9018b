/*
 * Feeds stored layouts through the archiver and compares the results with layouts written out by
 * hand. A stored value is first modernized to pages plus dock, then rebuilt against a model that
 * knows certain leaves, and the resulting folder tree can be archived again or exported to the
 * sync shape and imported back. Modernizing works on values alone, while rebuilding needs the
 * model, since that is where unknown and repeated leaves are dropped. The last test runs a
 * directory of saved inputs through the shared layout check.
 */
#include "iconmodel/HTIconStateArchiver.h"

#include "HTIconStateCheck.h"
#include "HTIconTestSupport.h"
#include "HTTestIconModelDelegate.h"

#include "foundation/FNLog.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTIconStateUnarchiveResult.h"
#include "iconmodel/HTRootFolderWithDock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Array = FNValue::Array;

FNValue list(std::initializer_list<FNValue> items = {})
{
    return FNValue::array(items);
}

// Gives one-character identifiers with both ends included, so 'a' to 'z' makes 26. An upper end
// below the lower gives none, and the upper end must be less than the largest char or the loop
// would not stop.
std::vector<std::string> letters(char from, char to)
{
    std::vector<std::string> identifiers;
    for (char c = from; c <= to; ++c)
        identifiers.emplace_back(1, c);
    return identifiers;
}

} // namespace

// Every accepted older form is brought up to date, and what cannot be read is dropped.
TEST(HTIconStateArchiver, ModernizingReadsOrRefusesEachForm)
{
    // Modernizing does not look for duplicates: two legacy identifiers both turn into
    // com.varnel.Music and both cells stay. Repeats are dropped later, by the rebuild.
    struct Case {
        const char* name;
        FNValue stored;
        // Holds both keys in each case, even when the stored value was null or a plain list, so
        // later steps can rely on pages and dock being there.
        FNValue modern;
    } cases[] = {
        {"nothing", FNValue(), root({}, {})},
        {"not a dictionary", list({"a"}), root({}, {})},
        {"later empty pages vanish", root({Array{"a", "b"}, Array{}, Array{"c"}}, {}), root({Array{"a", "b"}, Array{"c"}}, {})},
        {"an empty first page stays", root({Array{}, Array{"a"}}, {}), root({Array{}, Array{"a"}}, {})},
        {"a page as an icon matrix of rows",
         root({FNValue::dictionary({{"iconMatrix", list({list({"a", false}), list({"b", "c"})})}})}, {}),
         root({Array{"a", "b", "c"}}, {})},
        {"a leaf as a dictionary", root({Array{FNValue::dictionary({{"displayIdentifier", "a"}})}}, {}), root({Array{"a"}}, {})},
        {"web-application prefix stripped", root({Array{"com.varnel.webapp-clip1"}}, {}), root({Array{"clip1"}}, {})},
        {"the prefix alone stays", root({Array{"com.varnel.webapp-"}}, {}), root({Array{"com.varnel.webapp-"}}, {})},
        {"legacy identifiers migrated", root({Array{"com.varnel.Jukebox", "com.varnel.MediaPlayer"}}, {}),
         root({Array{"com.varnel.Music", "com.varnel.Music"}}, {})},
        {"numbers and fillers dropped", root({Array{1, false, "a", FNValue::array()}}, {2}), root({Array{"a"}}, {})},
        {"pages that are not lists give empty pages", FNValue::dictionary({{"iconLists", "x"}, {"buttonBar", 3}}), root({}, {})},
        {"other keys dropped", FNValue::dictionary({{"iconLists", list()}, {"buttonBar", list()}, {"version", 2}}), root({}, {})},
        {"folders keep their pages, modernized",
         root({Array{folder("F", {Array{FNValue::dictionary({{"displayIdentifier", "b"}})}, Array{}})}}, {}),
         root({Array{folder("F", {Array{"b"}})}}, {})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HTIconStateArchiver::modernizeRootArchive(c.stored), c.modern)
            << c.name << ": " << HTIconStateArchiver::modernizeRootArchive(c.stored).description();
}

// Identifiers come dock first; paths search pages first, the dock at 10000.
TEST(HTIconStateArchiver, LeafIdentifiersAndPaths)
{
    // "a" stands both on the first page and in the dock to show the two search orders. The
    // identifier list meets it in the dock and names it once, third; the path look-up meets it on
    // the page and gives {0, 0} instead of a dock path.
    const FNValue layout = root({Array{"a", "b"}, Array{"c", "d", "e", "f", "g", folder("F", {Array{"h"}})}}, {"x", "y", "a"});
    EXPECT_EQ(HTIconStateArchiver::leafIdentifiersFromArchive(layout),
              (std::vector<std::string>{"x", "y", "a", "b", "c", "d", "e", "f", "g", "h"}));
    struct Case {
        const char* identifier;
        // A path is page then cell, and goes on with the same pair inside a folder: "h" is page 1,
        // cell 5 (the folder), the folder's page 0, cell 0.
        std::vector<std::size_t> path;
    } cases[] = {{"y", {10000, 1}}, {"f", {1, 3}}, {"h", {1, 5, 0, 0}}, {"a", {0, 0}}};
    const auto paths = HTIconStateArchiver::indexPathsOfLeafIdentifiersInArchive(layout);
    for (const Case& c : cases) {
        const auto found = paths.find(c.identifier);
        // Must stop the test here on a miss, because the next line dereferences the iterator.
        ASSERT_NE(found, paths.end()) << c.identifier;
        EXPECT_EQ(found->second->indexes(), c.path) << c.identifier;
    }
    // Eight letters from a to h plus x and y make ten; the repeated "a" counts once and the folder
    // itself has no entry.
    EXPECT_EQ(paths.size(), 10u);
    EXPECT_FALSE(paths.contains("nope"));
}

// A rebuild spills overflow into new pages, drops duplicates (dirty) and unknown leaves (clean),
// and a root without its required dock is not valid but keeps its pages.
TEST(HTIconStateArchiver, RebuildChecksEveryCell)
{
    auto model = HTIconStateCheckDetail::modelKnowing(letters('a', 'z'));
    Array cells;
    for (const std::string& identifier : letters('a', 'z'))
        cells.emplace_back(identifier);
    // All 26 letters are put on one page. A page holds 24, so y and z spill to a second one, and z
    // is already placed when the dock is read.
    auto result = HTIconStateArchiver::unarchiveWithIconSource(root({cells}, {"z"}), model);
    auto rootFolder = std::dynamic_pointer_cast<HTRootFolderWithDock>(result->node());
    ASSERT_TRUE(rootFolder);
    EXPECT_TRUE(result->isValid());
    EXPECT_TRUE(result->isDirty()) << "z is named twice: the pages are read first, the dock's z is dropped";
    ASSERT_EQ(rootFolder->listCount(), 2u);
    EXPECT_EQ(rootFolder->listAtIndex(0)->numberOfIcons(), 24u);
    EXPECT_EQ(rootFolder->listAtIndex(1)->numberOfIcons(), 2u);
    EXPECT_EQ(rootFolder->dock()->numberOfIcons(), 0u);

    result = HTIconStateArchiver::unarchiveWithIconSource(root({Array{"a", "unknown"}}, {}), model);
    EXPECT_TRUE(result->isValid());
    // An unknown leaf leaves the result clean, unlike a duplicate, so a caller cannot tell from
    // the dirty flag that a cell was skipped.
    EXPECT_FALSE(result->isDirty());

    // The dock key is absent here, which is not the same as an empty dock: the result turns
    // invalid, yet the node is still a root folder with a dock and holds "a".
    result = HTIconStateArchiver::unarchiveWithIconSource(FNValue::dictionary({{"iconLists", list({list({"a"})})}}), model);
    EXPECT_FALSE(result->isValid());
    rootFolder = std::dynamic_pointer_cast<HTRootFolderWithDock>(result->node());
    ASSERT_TRUE(rootFolder);
    EXPECT_EQ(rootFolder->leafIcons().size(), 1u);

    // An outermost folder dictionary is a plain folder; one whose leaves all fail is dropped.
    result = HTIconStateArchiver::unarchiveWithIconSource(folder("F", {Array{"a"}}), model);
    ASSERT_TRUE(std::dynamic_pointer_cast<HTFolder>(result->node()));
    EXPECT_FALSE(std::dynamic_pointer_cast<HTFolder>(result->node())->isRootFolder());
    // Folder G goes because its only leaf is unknown to the model, and "b" moves up into the first
    // cell.
    result = HTIconStateArchiver::unarchiveWithIconSource(root({Array{folder("G", {Array{"gone"}}), "b"}}, {}), model);
    EXPECT_EQ(HTIconStateArchiver::archive(result->node()), root({Array{"b"}}, {}));
}

// Stored pages past the page limit (15 here) are all kept, and the log says so once, not once a page.
TEST(HTIconStateArchiver, PagesPastTheLimitAreKeptAndSaidOnce)
{
    const std::vector<std::string> identifiers = letters('a', 't');
    auto model = HTIconStateCheckDetail::modelKnowing(identifiers);
    Array pages;
    for (const std::string& identifier : identifiers)
        pages.emplace_back(Array{identifier});
    // Has to exist before the rebuild, since it counts messages logged during it.
    FNLogCapture log;
    // Built by hand because root() takes a braced list, while these twenty pages are made in a
    // loop. The move empties the array, so the page count below is compared with the identifiers
    // instead.
    const FNValue layout = FNValue::dictionary({{"iconLists", FNValue(std::move(pages))}, {"buttonBar", FNValue::array()}});
    auto result = HTIconStateArchiver::unarchiveWithIconSource(layout, model);
    auto rootFolder = std::dynamic_pointer_cast<HTRootFolderWithDock>(result->node());
    ASSERT_TRUE(rootFolder);
    EXPECT_EQ(rootFolder->listCount(), identifiers.size());
    EXPECT_EQ(log.countContaining("list representation exceeds the maxListCount of the folder"), 1u);
}

// The archive of a rebuilt layout is the layout.
TEST(HTIconStateArchiver, ArchiveRoundTrips)
{
    auto model = HTIconStateCheckDetail::modelKnowing(letters('a', 'h'));
    // Comes back equal only because nothing in it gives cause for a change: every leaf is known
    // and named once, and no page is empty.
    const FNValue layout = root({Array{"a", folder("F", {Array{"b", "c"}})}, Array{"d"}}, {"e", "f"});
    auto result = HTIconStateArchiver::unarchiveWithIconSource(layout, model);
    EXPECT_EQ(HTIconStateArchiver::archive(result->node()), layout);
}

// The grid sync shape has rows of the portrait grid padded with false; import flattens it back.
TEST(HTIconStateArchiver, SyncFormGridAndImport)
{
    auto delegate = std::make_shared<HTTestIconModelDelegate>();
    auto model = HTIconStateCheckDetail::modelKnowing(letters('a', 't'));
    model->setDelegate(delegate);
    Array six, twenty;
    for (const std::string& identifier : letters('a', 'f'))
        six.emplace_back(identifier);
    for (const std::string& identifier : letters('a', 't'))
        twenty.emplace_back(identifier);
    // The first flag asks for pages as rows of the grid, the second for leaves the model does not
    // know to be kept as pending.
    const FNValue grid = HTIconStateArchiver::melodeonRepresentationFromRootArchivePreSummitlinePendingIconSource(
        root({six, twenty}, {}), true, false, model);
    // Entry 0 is the dock and the pages follow, so page n of the layout is entry n + 1 here.
    ASSERT_EQ(grid.count(), 3u);
    EXPECT_EQ(grid[0], list());
    ASSERT_EQ(grid[1].count(), 2u);
    // Rows are four wide: the sixth icon, "f", lands in row 1, column 1, and the two cells after
    // it are filled with false.
    EXPECT_EQ(grid[1][1][1]["displayIdentifier"], FNValue("f"));
    EXPECT_EQ(grid[1][1][2], FNValue(false));
    // Four rows of four hold 16 icons. The other four of the twenty get no page of their own, as
    // the count of three entries shows, so 16 come back after the import.
    EXPECT_EQ(grid[2].count(), 4u);
    // The import alone gives an older form, so it is modernized to turn leaf dictionaries into
    // identifiers and drop the fillers before comparing.
    const FNValue back = HTIconStateArchiver::modernizeRootArchive(HTIconStateArchiver::rootArchiveFromMelodeonRepresentation(grid));
    EXPECT_EQ(back["iconLists"][0], FNValue(six));
    EXPECT_EQ(back["iconLists"][1].count(), 16u);

    // An empty sync list has not even a dock entry and imports as an empty dictionary, without the
    // two layout keys.
    EXPECT_EQ(HTIconStateArchiver::rootArchiveFromMelodeonRepresentation(list()), FNValue::dictionary());
    // Unknown identifiers appear in pending exports only.
    const FNValue pending = HTIconStateArchiver::melodeonRepresentationFromRootArchivePreSummitlinePendingIconSource(
        root({Array{"zz"}}, {}), false, true, model);
    EXPECT_EQ(pending[1][0], FNValue::dictionary({{"displayIdentifier", "zz"}, {"bundleIdentifier", "zz"}}));
    // Without the pending flag the unknown leaf is left out, but its page stays as an empty list
    // and keeps its position.
    EXPECT_EQ(HTIconStateArchiver::melodeonRepresentationFromRootArchivePreSummitlinePendingIconSource(
                  root({Array{"zz"}}, {}), false, false, model)[1],
              list());
}

// Leaving a node that was never entered is a programming error.
TEST(HTIconStateUnarchiveResult, DepthCannotGoNegative)
{
    HTIconStateUnarchiveResult result;
    EXPECT_ANY_THROW(result._noteExitedNode());
}

// Every committed input of the layout reader's fuzz target passes its check in every build.
TEST(HTIconStateArchiverFuzzInputs, EveryCommittedInputPassesTheCheck)
{
    // Starts from the source directory fixed at build time, so the test does not depend on the
    // working directory. A missing directory makes the iterator throw, which fails the test.
    const std::filesystem::path directory =
        std::filesystem::path(HEARTH_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / "fuzz_icon_state";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::ifstream in(entry.path(), std::ifstream::binary);
        // The empty braces stand for the end-of-stream iterator, so the whole file is read, byte
        // for byte in binary mode.
        const FNData data(std::istreambuf_iterator<char>(in), {});
        // An empty text means the check passed, or that the bytes were no property list and there
        // was nothing to check.
        EXPECT_EQ(HTIconStateFailure(data), "") << entry.path();
        ++inputs;
    }
    // Without this an empty directory would pass, as the loop would check nothing.
    EXPECT_GT(inputs, 0);
}
