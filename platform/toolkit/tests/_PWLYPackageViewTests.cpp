/*
 * Builds layer trees as property-list values, turns them into archive bytes and feeds those to the
 * package view's loader, checking either the view tree or the error that comes back. A small
 * helper turns the loader's completion callback into a returned pair, so each test can read the
 * outcome as a plain value. One test follows a valid tree through to its views. The other sends in
 * bytes that break one rule or another and expects no view and an error in the package domain,
 * then loads a tree at the depth limit.
 */
#include "foundation/FNPropertyListSerialization.h"
#include "toolkit/PWLabel.h"
#include "toolkit/_PWLYPackageView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// What the completion delivered. Both members start empty, so a completion that never ran shows up
// as neither a view nor an error.
struct PackageLoad {
    std::shared_ptr<_PWLYPackageView> view;
    std::optional<FNError> error;
};

// Depends on the completion running before the loader returns: the lambda writes through a
// reference to a local, which is handed back straight after the call.
PackageLoad loadPackage(const FNData& data)
{
    PackageLoad load;
    _PWLYPackageView::loadPackageViewWithDataPublishedObjectViewClassMapCompletion(
        data, FNValue(), [&load](const std::shared_ptr<_PWLYPackageView>& view, const std::optional<FNError>& error) {
            load.view = view;
            load.error = error;
        });
    return load;
}

// Wraps one framed leaf in depth further layers, built from the inside out. A depth of 2 gives a
// root holding a layer holding the leaf, so three layers in all, and only the leaf has a frame.
FNValue nestedLayers(int depth)
{
    FNValue layer = FNValue::dictionary({{"frame", FNValue::array({0, 0, 10, 10})}});
    for (int level = 0; level < depth; ++level)
        layer = FNValue::dictionary({{"sublayers", FNValue::array({layer})}});
    return layer;
}

} // namespace

// A layer archive comes back as the views it describes: frames, colours, corners and text.
TEST(PWLYPackageView, LoadsTheLayersItDescribes)
{
    const FNValue label = FNValue::dictionary({{"frame", FNValue::array({8, 4, 200, 30})}, {"text", "Sunny"}, {"fontSize", 20}});
    const FNValue root = FNValue::dictionary({{"frame", FNValue::array({0, 0, 320, 110})},
                                              {"background", FNValue::array({0, 0, 1, 1})},
                                              {"opacity", 0.5},
                                              {"cornerRadius", 4},
                                              {"sublayers", FNValue::array({label, FNValue::dictionary({{"hidden", true}})})}});
    const PackageLoad load = loadPackage(_PWLYPackageView::archiveDataWithLayerTree(root).value());
    ASSERT_FALSE(load.error) << load.error->description;
    ASSERT_TRUE(load.view);
    EXPECT_EQ(load.view->frame(), (FNRect::make(0, 0, 320, 110)));
    EXPECT_EQ(load.view->alpha(), 0.5);
    // Three counts the root and its two sublayers. The label that carries the text is a subview of
    // its layer's view but adds nothing to the count.
    EXPECT_EQ(load.view->layerCount(), 3);
    // Stops the test here on a wrong count, because the lines below index into the subviews.
    ASSERT_EQ(load.view->subviews().size(), 2u);
    EXPECT_TRUE(load.view->subviews()[1]->isHidden());
    ASSERT_EQ(load.view->subviews()[0]->subviews().size(), 1u);
    auto text = std::dynamic_pointer_cast<PWLabel>(load.view->subviews()[0]->subviews()[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "Sunny");
}

// Archives come from other processes: anything malformed, oversized or out of range is refused
// whole, with an error, in bounded time.
TEST(PWLYPackageView, RefusesHostileArchives)
{
    // The archiver has to accept trees that break the rules, since value() needs a result; the
    // refusal under test is the loader's.
    auto archive = [](const FNValue& root) { return _PWLYPackageView::archiveDataWithLayerTree(root).value(); };
    // One sublayer over the limit before the root is counted, all side by side so that nesting
    // stays at one level.
    const FNValue tooMany = [] {
        FNValue::Array layers(_PWLYPackageView::kMaximumLayers + 1, FNValue::dictionary());
        return FNValue::dictionary({{"sublayers", FNValue(layers)}});
    }();
    const std::string longText(_PWLYPackageView::kMaximumTextBytes + 1, 'x');
    struct Case {
        const char* what;
        FNData data;
    };
    // The cases with a wrong version or no root go straight through the serializer, as they change
    // the outer dictionary that the archive helper does not expose. The frame of strings holds
    // digits that would parse, so it checks that text is not converted to numbers.
    const std::vector<Case> cases{
        {"not a property list", FNData{'h', 'e', 'l', 'l', 'o'}},
        {"empty", FNData{}},
        {"a property list of another kind",
         FNPropertyListSerialization::dataWithPropertyList(FNValue::array({1, 2}), FNPropertyListFormat::Binary).value()},
        {"another version",
         FNPropertyListSerialization::dataWithPropertyList(FNValue::dictionary({{"LYArchiveVersion", 2}, {"root", FNValue::dictionary()}}),
                                                           FNPropertyListFormat::Binary)
             .value()},
        {"no root", FNPropertyListSerialization::dataWithPropertyList(FNValue::dictionary({{"LYArchiveVersion", 1}}),
                                                                      FNPropertyListFormat::Binary)
                        .value()},
        {"too deep", archive(nestedLayers(_PWLYPackageView::kMaximumDepth + 1))},
        {"too many layers", archive(tooMany)},
        {"a frame of strings", archive(FNValue::dictionary({{"frame", FNValue::array({"0", "0", "1", "1"})}}))},
        {"a frame of three numbers", archive(FNValue::dictionary({{"frame", FNValue::array({0, 0, 1})}}))},
        {"a huge frame", archive(FNValue::dictionary({{"frame", FNValue::array({0, 0, 1e12, 10})}}))},
        {"a negative size", archive(FNValue::dictionary({{"frame", FNValue::array({0, 0, -5, 10})}}))},
        {"not a number", archive(FNValue::dictionary({{"opacity", std::numeric_limits<double>::quiet_NaN()}}))},
        {"a colour out of range", archive(FNValue::dictionary({{"background", FNValue::array({2, 0, 0, 1})}}))},
        {"hidden as text", archive(FNValue::dictionary({{"hidden", "YES"}}))},
        {"text too long", archive(FNValue::dictionary({{"text", longText}}))},
        {"sublayers not an array", archive(FNValue::dictionary({{"sublayers", FNValue::dictionary()}}))},
        {"a sublayer not a dictionary", archive(FNValue::dictionary({{"sublayers", FNValue::array({7})}}))},
        {"too large", FNData(_PWLYPackageView::kMaximumArchiveBytes + 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PackageLoad load = loadPackage(c.data);
        EXPECT_FALSE(load.view);
        // Guards the dereference below; a missing error ends the whole test, so the remaining
        // cases do not run.
        ASSERT_TRUE(load.error);
        EXPECT_EQ(load.error->domain, kPWLYPackageErrorDomain);
    }
    // Just inside the limits still loads.
    EXPECT_TRUE(loadPackage(archive(nestedLayers(_PWLYPackageView::kMaximumDepth))).view);
}
