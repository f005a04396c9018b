#include "iconmodel/HTIconStateArchiver.h"

#include "HTIconStateCheck.h"

#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Array = FNValue::Array;

FNValue list(std::initializer_list<FNValue> items = {})
{
    return FNValue::array(items);
}

FNValue dict(std::initializer_list<std::pair<const std::string, FNValue>> items)
{
    return FNValue::dictionary(items);
}

// Pages come as a list of values, so that one page in braces stays one page with every compiler
// (brace-initialising an Array from a single Array copies it under some).
FNValue folder(const std::string& name, std::initializer_list<FNValue> pages)
{
    return FNValue::dictionary({{"listType", "folder"}, {"displayName", name}, {"iconLists", FNValue::array(pages)}});
}

FNValue root(std::initializer_list<FNValue> pages, Array dock)
{
    return FNValue::dictionary({{"iconLists", FNValue::array(pages)}, {"buttonBar", FNValue(std::move(dock))}});
}

} // namespace

// Nothing stays nothing; a layout that is not a dictionary is refused with a line.
TEST(HTIconStateArchiver, NilAndNonDictionaries)
{
    FNLogCapture log;
    EXPECT_TRUE(HTIconStateArchiver::modernizeRootArchive(FNValue()).isNull());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(HTIconStateArchiver::modernizeRootArchive(list({"a"})).isNull());
    EXPECT_TRUE(HTIconStateArchiver::leafIdentifiersFromArchive(FNValue("a")).empty());
    EXPECT_EQ(log.countContaining("Icon state: a layout that is not a dictionary is left out"), 2u);
}

// A layout in the current form comes back unchanged, the shipped default layouts included.
TEST(HTIconStateArchiver, CurrentFormIsKept)
{
    const FNValue current = root({Array{"a", folder("F", {Array{"b"}, Array{}})}, Array{}}, {"c", "d"});
    EXPECT_EQ(HTIconStateArchiver::modernizeRootArchive(current), current);

    FNTemporaryDevice device(std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone");
    for (const char* name : {"DefaultIconState", "DefaultIconState~tablet"}) {
        auto layout = FNPropertyListSerialization::propertyListWithContentsOfFile(
            std::string("/System/Library/Hearth.app/") + name + ".plist");
        ASSERT_TRUE(layout) << name;
        EXPECT_EQ(HTIconStateArchiver::modernizeRootArchive(*layout), *layout) << name;
    }
}

// Each older form is brought to the current one.
TEST(HTIconStateArchiver, OlderFormsAreBroughtForward)
{
    struct Case {
        const char* name;
        FNValue stored;
        FNValue modern;
    };
    const Case cases[] = {
        {"cells without pages", dict({{"iconLists", list({"a", "b"})}}), root({Array{"a", "b"}}, {})},
        {"dock as rows", dict({{"iconLists", list()}, {"buttonBar", list({list({"a", "b"}), list({"c"})})}}),
         root({}, {"a", "b", "c"})},
        {"leaf as a dictionary",
         dict({{"iconLists", list({list({dict({{"displayIdentifier", "a"}}), "b"})})},
               {"buttonBar", list({dict({{"displayIdentifier", "c"}})})}}),
         root({Array{"a", "b"}}, {"c"})},
        {"folder without its type and pages",
         dict({{"iconLists", list({list({dict({{"displayName", "F"}, {"iconLists", list({"x", "y"})}})})})}}),
         root({Array{folder("F", {Array{"x", "y"}})}}, {})},
        {"missing lists", dict({{"other", 3}}), dict({{"other", 3}, {"iconLists", list()}, {"buttonBar", list()}})},
        {"stray cells dropped", dict({{"iconLists", list({list({"a", "", 7, dict({})}), "b"})}, {"buttonBar", "c"}}),
         root({Array{"a"}}, {})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HTIconStateArchiver::modernizeRootArchive(c.stored), c.modern)
            << c.name << ": " << HTIconStateArchiver::modernizeRootArchive(c.stored).description();
}

// Leaves come in page order with folders where they stand and the dock last, each once.
TEST(HTIconStateArchiver, LeafIdentifiersAreOrderedAndUnique)
{
    const FNValue layout = root({Array{"a", folder("F", {Array{"b", folder("G", {Array{"c"}})}, Array{"a"}}), "d"},
                                 Array{"e", "b"}},
                                {"f", "d", folder("Dock", {Array{"g"}})});
    EXPECT_EQ(HTIconStateArchiver::leafIdentifiersFromArchive(layout),
              (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g"}));
    // Older forms name their leaves too.
    EXPECT_EQ(HTIconStateArchiver::leafIdentifiersFromArchive(dict({{"iconLists", list({"x"})}})),
              std::vector<std::string>{"x"});
}

// Folders nested deeper than the home screen goes are dropped with what they hold, so hostile
// nesting ends; the folders above them stay.
TEST(HTIconStateArchiver, DeepFoldersAreDropped)
{
    FNValue cell = "deep";
    for (int level = 0; level < 40; ++level)
        cell = folder("F", {Array{cell}});
    EXPECT_EQ(HTIconStateArchiver::leafIdentifiersFromArchive(root({Array{cell, "top"}}, {})),
              std::vector<std::string>{"top"});

    FNValue shallow = "leaf";
    for (int level = 0; level < 8; ++level)
        shallow = folder("F", {Array{shallow}});
    EXPECT_EQ(HTIconStateArchiver::leafIdentifiersFromArchive(root({Array{shallow}}, {})),
              std::vector<std::string>{"leaf"});
}

// Every committed input of the icon-state fuzz target passes its check in every build.
TEST(HTIconStateArchiverFuzzInputs, EveryCommittedInputPassesTheCheck)
{
    const std::filesystem::path directory =
        std::filesystem::path(HEARTH_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / "fuzz_icon_state";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::ifstream in(entry.path(), std::ifstream::binary);
        const FNData data(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(HTIconStateModernizationFailure(data), "") << entry.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}
