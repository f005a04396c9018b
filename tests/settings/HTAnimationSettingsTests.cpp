/*
 * Checks animation settings objects and the tuning screens laid over them. The plain tests start
 * from an object with default values, change it through its setters and compare what
 * GWAnimationSettings() builds from it. The screen tests wrap such an object in a
 * TNSettingsController, find a row by its title, act on it as a person would, and then read the
 * object back. Work that a screen edit puts off runs when the test drains the run loop, so a check
 * made before the drain and one made after it can rightly differ.
 */
#include "compositing/LYMediaTimingFunction.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "groundwork/GWSpringAnimationSettings.h"
#include "settings/HTAnimationFactorySettings.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTBounceSettings.h"
#include "settings/HTFadeAnimationSettings.h"
#include "tunables/TNSChoiceRow.h"
#include "tunables/TNSEditFloatRow.h"
#include "tunables/TNSEditStringRow.h"
#include "tunables/TNSRowTableViewCell.h"
#include "tunables/TNSSliderRow.h"
#include "tunables/TNSSwitchRow.h"
#include "tunables/TNSettingsController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

template <typename T> std::shared_ptr<T> fresh()
{
    return _PWSettings::withDefaultValues<T>();
}

// Flattens the visible rows into one list, so a title that occurs in two sections appears twice.
// The result is a copy: after an edit that shows or hides rows it has to be asked for again.
std::vector<std::string> visibleTitles(const TNSettingsController& controller)
{
    std::vector<std::string> titles;
    for (const auto& row : controller.visibleRows())
        titles.push_back(row->title());
    return titles;
}

// Records the keys it is told of.
class KeyRecorder : public _PWSettingsKeyObserver {
public:
    // Keys are appended as they arrive and repeats are kept, so comparing the whole vector checks
    // order and count as well as names.
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string& key) override
    {
        keys.push_back(key);
    }
    std::vector<std::string> keys;
};

// A fresh animation is basic, 0.3 s, no delay, eased in and out; a spring ignores the duration.
TEST(HTAnimationSettings, BuildsBasicAndSpringSettings)
{
    auto animation = fresh<HTAnimationSettings>();
    auto basic = animation->GWAnimationSettings();
    EXPECT_FALSE(basic->isSpringAnimation());
    EXPECT_DOUBLE_EQ(basic->duration(), 0.3);
    EXPECT_EQ(basic->delay(), 0);
    // The comparison goes through isEqual, by content, since two timing functions with the same
    // curve need not be the same object.
    EXPECT_TRUE(basic->timingFunction()->isEqual(
        LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseInEaseOut).get()));

    auto spring = fresh<HTAnimationSettings>();
    spring->setAnimationType(HTAnimationSettings::kSpringAnimation);
    // The 9 seconds must not come through: the last check of this test expects the settling time
    // worked out from mass 2, stiffness 700, damping 600 and epsilon 0.04 instead.
    spring->setDuration(9);
    spring->setMass(2);
    spring->setStiffness(700);
    spring->setDamping(600);
    spring->setEpsilon(0.04f);
    spring->setDelay(0.1);
    // The cast gives null if a basic settings object was built, and the ASSERT then ends the test
    // before the pointer is used.
    auto built = std::dynamic_pointer_cast<GWSpringAnimationSettings>(spring->GWAnimationSettings());
    ASSERT_TRUE(built);
    EXPECT_EQ(built->mass(), 2);
    EXPECT_EQ(built->stiffness(), 700);
    EXPECT_EQ(built->damping(), 600);
    EXPECT_FLOAT_EQ(built->epsilon(), 0.04f);
    EXPECT_DOUBLE_EQ(built->delay(), 0.1);
    EXPECT_DOUBLE_EQ(built->duration(), GWSpringAnimationSettings::settlingDurationForMassStiffnessDampingEpsilon(2, 700, 600, 0.04f));
}

// Each curve gives its timing function; a value outside the five gives none.
TEST(HTAnimationSettings, CurvesGiveTimingFunctions)
{
    // The custom row's function is built from the same two points that the loop sets on the
    // animation. The last row's value, 1, matches no curve, and its null function marks that no
    // timing function is expected.
    const struct {
        std::uint64_t curve;
        std::shared_ptr<LYMediaTimingFunction> function;
    } cases[] = {
        {kHTAnimationCurveEaseInOut, LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseInEaseOut)},
        {kHTAnimationCurveEaseIn, LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseIn)},
        {kHTAnimationCurveEaseOut, LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseOut)},
        {kHTAnimationCurveLinear, LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionLinear)},
        {kHTAnimationCurveCustom, LYMediaTimingFunction::functionWithControlPoints(0.1878, 0.0023, 0.5399, 0.963)},
        {1, nullptr},
    };
    for (const auto& c : cases) {
        auto animation = fresh<HTAnimationSettings>();
        animation->setCurve(c.curve);
        // The control points are set for the named curves too, which shows that they have no
        // effect unless the curve is the custom one.
        animation->setControlPoint1({0.1878, 0.0023});
        animation->setControlPoint2({0.5399, 0.963});
        auto function = animation->GWAnimationSettings()->timingFunction();
        // An expected null and an expected function need different checks: isEqual can be called
        // only when there is a function, so the first branch tests the pointer before using it.
        if (c.function)
            EXPECT_TRUE(function && function->isEqual(c.function.get())) << c.curve;
        else
            EXPECT_EQ(function, nullptr) << c.curve;
    }
}

// Members are built in the order they are declared, and this order matters: controller_ is made
// from animation_, so animation_ must come before it. The clock scope comes first and is therefore
// in place before both of them and destroyed after them.
class HTAnimationScreenTest : public testing::Test {
protected:
    FNVirtualClockScope clock_;
    std::shared_ptr<HTAnimationSettings> animation_ = fresh<HTAnimationSettings>();
    TNSettingsController controller_{animation_, HTAnimationSettings::settingsControllerModule()};
};

// The built settings stay as they were through plain changes; a screen edit drops them, and a
// spring row's edit also computes the settling time on the next turn of the main queue, which a
// duration edit does not.
TEST_F(HTAnimationScreenTest, ScreenEditsInvalidateAndRecompute)
{
    // Holding this pointer keeps the first built object alive, so a later comparison of pointers
    // can't be misled by a new object at the same address.
    auto first = animation_->GWAnimationSettings();
    animation_->setDuration(1.0);
    // Equal pointers mean the very same object came back, still built with the old duration
    // although the setter has stored 1.0.
    EXPECT_EQ(animation_->GWAnimationSettings(), first);

    EXPECT_TRUE(controller_.visibleRowWithTitle<TNSEditFloatRow>("Duration")->enterText("2"));
    // Draining the run loop gives a queued computation its chance to run. Only then does the zero
    // read below show that the duration edit queued none.
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_DOUBLE_EQ(animation_->GWAnimationSettings()->duration(), 2.0);
    EXPECT_EQ(animation_->calculatedDuration(), 0);

    // The extra parentheses keep the commas inside the braces from being read as separators
    // between the macro's arguments.
    EXPECT_EQ(visibleTitles(controller_), (std::vector<std::string>{"Animation", "Duration", "Delay", "Curve"}));
    // Choice 1 is the spring. Selecting it takes the Duration row away and brings in the four
    // spring constants and the calculated duration, while Delay and Curve stay.
    controller_.visibleRowWithTitle<TNSChoiceRow>("Animation")->selectChoiceAtIndex(1);
    EXPECT_EQ(visibleTitles(controller_), (std::vector<std::string>{"Animation", "Delay", "Mass", "Stiffness", "Damping",
                                                                    "Epsilon", "Calculated Duration", "Curve"}));
    FNRunLoopTesting::runUntilIdleForTesting();
    // Still zero after the drain: switching to a spring does not by itself compute a settling
    // time, it takes an edit of a spring row.
    EXPECT_EQ(animation_->calculatedDuration(), 0);

    // The recorder is attached only now, so the keys of the earlier duration and type edits are
    // not in its list.
    auto recorder = std::make_shared<KeyRecorder>();
    animation_->addKeyObserver(recorder);
    EXPECT_TRUE(controller_.visibleRowWithTitle<TNSEditFloatRow>("Mass")->enterText("2"));
    // The edit has returned but the computation waits for the next turn of the main queue, so the
    // old zero is still read here.
    EXPECT_EQ(animation_->calculatedDuration(), 0);
    FNRunLoopTesting::runUntilIdleForTesting();
    // Only the mass was edited; 1000, 500 and 0 are the stiffness, damping and epsilon that the
    // fresh animation still has.
    const double settling = GWSpringAnimationSettings::settlingDurationForMassStiffnessDampingEpsilon(2, 1000, 500, 0);
    EXPECT_DOUBLE_EQ(animation_->calculatedDuration(), settling);
    // The edited key is announced first and the computed one after it, once each.
    EXPECT_EQ(recorder->keys, (std::vector<std::string>{"mass", "calculatedDuration"}));
    auto calculated = controller_.visibleRowWithTitle("Calculated Duration")->makeTableViewCell();
    EXPECT_EQ(calculated->style(), TNSRowTableViewCell::kValue1Style);
    // The cell shows the number as %g does, with at most six significant digits, so the expected
    // text is formatted the same way instead of comparing doubles.
    EXPECT_EQ(calculated->detailText(), FNFormat("%g", settling));
    // This row only displays a result: a value offered to it is refused.
    EXPECT_FALSE(controller_.visibleRowWithTitle("Calculated Duration")->setValue(3.0));
}

// The control points show only for the custom curve, as {x, y}, and read that text back.
TEST_F(HTAnimationScreenTest, ControlPointRows)
{
    // Looking up a hidden row by title gives null, the same as for a title that does not exist.
    EXPECT_EQ(controller_.visibleRowWithTitle("Control Point 1"), nullptr);
    auto first = animation_->GWAnimationSettings();
    // Index 4 is the custom curve. This edit also has to drop the built settings, or the timing
    // function checked at the end would still be that of the old curve.
    controller_.visibleRowWithTitle<TNSChoiceRow>("Curve")->selectChoiceAtIndex(4);
    EXPECT_EQ(animation_->curve(), kHTAnimationCurveCustom);
    EXPECT_NE(animation_->GWAnimationSettings(), first);
    auto point = controller_.visibleRowWithTitle<TNSEditStringRow>("Control Point 1");
    ASSERT_TRUE(point);
    EXPECT_EQ(point->displayedValue(), "{0, 0}");
    EXPECT_TRUE(point->enterText("{0.25, 0.1}"));
    EXPECT_EQ(animation_->controlPoint1(), (FNPoint{0.25, 0.1}));
    EXPECT_FALSE(point->enterText("0.25 0.1"));
    // The text without braces was refused and left the point alone, so the rebuilt timing function
    // carries {0.25, 0.1} from the accepted text.
    EXPECT_EQ(animation_->GWAnimationSettings()->timingFunction()->getControlPointAtIndex(1), (FNPoint{0.25, 0.1}));
}

// The switch and the factor agree: on is 4, off is 1, a factor above 1 turns the switch on.
TEST(HTAnimationFactorySettings, SwitchAndFactorAgree)
{
    auto settings = fresh<HTAnimationFactorySettings>();
    TNSettingsController controller(settings, HTAnimationFactorySettings::settingsControllerModule());
    auto slow = controller.visibleRowWithTitle<TNSSwitchRow>("Slow Animations");
    auto factor = controller.visibleRowWithTitle<TNSSliderRow>("Slow Factor");
    ASSERT_TRUE(slow && factor);
    // The steps run in order on one object, each starting from the state the last one left.
    // Switching on gives 4 and off gives 1; a slider value of 1.5 turns the switch on and 1.0
    // turns it off again; 9.0 is held to 5.
    const struct {
        std::function<void()> act;
        float factor;
        bool on;
    } steps[] = {
        {[&] { slow->setOn(true); }, 4.0f, true},   {[&] { slow->setOn(false); }, 1.0f, false},
        {[&] { factor->setValue(1.5); }, 1.5f, true}, {[&] { factor->setValue(1.0); }, 1.0f, false},
        {[&] { factor->setValue(9.0); }, 5.0f, true},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_FLOAT_EQ(settings->slowDownFactor(), step.factor);
        EXPECT_EQ(slow->isOn(), step.on);
    }
    factor->setValue(1.234);
    // Plain rounding to two decimals would show 1.23, so the 1.25 shows that the slider snaps
    // 1.234 to a step before displaying it.
    EXPECT_EQ(factor->displayedValue(), "1.25");
}

// An archive's values are taken as archived: the switch off and a factor of 3 stay so, and the
// switch still reads on.
TEST(HTAnimationFactorySettings, ArchivedValuesAreNotCoupled)
{
    FNTemporaryDevice device;
    auto settings = fresh<HTAnimationFactorySettings>();
    settings->setSlowDownFactor(3.0f);
    // The qualified name calls the base class's version directly, past any override. That is how
    // the stored switch can be false next to a factor of 3, a pair the coupled setters would not
    // leave behind.
    settings->_PWSettings::setValueForKey(false, "slowAnimations");
    ASSERT_TRUE(settings->archiveToFile("Factor", nullptr));
    auto read = _PWSettings::settingsFromArchiveFile<HTAnimationFactorySettings>("Factor", nullptr);
    ASSERT_TRUE(read);
    EXPECT_FLOAT_EQ(read->slowDownFactor(), 3.0f);
    // The accessor and the stored value part here: slowAnimations() answers true with the factor
    // at 3, while the base class's valueForKey gives back the false that was archived.
    EXPECT_TRUE(read->slowAnimations());
    EXPECT_EQ(read->_PWSettings::valueForKey("slowAnimations"), FNValue(false));
}

// The seven dim and undim springs, their shared stiffness, damping and curve, and the grown
// unit rectangles; the backlight share is 0.5 s and no spring has a settling time yet.
TEST(HTFadeAnimationSettings, Defaults)
{
    auto fade = fresh<HTFadeAnimationSettings>();
    // The table holds just what differs between the springs; what they share is written out in the
    // loop. The wallpaper-in spring's delay is negative, -0.05, and must come through with its
    // sign.
    const struct {
        std::shared_ptr<HTAnimationSettings> settings;
        float mass;
        double delay;
        float epsilon;
    } cases[] = {
        {fade->dateInSettings(), 0.1f, 0.0, 0}, {fade->overlayInSettings(), 0.1f, 0.0, 0},
        {fade->contentInSettings(), 0.1f, 0.1, 0.1f}, {fade->wallpaperInSettings(), 6.0f, -0.05, 0},
        {fade->dateOutSettings(), 8.0f, 0.0, 0}, {fade->overlayOutSettings(), 2.0f, 0.05, 0},
        {fade->wallpaperOutSettings(), 2.0f, 0.0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.settings->animationType(), HTAnimationSettings::kSpringAnimation);
        EXPECT_FLOAT_EQ(c.settings->mass(), c.mass);
        EXPECT_DOUBLE_EQ(c.settings->delay(), c.delay);
        EXPECT_FLOAT_EQ(c.settings->epsilon(), c.epsilon);
        EXPECT_EQ(c.settings->stiffness(), 600);
        EXPECT_EQ(c.settings->damping(), 800);
        EXPECT_EQ(c.settings->curve(), kHTAnimationCurveCustom);
        EXPECT_EQ(c.settings->controlPoint1(), (FNPoint{0.1878, 0.0023}));
        EXPECT_EQ(c.settings->controlPoint2(), (FNPoint{0.5399, 0.963}));
        EXPECT_EQ(c.settings->calculatedDuration(), 0);
    }
    EXPECT_FLOAT_EQ(fade->backlightFadeDuration(), 0.5f);
    // The unit rectangle grown by 0.025 on each side: the origin moves to -0.025 and the size
    // becomes 1 + 2 * 0.025 = 1.05, so it keeps its centre.
    EXPECT_EQ(fade->wallpaperInContentsRect(), FNRect::make(-0.025, -0.025, 1.05, 1.05));
    EXPECT_EQ(fade->wallpaperOutContentsRect(), FNRect::make(-0.025, -0.025, 1.05, 1.05));

    // Setting the defaults again stores the backlight share without telling anyone.
    fade->setBacklightFadeDuration(0.9f);
    // Attached after the share was set to 0.9, so an empty list at the end speaks for
    // setDefaultValues() alone.
    auto recorder = std::make_shared<KeyRecorder>();
    fade->addKeyObserver(recorder);
    fade->setDefaultValues();
    EXPECT_FLOAT_EQ(fade->backlightFadeDuration(), 0.5f);
    EXPECT_TRUE(recorder->keys.empty());

    // Restoring the defaults announces the keys it changed, but not the quietly stored share.
    fade->setBacklightFadeDuration(0.9f);
    // The rectangle is moved off its default as well, so that the restore has one key to announce
    // beside the one it stores quietly.
    fade->setWallpaperInContentsRect(FNRect::make(0, 0, 1, 1));
    // The recorder is still attached and may have heard the two setters above; clearing it leaves
    // only what the restore announces.
    recorder->keys.clear();
    fade->restoreDefaultValues();
    EXPECT_FLOAT_EQ(fade->backlightFadeDuration(), 0.5f);
    EXPECT_EQ(recorder->keys, std::vector<std::string>{"wallpaperInContentsRect"});
}

// The dim screen's rectangle row reads the unit rectangle from its text form.
TEST(HTFadeAnimationSettings, RectangleRow)
{
    auto fade = fresh<HTFadeAnimationSettings>();
    TNSettingsController controller(fade, HTFadeAnimationSettings::settingsControllerModule());
    EXPECT_EQ(controller.title(), "Screen Dim/Undim Animation");
    EXPECT_EQ(visibleTitles(controller), (std::vector<std::string>{"Backlight Duration", "Dim", "Undim"}));
    // Selecting the row opens the Dim screen in the same controller, so the row lookups below
    // search that screen and no longer the first one.
    ASSERT_TRUE(controller.selectRow(controller.visibleRowWithTitle("Dim")));
    auto rect = controller.visibleRowWithTitle<TNSEditStringRow>("Wallpaper In Rect");
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->displayedValue(), "{{-0.025, -0.025}, {1.05, 1.05}}");
    EXPECT_TRUE(rect->enterText("{{0, 0}, {1, 1}}"));
    EXPECT_EQ(fade->wallpaperInContentsRect(), FNRect::make(0, 0, 1, 1));
    // Four numbers in one pair of braces are refused: the text needs the origin and the size each
    // in braces of their own.
    EXPECT_FALSE(rect->enterText("{0, 0, 1, 1}"));
    // Each spring has its section, with its delay row.
    std::vector<std::string> sections;
    for (const auto& section : controller.visibleSections())
        sections.push_back(section.title);
    EXPECT_EQ(sections, (std::vector<std::string>{"Date In Animation", "Overlay In Animation", "Content In Animation",
                                                  "Wallpaper In Animation", ""}));
    const std::vector<std::string> titles = visibleTitles(controller);
    // One Delay row for each of the four springs on this screen; the untitled last section adds
    // none.
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Delay"), 4);
}

// The bounce's physical constants.
TEST(HTBounceSettings, Defaults)
{
    auto bounce = fresh<HTBounceSettings>();
    // Each pair is the value read and then the value expected, so a further constant needs only
    // one more pair.
    const std::pair<float, float> cases[] = {
        {bounce->gravity(), 4.0f},          {bounce->elasticity(), 0.4f},          {bounce->velocity(), 600.0f},
        {bounce->friction(), 0.2f},         {bounce->resistance(), 0.1f},          {bounce->multiplier(), 1.0f},
        {bounce->minVelocityToAssist(), 1450.0f}, {bounce->maxVelocityToAssist(), 2610.0f},
        {bounce->maxVelocityAssistance(), 1050.0f},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_FLOAT_EQ(value, expected);
}

} // namespace
