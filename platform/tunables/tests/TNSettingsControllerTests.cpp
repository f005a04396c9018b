/*
 * Drives the controller as a person would, over a small settings tree with one child, and checks
 * both the rows shown and the values stored. The two settings classes supply keys, defaults and
 * modules; the fixture joins them into a controller for each test. Most expectations follow from
 * two keys, animationType and enabled, whose values decide which rows and sections are visible.
 * The last test evaluates predicates directly, without a controller.
 */
#include "foundation/FNAssert.h"
#include "foundation/FNClassRegistry.h"
#include "toolkit/PWBarButtonItem.h"
#include "toolkit/_PWSettings.h"
#include "tunables/TNSButtonRow.h"
#include "tunables/TNSChoiceRow.h"
#include "tunables/TNSDrillDownRow.h"
#include "tunables/TNSEditFloatRow.h"
#include "tunables/TNSEditStringRow.h"
#include "tunables/TNSModule.h"
#include "tunables/TNSPredicate.h"
#include "tunables/TNSRestoreDefaultSettingsRowAction.h"
#include "tunables/TNSRowAction.h"
#include "tunables/TNSRowTableViewCell.h"
#include "tunables/TNSSection.h"
#include "tunables/TNSSliderRow.h"
#include "tunables/TNSSwitchRow.h"
#include "tunables/TNSettingsController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The child object of the tree. Its module is used twice by the parent, embedded in the first
// screen and opened by a drill-down, so its row titles can appear in either place.
class TestChildSettings : public _PWSettings {
public:
    TestChildSettings() { declareKey("level", _PWSettingsKeyType::Double); }
    void setDefaultValues() override { setDoubleForKey(0.5, "level"); }
    double level() const { return doubleForKey("level"); }

    static std::shared_ptr<TNSModule> settingsControllerModule()
    {
        auto level = TNSSliderRow::rowWithTitleValueKeyPath("Level", "level")->minValueMaxValue(0, 1);
        // With no key path given, the action works on the object its screen is over. On the
        // child's screen that resets level to 0.5 and leaves the parent's duration alone.
        auto restore = TNSButtonRow::rowWithTitleAction("Restore Defaults",
                                                        TNSRestoreDefaultSettingsRowAction::actionWithSettingsKeyPath({}));
        return TNSModule::moduleWithTitleContents("Child", {TNSModule::section(TNSSection::sectionWithRowsTitle({level})),
                                                            TNSModule::section(TNSSection::sectionWithRowsTitle({restore}))});
    }
};

// An animation-like record, with rows of every kind over it.
class TestSettings : public _PWSettings {
public:
    TestSettings()
    {
        declareKey("animationType", _PWSettingsKeyType::Integer);
        declareKey("duration", _PWSettingsKeyType::Double);
        declareKey("mass", _PWSettingsKeyType::Float);
        declareKey("enabled", _PWSettingsKeyType::Bool);
        declareKey("anchor", _PWSettingsKeyType::Point);
        declareChild<TestChildSettings>("child");
    }
    // Only duration and mass are set here. The tests also count on animationType reading 0 and
    // enabled reading false at the start, since those values pick the rows of the first screen.
    void setDefaultValues() override
    {
        setDoubleForKey(0.3, "duration");
        setFloatForKey(1.0f, "mass");
    }
    std::int64_t animationType() const { return integerForKey("animationType"); }
    double duration() const { return doubleForKey("duration"); }
    float mass() const { return floatForKey("mass"); }
    FNPoint anchor() const { return pointForKey("anchor"); }
    std::shared_ptr<TestChildSettings> child() const { return childForKey<TestChildSettings>("child"); }

    static std::shared_ptr<TNSModule> settingsControllerModule()
    {
        auto type = TNSChoiceRow::rowWithTitleValueKeyPath("Animation", "animationType")
                        ->possibleValuesTitles({0, 1}, {"Basic", "Spring"});
        auto duration = TNSEditFloatRow::rowWithTitleValueKeyPath("Duration", "duration")->minValueMaxValue(0, 10);
        // This condition and the one on mass exclude each other: type 0 shows Duration, type 1
        // shows Mass. One is built from a format, with %K standing for the key path, and the other
        // from plain text, so both ways of making a predicate are exercised.
        duration->setCondition(TNSPredicate::predicateWithFormat("%K == %d", "animationType", 0));
        auto mass = TNSEditFloatRow::rowWithTitleValueKeyPath("Mass", "mass")->minValueMaxValue(0, 100)->precision(1);
        mass->setCondition(TNSPredicate::predicateWithText("animationType == 1"));
        auto anchor = TNSEditStringRow::rowWithTitleValueKeyPath("Anchor", "anchor");
        // The formatter and the validator are a pair: the text shown for a point must be text that
        // the validator can read back.
        anchor->setValueFormatter([](const FNValue& value, const std::shared_ptr<_PWSettings>&) { return FNStringFromPoint(_PWSettings::pointFromValue(value)); });
        anchor->setValueValidator([](const FNValue& value, const std::shared_ptr<_PWSettings>&) {
            double x = 0, y = 0;
            // Both numbers must be read for the text to count. "{0.25, -1}" yields 2 and becomes a
            // point, while "somewhere" fails at the brace and the empty value returned refuses the
            // edit.
            if (std::sscanf(value.stringValue().c_str(), "{%lf, %lf}", &x, &y) != 2)
                return FNValue();
            return _PWSettings::valueWithPoint({x, y});
        });
        auto enabled = TNSSwitchRow::rowWithTitleValueKeyPath("Enabled", "enabled");
        // The row gets the function, not a finished module; the controller asks for the module
        // when the row is selected.
        auto child = TNSDrillDownRow::rowWithTitleChildSettingsKeyPathModule("Child", "child",
                                                                            &TestChildSettings::settingsControllerModule)
                         ->imageNamed("_internal_child");
        auto pressed = TNSButtonRow::rowWithTitleAction(
            "Answer", TNSRowAction::actionWithHandler([](TNSRow&, const std::shared_ptr<_PWSettings>& settings) {
                // The answer is the value of enabled, so a test can make the same button answer
                // false and then true by changing one setting.
                return settings->valueForKey("enabled").boolValue();
            }));
        auto nested = TNSModule::moduleWithTitleContents(
            "More", {TNSModule::section(TNSSection::sectionWithRowsTitle({TNSSwitchRow::rowWithTitleValueKeyPath("Enabled again", "enabled")}))});
        // The section needs both conditions, so type 1 alone does not show it. Its row reaches
        // through the parent with the path child.level and edits the same value as the child's own
        // Level row.
        auto springOnly = TNSSection::sectionWithRowsTitleCondition(
            {TNSSliderRow::rowWithTitleValueKeyPath("Child level", "child.level")}, "Spring", TNSPredicate::predicateWithText("animationType == 1 AND enabled == YES"));
        // The order here is the order of the visible rows. The embedded child comes last and shows
        // only while enabled is NO, so it is never visible together with the Spring section, which
        // needs YES.
        return TNSModule::moduleWithTitleContents(
            "Test", {TNSModule::section(TNSSection::sectionWithRowsTitle({type, duration, mass, anchor}, "Animation")),
                     TNSModule::section(TNSSection::sectionWithRowsTitle({enabled, child, pressed})),
                     TNSModule::section(springOnly), TNSModule::nestedModule(nested),
                     TNSModule::submoduleWithModuleChildSettingsKeyPathCondition(
                         TestChildSettings::settingsControllerModule(), "child",
                         TNSPredicate::predicateWithText("enabled == NO"))});
    }
};

// GoogleTest builds a new fixture for each test, so changes to the settings do not carry over from
// one test to the next.
class TNSettingsControllerTest : public testing::Test {
protected:
    std::vector<std::string> titles() const
    {
        std::vector<std::string> titles;
        for (const auto& row : controller_.visibleRows())
            titles.push_back(row->title());
        return titles;
    }

    // Must stay declared before controller_, whose initializer uses it; members are initialized in
    // order of declaration.
    std::shared_ptr<TestSettings> settings_ = _PWSettings::withDefaultValues<TestSettings>();
    TNSettingsController controller_{settings_, TestSettings::settingsControllerModule()};
};

// The first screen shows the rows whose conditions hold, the embedded child's rows in place; a
// choice changes which rows show.
TEST_F(TNSettingsControllerTest, ConditionsDecideTheVisibleRows)
{
    EXPECT_EQ(controller_.title(), "Test");
    // With type 0 and enabled NO, Mass and Child level are hidden, while the embedded child adds
    // the last two titles.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Animation", "Duration", "Anchor", "Enabled", "Child", "Answer", "More",
                                                  "Level", "Restore Defaults"}));
    auto type = controller_.visibleRowWithTitle<TNSChoiceRow>("Animation");
    ASSERT_TRUE(type);
    EXPECT_EQ(type->displayedValue(), "Basic");
    EXPECT_TRUE(type->selectChoiceAtIndex(1));
    controller_.visibleRowWithTitle<TNSSwitchRow>("Enabled")->setOn(true);
    EXPECT_EQ(settings_->animationType(), 1);
    EXPECT_EQ(type->displayedValue(), "Spring");
    // Type 1 has swapped Duration for Mass. Enabled YES completes the Spring condition, which
    // brings in Child level before More, and removes the two embedded rows: nine titles become
    // eight.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Animation", "Mass", "Anchor", "Enabled", "Child", "Answer", "Child level",
                                                  "More"}));
    // The possible values are 0 and 1, so 7 is refused as a value, and 2 is one past the last
    // index.
    EXPECT_FALSE(type->setValue(7));
    EXPECT_FALSE(type->selectChoiceAtIndex(2));
}

// Typed numbers are limited to the range and rounded to the precision; text that is no number
// is refused.
TEST_F(TNSettingsControllerTest, EditFloatRowsTakeTextAsAPersonTypesIt)
{
    // Mass is visible only for type 1, so this has to come before the lookup, which would
    // otherwise give null.
    settings_->setValueForKey(1, "animationType");
    auto mass = controller_.visibleRowWithTitle<TNSEditFloatRow>("Mass");
    ASSERT_TRUE(mass);
    // The cases share one settings object and depend on their order. 3.34 is rounded to 3.3, 250
    // is cut to 100 and " -2" is raised to 0; the refused texts after it expect that 0 to be still
    // there. "4x" shows that a leading number is not enough.
    const struct {
        const char* text;
        bool accepted;
        float stored;
    } cases[] = {{"3.34", true, 3.3f}, {"250", true, 100.0f}, {" -2", true, 0.0f}, {"heavy", false, 0.0f},
                 {"4x", false, 0.0f}, {"nan", false, 0.0f}, {"", false, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(mass->enterText(c.text), c.accepted) << c.text;
        EXPECT_FLOAT_EQ(settings_->mass(), c.stored) << c.text;
    }
    EXPECT_EQ(mass->displayedValue(), "0.0");
}

// Sliders keep within their range, edit-string rows go through their validator, which may refuse.
TEST_F(TNSettingsControllerTest, SlidersAndTextRows)
{
    // Enabled is NO by default, so this is the embedded child's row on the first screen, and its
    // edits land in the child object.
    auto level = controller_.visibleRowWithTitle<TNSSliderRow>("Level");
    ASSERT_TRUE(level);
    // A number out of range is accepted and limited, 1.5 becoming 1.0, whereas a text that is no
    // number is refused.
    EXPECT_TRUE(level->setValue(1.5));
    EXPECT_DOUBLE_EQ(settings_->child()->level(), 1.0);
    EXPECT_FALSE(level->setValue("high"));
    auto anchor = controller_.visibleRowWithTitle<TNSEditStringRow>("Anchor");
    EXPECT_TRUE(anchor->enterText("{0.25, -1}"));
    EXPECT_EQ(settings_->anchor(), (FNPoint{0.25, -1}));
    EXPECT_EQ(anchor->displayedValue(), "{0.25, -1}");
    EXPECT_FALSE(anchor->enterText("somewhere"));
    // The refused text must leave the earlier point untouched.
    EXPECT_EQ(settings_->anchor(), (FNPoint{0.25, -1}));
}

// A drill-down opens the child's screen, whose restore button restores the child only; a nested
// module opens on the same object; buttons answer what their action answers.
TEST_F(TNSettingsControllerTest, OpensScreensAndRunsButtons)
{
    // Both values differ from their defaults, 0.3 and 0.5, so the restore below can be seen to
    // reach one and not the other.
    settings_->setValueForKey(2.0, "duration");
    settings_->child()->setValueForKey(0.9, "level");
    // The button does run; false is its action's answer, because enabled is still NO.
    EXPECT_FALSE(controller_.selectRow(controller_.visibleRowWithTitle("Answer")));
    auto child = controller_.visibleRowWithTitle<TNSDrillDownRow>("Child");
    EXPECT_EQ(child->imageName(), "_internal_child");
    // Asserted, not just expected, since the lines below look for rows that belong to the child's
    // screen.
    ASSERT_TRUE(controller_.selectRow(child));
    EXPECT_EQ(controller_.title(), "Child");
    EXPECT_EQ(controller_.settings(), settings_->child());
    EXPECT_TRUE(controller_.selectRow(controller_.visibleRowWithTitle("Restore Defaults")));
    EXPECT_DOUBLE_EQ(settings_->child()->level(), 0.5);
    EXPECT_DOUBLE_EQ(settings_->duration(), 2.0);
    EXPECT_TRUE(controller_.popScreen());
    // One screen was opened, so the first pop returns to the root and the second has nothing to
    // remove.
    EXPECT_FALSE(controller_.popScreen());
    ASSERT_TRUE(controller_.selectRow(controller_.visibleRowWithTitle("More")));
    EXPECT_EQ(controller_.settings(), settings_);
    // This row edits the same key as Enabled on the root screen, which is why Answer gives true
    // after going back.
    controller_.visibleRowWithTitle<TNSSwitchRow>("Enabled again")->setOn(true);
    controller_.popToRootScreen();
    EXPECT_EQ(controller_.screenCount(), 1u);
    EXPECT_TRUE(controller_.selectRow(controller_.visibleRowWithTitle("Answer")));
    // A row of another screen cannot be touched here.
    EXPECT_FALSE(controller_.selectRow(TNSSwitchRow::rowWithTitleValueKeyPath("Enabled", "enabled")));
}

// A row's cell shows its title in the default style; the dismiss button runs its action.
TEST_F(TNSettingsControllerTest, CellsAndDismissButton)
{
    auto cell = controller_.visibleRowWithTitle("Duration")->makeTableViewCell();
    EXPECT_EQ(cell->style(), TNSRowTableViewCell::kDefaultStyle);
    EXPECT_EQ(cell->text(), "Duration");
    int dismissed = 0;
    // The action captures a local by reference, so the button may be pressed only while this test
    // body runs.
    controller_.setDismissButton(PWBarButtonItem::withBarButtonSystemItemAction(PWBarButtonSystemItem::Done, [&] { ++dismissed; }));
    EXPECT_EQ(controller_.dismissButton()->title(), "Done");
    controller_.dismissButton()->press();
    EXPECT_EQ(dismissed, 1);
    // Holds because the controller's source file registers the class by name when it is linked in.
    EXPECT_TRUE(FNClassRegistry::hasClass("TNSettingsController"));
}

// Conditions compare key paths with numbers, Booleans, strings and nil, joined by AND and OR.
TEST(TNSPredicate, EvaluatesConditions)
{
    // The cases are judged against animationType 0, duration 0.3, mass 1 and child level 0.5, with
    // enabled turned on below.
    auto settings = _PWSettings::withDefaultValues<TestSettings>();
    settings->setValueForKey(true, "enabled");
    // Besides plain comparisons, the cases cover a single = for equality, && and || for AND and
    // OR, a hexadecimal number and NIL in capitals. Comparing a number with a string gives false
    // for == and for <, without an exception.
    const struct {
        std::string text;
        bool holds;
    } cases[] = {
        {"animationType == 0", true},       {"animationType != 0", false},       {"duration > 0.25", true},
        {"duration <= 0.25", false},        {"mass >= 1", true},                {"mass < 1.0", false},
        {"enabled == YES", true},           {"enabled == NO", false},           {"child.level == 0.5", true},
        {"animationType = 1 OR enabled == YES", true}, {"animationType == 1 AND enabled == YES", false},
        {"animationType == 0 && mass == 1 || duration == 9", true}, {"duration == 'x'", false},
        {"animationType == 0x0", true},     {"duration != NIL", true},          {"duration < 'x'", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TNSPredicate::predicateWithText(c.text)->evaluateWithObject(*settings), c.holds) << c.text;
    // The number is written into the text in decimal: 0x60000 is 6 * 65536 = 393216.
    EXPECT_EQ(TNSPredicate::predicateWithFormat("%K == %d", "curve", 0x60000)->text(), "curve == 393216");
    // Malformed text throws while the predicate is being made, before any object is evaluated. The
    // cases are no text, a missing left side, a missing operator, a missing right side, an unknown
    // joining word and an unclosed quote.
    for (const char* bad : {"", "== 1", "animationType 1", "animationType == ", "a == 1 XOR b == 2", "a == 'open"})
        EXPECT_THROW(TNSPredicate::predicateWithText(bad), FNInternalInconsistencyException) << bad;
}

} // namespace
