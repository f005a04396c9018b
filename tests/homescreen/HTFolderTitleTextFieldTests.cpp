#include "homescreen/folders/HTFolderTitleTextField.h"

#include "HTIconListTestSupport.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "settings/HTLegibilitySettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "toolkit/_PWLegibilityView.h"
#include "toolkit/PWApplication.h"

namespace {

// A title field 300 x 40 on the demo phone.
class HTFolderTitleTextFieldTest : public HTIconListDeviceTestCase {
protected:
    void TearDown() override { PWApplication::setUserInterfaceLayoutDirection(0); }

    std::shared_ptr<HTFolderTitleTextField> field(bool allowsEditing)
    {
        auto made = std::make_shared<HTFolderTitleTextField>(FNRect::make(0, 0, 300, 40));
        made->setAllowsEditing(allowsEditing);
        made->layoutIfNeeded();
        return made;
    }

    FNVirtualClockScope clock_;
};

// The text keeps clear of the clear button's reserve on both sides, in either direction; without
// editing it is the toolkit's own rectangle.
TEST_F(HTFolderTitleTextFieldTest, TextRectangleLeavesRoomForTheClearButton)
{
    const FNRect b = FNRect::make(0, 0, 300, 40);
    auto plain = field(false);
    EXPECT_EQ(plain->textRectForBounds(b), plain->PWTextField::textRectForBounds(b));

    auto editable = field(true);
    const FNRect clear = editable->clearButtonRectForBounds(b);
    EXPECT_DOUBLE_EQ(clear.maxX(), 300 - 16);
    FNRect text = editable->textRectForBounds(b);
    EXPECT_DOUBLE_EQ(text.origin.x, 300 - clear.minX());
    EXPECT_DOUBLE_EQ(text.maxX(), clear.minX());
    EXPECT_EQ(editable->editingRectForBounds(b), text);

    PWApplication::setUserInterfaceLayoutDirection(1);
    const FNRect rtlClear = editable->clearButtonRectForBounds(b);
    EXPECT_DOUBLE_EQ(rtlClear.origin.x, 16);
    text = editable->textRectForBounds(b);
    EXPECT_DOUBLE_EQ(text.origin.x, rtlClear.maxX());
    EXPECT_DOUBLE_EQ(text.size.width, 300 - 2 * rtlClear.maxX());
}

// A name too wide for the room left beside the clear button is drawn smaller until it fits, down
// to 20 points and no further; one that fits keeps the field's size.
TEST_F(HTFolderTitleTextFieldTest, AWideNameShrinksToFitDownTo20Points)
{
    struct Case {
        const char* name;
        bool shrinks;
        bool fits;
    };
    for (const Case& c : {Case{"Work", false, true}, Case{"Productivity", true, true},
                          Case{"Productivity and everything else besides", true, false}}) {
        auto editable = std::make_shared<HTFolderTitleTextField>(FNRect::make(0, 0, 255, 50));
        editable->setAllowsEditing(true);
        editable->setFontSize(36);
        editable->setText(c.name);
        editable->layoutIfNeeded();
        const auto label = editable->_textLabelView();
        const auto font = label->fontForDrawing();
        const double width = label->bounds().size.width;
        ASSERT_GT(width, 0) << c.name;
        EXPECT_LE(width, editable->textRectForBounds(editable->bounds()).size.width) << c.name;
        if (c.shrinks)
            EXPECT_LT(font->pointSize(), 36) << c.name;
        else
            EXPECT_DOUBLE_EQ(font->pointSize(), 36) << c.name;
        EXPECT_GE(font->pointSize(), 20) << c.name;
        EXPECT_EQ(font->sizeOfString(c.name).width <= width, c.fits) << c.name;
    }
}

// The edit look fades the background and clear button in and the legibility shadow out; asked
// twice it changes nothing more; leaving it puts the plain look back.
TEST_F(HTFolderTitleTextFieldTest, EditLookSwitches)
{
    auto title = field(true);
    title->setText("Games");
    EXPECT_EQ(title->_backgroundView()->alpha(), 0);
    EXPECT_EQ(title->legibilityView()->alpha(), 1);
    EXPECT_EQ(title->clearButtonMode(), PWTextFieldViewModeNever);

    title->setShowsEditUIAnimated(true, false);
    EXPECT_TRUE(title->showingEditUI());
    EXPECT_EQ(title->clearButtonMode(), PWTextFieldViewModeAlways);
    EXPECT_EQ(title->_backgroundView()->alpha(), 1);
    EXPECT_EQ(title->_clearButton()->alpha(), 1);
    EXPECT_EQ(title->legibilityView()->alpha(), 0);
    title->_clearButton()->setAlpha(0.5);
    title->setShowsEditUIAnimated(true, false);
    EXPECT_EQ(title->_clearButton()->alpha(), 0.5);

    title->setShowsEditUIAnimated(false, true);
    EXPECT_FALSE(title->showingEditUI());
    FNRunLoopTesting::advanceTimeForTesting(HTFolderTitleTextField::kEditLookDuration + 0.1);
    EXPECT_EQ(title->legibilityView()->alpha(), 1);
    EXPECT_EQ(title->_backgroundView()->alpha(), 0);
    EXPECT_EQ(title->clearButtonMode(), PWTextFieldViewModeNever);
}

// The rendered text under the shadow is taken again when the text changes outside the edit look
// and when the edit look ends, not while editing.
TEST_F(HTFolderTitleTextFieldTest, LegibilityRenderingFollowsTheText)
{
    auto title = field(true);
    title->setText("Games");
    const auto first = title->legibilityView()->image();
    ASSERT_NE(first, nullptr);
    title->setShowsEditUIAnimated(true, false);
    title->setText("Music");
    EXPECT_EQ(title->legibilityView()->image(), first);
    title->setShowsEditUIAnimated(false, false);
    EXPECT_NE(title->legibilityView()->image(), first);
}

// The shadow's strength is the tunable folder-title strength of the settings' style.
TEST_F(HTFolderTitleTextFieldTest, LegibilityStrengthPerStyle)
{
    auto tunables = HTPrototypeController::sharedInstance()->rootSettings()->legibilitySettings();
    tunables->setFolderTitleDarkShadowStrength(0.4f);
    struct Case {
        long style;
        double strength;
    } cases[] = {{0, 0}, {1, 0.4}, {2, 0.25}, {3, 0}};
    auto title = field(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        title->setLegibilitySettings(_PWLegibilitySettings::sharedInstanceForStyle(c.style));
        EXPECT_NEAR(title->_legibilityStrength(), c.strength, 1e-6);
        EXPECT_NEAR(title->legibilityView()->strength(), c.strength, 1e-6);
    }
    tunables->setFolderTitleDarkShadowStrength(0.25f);
}

// Sizes: the fitting height gains the phone's 13 points over the toolkit's.
TEST_F(HTFolderTitleTextFieldTest, FittingHeightAddsThePhoneMargin)
{
    auto title = field(false);
    title->setFontSize(24);
    EXPECT_EQ(title->fontSize(), 24);
    title->setText("Games");
    EXPECT_DOUBLE_EQ(title->sizeThatFits({300, 100}).height, title->PWTextField::sizeThatFits({300, 100}).height + 13);
}

// Both images come from the shell's bundle; the edit background stretches only its middle pixel,
// and the clear button wears the glyph in the settings' colour.
TEST_F(HTFolderTitleTextFieldTest, ImagesFromTheShellBundle)
{
    HTFolderTitleTextField::warmupIfNecessary();
    const auto background = HTFolderTitleTextField::_editBackgroundImage();
    ASSERT_NE(background, nullptr);
    ASSERT_NE(HTFolderTitleTextField::_clearButtonImage(), nullptr);
    auto title = field(true);
    title->setLegibilitySettings(_PWLegibilitySettings::sharedInstanceForStyle(2));
    const auto stretched = title->background();
    ASSERT_NE(stretched, nullptr);
    const double cap = std::floor((background->size().width - 1) / 2);
    EXPECT_EQ(stretched->capInsets().left, cap);
    EXPECT_EQ(stretched->capInsets().right, cap);
    EXPECT_NE(title->_clearButton()->imageForState(PWControlStateNormal), nullptr);
}

} // namespace
