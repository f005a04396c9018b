#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTFLog.h"
#include "notificationcenter/HTInfoOperation.h"
#include "notificationcenter/HTInterfaceItemInfo.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWTableViewCell.h"
#include "toolkit/PWTableViewHeaderFooterView.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A row of a given height that records the section locations it is measured with.
class HTTableTestRow : public HTRowInfo {
public:
    explicit HTTableTestRow(std::string identifier, double height = 40) : HTRowInfo(nullptr), identifier_(std::move(identifier)), height_(height) {}
    std::string identifier() const override { return identifier_; }
    ViewFactory reusableViewClass() const override
    {
        if (!hasView_)
            return nullptr;
        return [](const std::string& reuse) { return std::make_shared<PWTableViewCell>(0, reuse); };
    }
    void populateReusableView(const std::shared_ptr<PWView>&) override { ++populated; }
    double heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(const HTNCTableViewController*, int,
                                                                                                int location) override
    {
        locations.push_back(location);
        return height_;
    }
    void invalidateCachedLayoutData() override { ++invalidated; }

    std::vector<int> locations;
    int populated = 0;
    int invalidated = 0;
    bool hasView_ = true;

private:
    std::string identifier_;
    double height_;
};

class HTTableTestSection : public HTSectionInfo {
public:
    explicit HTTableTestSection(std::string identifier) : HTSectionInfo(nullptr), identifier_(std::move(identifier)) {}
    std::string identifier() const override { return identifier_; }
    std::string reusableViewIdentifier() const override { return reuse.empty() ? HTSectionInfo::reusableViewIdentifier() : reuse; }
    ViewFactory reusableViewClass() const override
    {
        return [](const std::string& reuse) { return std::make_shared<PWTableViewHeaderFooterView>(reuse); };
    }
    double heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(const HTNCTableViewController*, int,
                                                                                                int location) override
    {
        locations.push_back(location);
        return 20;
    }
    void invalidateCachedLayoutData() override { ++invalidated; }

    std::vector<int> locations;
    int invalidated = 0;
    std::string reuse;

private:
    std::string identifier_;
};

// Records the animations it is asked for and answers with its own.
class HTTableTestDelegate : public HTNCTableViewControllerDelegate {
public:
    int notificationCenterTableViewControllerInsertionAnimationForRowInSection(HTNCTableViewController&, const std::shared_ptr<HTRowInfo>& row,
                                                                               const std::shared_ptr<HTSectionInfo>& section) override
    {
        asked.push_back("insert " + name(row) + " " + name(section));
        return animation;
    }
    int notificationCenterTableViewControllerRemovalAnimationForRowInSection(HTNCTableViewController&, const std::shared_ptr<HTRowInfo>& row,
                                                                             const std::shared_ptr<HTSectionInfo>& section) override
    {
        asked.push_back("remove " + name(row) + " " + name(section));
        return animation;
    }
    int notificationCenterTableViewControllerReplacementAnimationForRowInSection(HTNCTableViewController&, const std::shared_ptr<HTRowInfo>& row,
                                                                                 const std::shared_ptr<HTSectionInfo>& section) override
    {
        asked.push_back("replace " + name(row) + " " + name(section));
        return animation;
    }
    static std::string name(const std::shared_ptr<HTInterfaceItemInfo>& info) { return info ? info->identifier() : "-"; }

    std::vector<std::string> asked;
    int animation = PWTableViewRowAnimationFade;
};

// A table controller over a store of test infos, its view in a window on screen or not.
class HTNCTableViewControllerTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        HTFSetLogEnabledForTesting(true);
        table_->setDelegate(delegate_);
    }
    void TearDown() override { HTFSetLogEnabledForTesting(false); }

    void putOnScreen()
    {
        window_->setFrame(FNRect::make(0, 0, 320, 480));
        window_->setHidden(false);
        window_->addSubview(table_->view());
        table_->setTableViewFrame(FNRect::make(0, 0, 320, 480));
        table_->view()->layoutIfNeeded();
    }
    static std::shared_ptr<HTTableTestSection> section(const std::string& identifier)
    {
        return std::make_shared<HTTableTestSection>(identifier);
    }
    static std::shared_ptr<HTTableTestRow> row(const std::string& identifier, double height = 40)
    {
        return std::make_shared<HTTableTestRow>(identifier, height);
    }
    std::string order() const
    {
        std::string text;
        for (const auto& held : table_->orderedSections())
            text += (text.empty() ? "" : " ") + held->identifier();
        return text;
    }
    std::string rows(const std::string& identifier) const
    {
        const auto held = table_->rowsInSectionWithIdentifier(identifier);
        if (!held)
            return "(none)";
        std::string text;
        for (const auto& entry : *held)
            text += (text.empty() ? "" : " ") + entry->identifier();
        return text;
    }
    // The table view's own counts, as it shows them.
    std::string shown()
    {
        auto view = table_->tableView();
        std::string text;
        for (std::size_t index = 0; index < view->numberOfSections(); ++index)
            text += (text.empty() ? "" : " ") + std::to_string(view->numberOfRowsInSection(index));
        return text;
    }

    std::shared_ptr<HTNCTableViewController> table_ = std::make_shared<HTNCTableViewController>();
    std::shared_ptr<HTTableTestDelegate> delegate_ = std::make_shared<HTTableTestDelegate>();
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
};

} // namespace

// Section insertions: before a stored section it goes there; before one not stored, or none, it
// is appended; a section already stored is refused with the "already present" line.
TEST_F(HTNCTableViewControllerTest, SectionInsertionPlacesAndRefuses)
{
    table_->insertSectionBeforeSection(section("a"), nullptr);
    table_->insertSectionBeforeSection(section("c"), section("missing"));
    table_->insertSectionBeforeSection(section("b"), section("c"));
    EXPECT_EQ(order(), "a b c");
    EXPECT_EQ(rows("b"), "");
    log_.clear();
    table_->insertSectionBeforeSection(section("a"), section("c"));
    EXPECT_EQ(order(), "a b c");
    EXPECT_TRUE(log_.contains("Attempt to insert item already present in store: <HTInfoOperation: "));
    EXPECT_TRUE(log_.contains("(Insert Section)"));
}

// Row insertions: before a row of the section, appended before a row not there or none; into a
// section not stored nothing happens and nothing is logged; a row already there is refused.
TEST_F(HTNCTableViewControllerTest, RowInsertionPlacesAndRefuses)
{
    auto a = section("a");
    table_->insertSectionBeforeSection(a, nullptr);
    table_->addRowInSection(row("1"), a);
    table_->insertRowBeforeRowInSection(row("3"), row("missing"), a);
    table_->insertRowBeforeRowInSection(row("2"), row("3"), a);
    EXPECT_EQ(rows("a"), "1 2 3");
    log_.clear();
    table_->addRowInSection(row("1"), section("elsewhere"));
    EXPECT_TRUE(log_.lines().empty());
    EXPECT_EQ(rows("elsewhere"), "(none)");
    table_->insertRowBeforeRowInSection(row("2"), nullptr, a);
    EXPECT_EQ(rows("a"), "1 2 3");
    EXPECT_TRUE(log_.contains("Attempt to insert item already present in store:"));
    EXPECT_TRUE(table_->hasContent());
}

// Moves: before another section it lands just before it; before itself nothing changes; before
// none it goes last; rows are never moved.
TEST_F(HTNCTableViewControllerTest, SectionMovesAndRowMovesRefused)
{
    for (const char* name : {"a", "b", "c", "d"})
        table_->insertSectionBeforeSection(section(name), nullptr);
    table_->moveSectionBeforeSection(section("d"), section("b"));
    EXPECT_EQ(order(), "a d b c");
    table_->moveSectionBeforeSection(section("a"), section("c"));
    EXPECT_EQ(order(), "d b a c");
    table_->moveSectionBeforeSection(section("b"), section("b"));
    EXPECT_EQ(order(), "d b a c");
    table_->moveSectionBeforeSection(section("d"), nullptr);
    EXPECT_EQ(order(), "b a c d");
    log_.clear();
    table_->moveSectionBeforeSection(section("missing"), nullptr);
    EXPECT_TRUE(log_.contains("Attempt to move item not present in store:"));
    table_->addRowInSection(row("1"), section("a"));
    table_->addRowInSection(row("2"), section("a"));
    table_->moveRowBeforeRowInSection(row("2"), row("1"), section("a"));
    EXPECT_TRUE(log_.contains("moveRowBeforeRowInSection: moving rows is not supported"));
    EXPECT_EQ(rows("a"), "1 2");
}

// Replacements keep the place and the rows (under the new identifier when it differs); the
// replaced item must be stored; a new item that is another stored one is refused.
TEST_F(HTNCTableViewControllerTest, ReplacementKeepsPlaceAndRefusesDuplicates)
{
    table_->insertSectionBeforeSection(section("a"), nullptr);
    table_->insertSectionBeforeSection(section("b"), nullptr);
    table_->addRowInSection(row("1"), section("a"));
    table_->addRowInSection(row("2"), section("a"));
    table_->replaceWithSectionSection(section("z"), section("a"));
    EXPECT_EQ(order(), "z b");
    EXPECT_EQ(rows("z"), "1 2");
    EXPECT_EQ(rows("a"), "(none)");
    auto fresh = row("1");
    table_->replaceWithRowRowInSection(fresh, row("1"), section("z"));
    EXPECT_EQ(table_->rowsInSectionWithIdentifier("z")->front(), fresh) << "an equal row replaces the held one";
    log_.clear();
    table_->replaceWithSectionSection(section("b"), section("z"));
    table_->replaceWithRowRowInSection(row("2"), row("1"), section("z"));
    EXPECT_EQ(log_.countContaining("Attempt to insert item already present in store:"), 2u);
    EXPECT_EQ(order(), "z b");
    EXPECT_EQ(rows("z"), "1 2");
    table_->replaceWithRowRowInSection(row("9"), row("missing"), section("z"));
    EXPECT_TRUE(log_.contains("Attempt to replace item not present in store:"));
}

// Removals: a row of the section; a section with its rows (one line about them); what is not
// stored is refused.
TEST_F(HTNCTableViewControllerTest, RemovalsAndWhatTheyLog)
{
    table_->insertSectionBeforeSection(section("a"), nullptr);
    table_->addRowInSection(row("1"), section("a"));
    table_->addRowInSection(row("2"), section("a"));
    table_->removeRowInSection(row("1"), section("a"));
    EXPECT_EQ(rows("a"), "2");
    log_.clear();
    table_->removeRowInSection(row("1"), section("a"));
    EXPECT_TRUE(log_.contains("Attempt to remove item not present in store:"));
    table_->removeSection(section("a"));
    EXPECT_TRUE(log_.contains("There are remaining bulletins for the section being removed:"));
    EXPECT_EQ(order(), "");
    EXPECT_FALSE(table_->hasContent());
}

// A section whose identifier kept a row list after a reorder dropped it starts empty again.
TEST_F(HTNCTableViewControllerTest, ReinsertedSectionDropsLeftoverRows)
{
    table_->insertSectionBeforeSection(section("a"), nullptr);
    table_->insertSectionBeforeSection(section("b"), nullptr);
    table_->addRowInSection(row("1"), section("a"));
    table_->reorderSections({section("b")});
    EXPECT_EQ(order(), "b");
    EXPECT_EQ(rows("a"), "1");
    log_.clear();
    table_->insertSectionBeforeSection(section("a"), nullptr);
    EXPECT_TRUE(log_.contains("There are already bulletins associated with this section:"));
    EXPECT_EQ(rows("a"), "");
}

// Section locations of one, two and three rows, and heights: negative ones are 0, the rest are
// rounded to the screen's pixels; headers are asked with location 0.
TEST_F(HTNCTableViewControllerTest, SectionLocationsAndHeights)
{
    boot();
    const struct {
        int rows;
        std::vector<int> locations;
    } cases[] = {{1, {5}}, {2, {1, 4}}, {3, {1, 2, 4}}};
    auto view = table_->tableView();
    for (const auto& test : cases) {
        table_->invalidateData();
        auto s = section("s");
        table_->insertSectionBeforeSection(s, nullptr);
        std::vector<std::shared_ptr<HTTableTestRow>> held;
        for (int index = 0; index < test.rows; ++index) {
            held.push_back(row(std::to_string(index)));
            table_->addRowInSection(held.back(), s);
        }
        for (int index = 0; index < test.rows; ++index) {
            held[index]->locations.clear();
            table_->tableViewHeightForRowAtIndexPath(*view, *PWIndexPathForRowInSection(index, 0));
            EXPECT_EQ(held[index]->locations, std::vector<int>{test.locations[index]}) << test.rows << " rows, row " << index;
        }
        table_->tableViewHeightForHeaderInSection(*view, 0);
        EXPECT_EQ(s->locations, std::vector<int>{0});
    }
    table_->invalidateData();
    table_->insertSectionBeforeSection(section("s"), nullptr);
    table_->addRowInSection(row("negative", -12), section("s"));
    table_->addRowInSection(row("fraction", 40.3), section("s"));
    auto viewless = row("viewless", 40);
    viewless->hasView_ = false;
    table_->addRowInSection(viewless, section("s"));
    EXPECT_EQ(table_->tableViewHeightForRowAtIndexPath(*view, *PWIndexPathForRowInSection(0, 0)), 0);
    EXPECT_DOUBLE_EQ(table_->tableViewHeightForRowAtIndexPath(*view, *PWIndexPathForRowInSection(1, 0)), 40.5) << "two pixels a point";
    EXPECT_EQ(table_->tableViewHeightForRowAtIndexPath(*view, *PWIndexPathForRowInSection(2, 0)), 0) << "no view, no height";
    EXPECT_NE(table_->tableViewCellForRowAtIndexPath(*view, *PWIndexPathForRowInSection(9, 0)), nullptr) << "never no cell";
}

// Off screen (view not loaded, or loaded but in no window) every change only edits the store and
// the delegate is asked nothing; one reload waits for the layout.
TEST_F(HTNCTableViewControllerTest, OffScreenChangesWaitForOneReload)
{
    auto a = section("a");
    table_->insertSectionBeforeSection(a, nullptr);
    table_->addRowInSection(row("1"), a);
    EXPECT_FALSE(table_->isViewLoaded());
    auto view = table_->tableView();
    view->setFrame(FNRect::make(0, 0, 320, 480));
    table_->addRowInSection(row("2"), a);
    EXPECT_TRUE(table_->tableViewNeedsReload());
    EXPECT_EQ(shown(), "") << "not reloaded yet";
    runUntilIdle();
    EXPECT_FALSE(table_->tableViewNeedsReload());
    EXPECT_EQ(shown(), "2");
    EXPECT_TRUE(delegate_->asked.empty());
}

// On screen each change is one incremental batch with the delegate's animation, asked with the
// rows and sections the operation names; the cells of rows that stay are kept.
TEST_F(HTNCTableViewControllerTest, OnScreenChangesAnimateInPlace)
{
    putOnScreen();
    auto a = section("a"), b = section("b");
    table_->insertSectionBeforeSection(a, nullptr);
    table_->insertSectionBeforeSection(b, a);
    table_->addRowInSection(row("1"), a);
    table_->addRowInSection(row("2"), a);
    EXPECT_FALSE(table_->tableViewNeedsReload());
    EXPECT_EQ(shown(), "0 2");
    auto kept = table_->viewForRowInSection(row("1"), a);
    ASSERT_NE(kept, nullptr);
    table_->insertRowBeforeRowInSection(row("0"), row("1"), a);
    EXPECT_EQ(shown(), "0 3");
    EXPECT_EQ(table_->viewForRowInSection(row("1"), a), kept) << "an insertion keeps the other cells";
    table_->replaceWithRowRowInSection(row("0"), row("0"), a);
    table_->removeRowInSection(row("2"), a);
    table_->removeSection(b);
    table_->replaceWithSectionSection(section("a"), a);
    EXPECT_EQ(shown(), "2");
    EXPECT_EQ(table_->tableView()->_inconsistentBatchCount(), 0u);
    EXPECT_EQ(delegate_->asked, (std::vector<std::string>{"insert - -", "insert - a", "insert 1 a", "insert 2 a", "insert 0 a",
                                                          "replace 0 -", "remove 2 a", "remove - b", "replace - a"}));
}

// Inside performOperationsWithoutAnimation nothing animates and nothing is asked; nesting puts
// the outer setting back; an animated change after that reloads the whole table first.
TEST_F(HTNCTableViewControllerTest, WithoutAnimationThenAnimatedReloadsFirst)
{
    putOnScreen();
    auto a = section("a");
    table_->performOperationsWithoutAnimation([&] {
        table_->insertSectionBeforeSection(a, nullptr);
        table_->performOperationsWithoutAnimation([&] { table_->addRowInSection(row("1"), a); });
        EXPECT_FALSE(table_->animationsEnabled());
        table_->addRowInSection(row("2"), a);
    });
    EXPECT_TRUE(table_->animationsEnabled());
    EXPECT_TRUE(delegate_->asked.empty());
    EXPECT_TRUE(table_->tableViewNeedsReload());
    EXPECT_EQ(shown(), "");
    table_->addRowInSection(row("3"), a);
    EXPECT_FALSE(table_->tableViewNeedsReload());
    EXPECT_EQ(shown(), "3");
    EXPECT_EQ(table_->tableView()->_inconsistentBatchCount(), 0u);
    table_->performOperationsWithoutAnimation(nullptr);
    EXPECT_TRUE(table_->animationsEnabled());
}

// Animations 0 (fade) and 100 (automatic) fade a new row in over time; 5 (none) shows it at once.
TEST_F(HTNCTableViewControllerTest, RowAnimationsFadeOrNot)
{
    putOnScreen();
    auto a = section("a");
    table_->insertSectionBeforeSection(a, nullptr);
    for (const int animation : {PWTableViewRowAnimationFade, PWTableViewRowAnimationAutomatic, PWTableViewRowAnimationNone}) {
        SCOPED_TRACE(animation);
        delegate_->animation = animation;
        auto added = row("row" + std::to_string(animation));
        table_->insertRowBeforeRowInSection(added, nullptr, a);
        auto cell = table_->viewForRowInSection(added, a);
        ASSERT_NE(cell, nullptr);
        if (animation == PWTableViewRowAnimationNone) {
            EXPECT_DOUBLE_EQ(cell->presentationAlpha(), 1);
        } else {
            EXPECT_DOUBLE_EQ(cell->presentationAlpha(), 0);
            advance(0.15);
            EXPECT_GT(cell->presentationAlpha(), 0);
            EXPECT_LT(cell->presentationAlpha(), 1);
        }
        advance(0.5);
        runUntilIdle();
        EXPECT_DOUBLE_EQ(cell->presentationAlpha(), 1);
        EXPECT_DOUBLE_EQ(cell->alpha(), 1);
    }
}

// Each info's view kind is registered with the table under its reuse identifier as the store
// takes it: at once while the table is loaded, else kept until it loads. A section's kind is a
// header-footer view's, a row's a cell's; a row without a kind registers nothing.
TEST_F(HTNCTableViewControllerTest, ViewKindsRegisterAsTheStoreTakesThem)
{
    auto a = section("a");
    auto early = row("early");
    auto bare = row("bare");
    bare->hasView_ = false;
    table_->insertSectionBeforeSection(a, nullptr);
    table_->addRowInSection(early, a);
    EXPECT_FALSE(table_->isViewLoaded()) << "kept for the load";
    putOnScreen();
    const auto view = table_->tableView();
    const std::string rowKind = early->reusableViewIdentifier();
    const std::string sectionKind = a->reusableViewIdentifier();
    ASSERT_TRUE(view->dequeueReusableCellWithIdentifier(rowKind));
    ASSERT_TRUE(view->dequeueReusableHeaderFooterViewWithIdentifier(sectionKind));
    EXPECT_FALSE(view->dequeueReusableCellWithIdentifier(sectionKind)) << "a section's kind is a header's only";
    EXPECT_TRUE(table_->viewForRowInSection(early, a)) << "the cell shows";

    auto b = section("b");
    b->reuse = "LaterSection";
    table_->insertSectionBeforeSection(b, nullptr);
    table_->addRowInSection(bare, b);
    EXPECT_TRUE(view->dequeueReusableHeaderFooterViewWithIdentifier("LaterSection")) << "registered at once once loaded";
    const auto stand = std::dynamic_pointer_cast<PWTableViewCell>(table_->viewForRowInSection(bare, b));
    ASSERT_TRUE(stand) << "the table is never left without a cell";
    EXPECT_FALSE(stand->reuseIdentifier()) << "a plain one, not of the row's kind";
    EXPECT_EQ(bare->populated, 0);
}

// Invalidating the layout asks every info to forget its heights and re-measures them with an
// empty batch on screen (completion true), or marks the table off screen (completion false). The
// text-size notifications do the same; the contrast one marks the table for reload.
TEST_F(HTNCTableViewControllerTest, LayoutInvalidationAndTextSize)
{
    auto a = std::make_shared<HTTableTestSection>("a");
    auto one = row("1");
    table_->insertSectionBeforeSection(a, nullptr);
    table_->addRowInSection(one, a);
    std::vector<bool> finished;
    table_->invalidateSectionAndRowViewHeights([&](bool flag) { finished.push_back(flag); });
    EXPECT_EQ(finished, std::vector<bool>{false});
    putOnScreen();
    one->locations.clear();
    table_->invalidateSectionAndRowViewHeights([&](bool flag) { finished.push_back(flag); });
    EXPECT_EQ(one->locations, std::vector<int>{5}) << "heights asked again";
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(finished, (std::vector<bool>{false, true}));
    for (const char* name : {PWContentSizeCategoryDidChangeNotification, PWAccessibilityLargeTextChangedNotification}) {
        const int before = one->invalidated;
        FNNotificationCenter::defaultCenter()->postNotificationName(name);
        EXPECT_EQ(one->invalidated, before + 1) << name;
        EXPECT_EQ(a->invalidated, before + 1) << name;
    }
    FNNotificationCenter::defaultCenter()->postNotificationName(PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification);
    EXPECT_TRUE(table_->tableViewNeedsReload());
}

// Bulk changes: a reorder to the same order reloads nothing; a populator gives every section its
// rows; a row reload touches only a stored section.
TEST_F(HTNCTableViewControllerTest, BulkChanges)
{
    putOnScreen();
    table_->reloadSectionsWithRowPopulator({section("a"), section("b")}, [](const std::shared_ptr<HTSectionInfo>& held) {
        return held->identifier() == "a" ? std::vector<std::shared_ptr<HTRowInfo>>{row("1"), row("2")} : std::vector<std::shared_ptr<HTRowInfo>>{};
    });
    EXPECT_EQ(shown(), "2 0");
    auto cell = table_->viewForRowInSection(row("1"), section("a"));
    table_->reorderSections({section("a"), section("b")});
    EXPECT_EQ(table_->viewForRowInSection(row("1"), section("a")), cell) << "same order, no reload";
    table_->reorderSections({section("b"), section("a")});
    EXPECT_EQ(shown(), "0 2");
    table_->reloadRowsInSection({row("3")}, section("b"));
    table_->reloadRowsInSection({row("4")}, section("missing"));
    EXPECT_EQ(shown(), "1 2");
    EXPECT_EQ(rows("missing"), "(none)");
    table_->reloadSectionsWithRowPopulator({section("c")}, nullptr);
    EXPECT_EQ(rows("c"), "(none)");
    EXPECT_FALSE(table_->hasContent());
}

// Operations and operands are equal by what they act on, whatever the label; a compound with no
// reference is not a section operand.
TEST(HTInfoOperationTest, EqualityAndDescriptions)
{
    auto a = std::make_shared<HTTableTestSection>("a");
    auto sameA = std::make_shared<HTTableTestSection>("a");
    auto r = std::make_shared<HTTableTestRow>("r");
    auto operand = HTInfoOperand::operandWithSectionRow(a, nullptr);
    EXPECT_TRUE(operand->isSectionOperand());
    EXPECT_FALSE(HTInfoOperand::operandWithSectionRow(a, r)->isSectionOperand());
    EXPECT_TRUE(operand->isEqual(HTInfoOperand::operandWithSectionRow(sameA, nullptr).get()));
    EXPECT_EQ(operand->hash(), HTInfoOperand::operandWithSectionRow(sameA, nullptr)->hash());
    EXPECT_FALSE(operand->isEqual(HTInfoOperand::operandWithSectionRow(a, r).get()));
    auto compound = HTCompoundInfoOperand::compoundOperandWithOperandReferenceOperand(operand, nullptr);
    EXPECT_FALSE(compound->isSectionOperand());
    EXPECT_TRUE(HTCompoundInfoOperand::compoundOperandWithOperandReferenceOperand(operand, operand)->isSectionOperand());
    auto insert = HTInfoOperation::operationWithOperandLabel(compound, "Insert Section");
    EXPECT_TRUE(insert->isEqual(HTInfoOperation::operationWithOperandLabel(compound, "Other").get()));
    EXPECT_TRUE(HTInfoOperation::operationWithOperandLabel(nullptr, "x")->isEqual(HTInfoOperation::operationWithOperandLabel(nullptr, "y").get()));
    EXPECT_NE(insert->description().find("(Insert Section) operand: <HTCompoundInfoOperand: "), std::string::npos);
    EXPECT_NE(compound->description().find("referenceOperand: (null)>"), std::string::npos);
    EXPECT_NE(operand->description().find("; row: (null)>"), std::string::npos);
}

// A finger dragging the table posts once it starts; the end of the glide posts again.
TEST_F(HTNCTableViewControllerTest, ScrollNotifications)
{
    putOnScreen();
    auto a = section("a");
    table_->insertSectionBeforeSection(a, nullptr);
    for (int index = 0; index < 30; ++index)
        table_->addRowInSection(row(std::to_string(index)), a);
    std::vector<std::string> heard;
    auto center = FNNotificationCenter::defaultCenter();
    auto willScroll = center->addObserverForName("HTNCTableViewWillScroll", nullptr, nullptr, [&](const auto&) { heard.push_back("will"); });
    auto didFinish =
        center->addObserverForName("HTNCTableViewDidFinishScrolling", nullptr, nullptr, [&](const auto&) { heard.push_back("finish"); });
    PWTouchInjector finger;
    const int touch = finger.touchDownAtPoint({160, 400});
    for (double y = 380; y >= 200; y -= 20) {
        advance(0.01);
        finger.moveTouchToPoint(touch, {160, y});
    }
    finger.liftTouch(touch);
    runUntilIdle();
    EXPECT_EQ(heard, std::vector<std::string>{"will"});
    EXPECT_GT(table_->tableView()->contentOffset().y, 0);
    advance(3);
    runUntilIdle();
    EXPECT_EQ(heard, (std::vector<std::string>{"will", "finish"}));
}
