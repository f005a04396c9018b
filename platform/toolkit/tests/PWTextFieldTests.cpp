#include "toolkit/PWTextField.h"

#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoopTesting.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWTextEffectsWindow.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Answers as the test sets it and writes down what it was told.
struct FieldRecorder : PWTextFieldDelegate {
    std::vector<std::string> calls;
    bool begin = true, end = true, change = true, clear = true, returns = true;

    bool textFieldShouldBeginEditing(const std::shared_ptr<PWTextField>&) override { return begin; }
    void textFieldDidBeginEditing(const std::shared_ptr<PWTextField>&) override { calls.push_back("did begin"); }
    bool textFieldShouldEndEditing(const std::shared_ptr<PWTextField>&) override { return end; }
    void textFieldDidEndEditing(const std::shared_ptr<PWTextField>& field) override
    {
        calls.push_back("did end " + field->text());
    }
    bool textFieldShouldReturn(const std::shared_ptr<PWTextField>&) override
    {
        calls.push_back("return");
        return returns;
    }
    bool textFieldShouldClear(const std::shared_ptr<PWTextField>&) override { return clear; }
    bool textFieldShouldChangeCharactersInRangeReplacementString(const std::shared_ptr<PWTextField>&, std::size_t location,
                                                                 std::size_t length, const std::string& text) override
    {
        calls.push_back(FNFormat("change %zu %zu '%s'", location, length, text));
        return change;
    }
};

// Two text fields in a shown window, their control events written down as "field event".
class PWTextFieldTest : public testing::Test {
protected:
    void SetUp() override
    {
        window_->setFrame(FNRect::make(0, 0, 320, 568));
        window_->addSubview(first_);
        window_->addSubview(second_);
        window_->setHidden(false);
        first_->setDelegate(recorder_);
        watch(first_, "first");
        watch(second_, "second");
    }
    void watch(const std::shared_ptr<PWTextField>& field, const std::string& name)
    {
        const std::pair<unsigned, const char*> events[] = {
            {PWControlEventEditingDidBegin, "began"}, {PWControlEventEditingChanged, "changed"},
            {PWControlEventEditingDidEnd, "ended"}, {PWControlEventEditingDidEndOnExit, "exit"}};
        for (const auto& [event, label] : events) {
            const std::string line = name + " " + label;
            field->addTargetActionForControlEvents(target_, [this, line](const auto&) { events_.push_back(line); }, event);
        }
    }

    FNVirtualClockScope clock_;
    std::shared_ptr<FNObject> target_ = std::make_shared<FNObject>();
    std::vector<std::string> events_;
    std::shared_ptr<FieldRecorder> recorder_ = std::make_shared<FieldRecorder>();
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<PWTextField> first_ = std::make_shared<PWTextField>(FNRect::make(20, 100, 280, 40));
    std::shared_ptr<PWTextField> second_ = std::make_shared<PWTextField>(FNRect::make(20, 200, 280, 40));
    PWTouchInjector panel_;
};

} // namespace

// A tap starts editing when the delegate agrees; one field edits at a time, so a tap on the
// other ends the first; ending can be refused unless forced. The keyboard stays up from one field
// to the next and goes once editing ends, forced or not.
TEST_F(PWTextFieldTest, TapsStartEditingOneFieldAtATime)
{
    int hides = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(PWKeyboardWillHideNotification, nullptr, nullptr,
                                                                                 [&](const auto&) { ++hides; });
    recorder_->begin = false;
    panel_.tapAtPoint({100, 120});
    EXPECT_FALSE(first_->isEditing());
    recorder_->begin = true;
    panel_.tapAtPoint({100, 120});
    EXPECT_TRUE(first_->isEditing());
    EXPECT_EQ(PWTextField::_editingTextField(), first_);

    recorder_->end = false;
    panel_.tapAtPoint({100, 220});
    EXPECT_FALSE(second_->isEditing());
    EXPECT_FALSE(window_->endEditing(false));
    EXPECT_TRUE(first_->isEditing());
    recorder_->end = true;
    panel_.tapAtPoint({100, 220});
    EXPECT_TRUE(second_->isEditing());
    EXPECT_FALSE(first_->isEditing());
    EXPECT_TRUE(PWKeyboardIsOrderedIn());
    EXPECT_EQ(hides, 0);

    recorder_->end = false;
    first_->becomeFirstResponder();
    EXPECT_TRUE(window_->endEditing(true));
    EXPECT_EQ(PWTextField::_editingTextField(), nullptr);
    EXPECT_FALSE(PWKeyboardIsOrderedIn()) << "no keyboard left up without a field";
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"did begin", "did end ", "did begin", "did end "}));
    EXPECT_EQ(events_, (std::vector<std::string>{"first began", "first ended", "second began", "second ended",
                                                 "first began", "first ended"}));
}

// However a field stops editing (resigned, forced, ended by a view above it, or taken out of its
// window), the keyboard it brought goes with it; handed from field to field the keyboard stays up
// without hiding.
TEST_F(PWTextFieldTest, TheKeyboardGoesWithTheEditing)
{
    std::vector<std::string> hides;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        PWKeyboardWillHideNotification, nullptr, nullptr, [&hides](const auto&) { hides.push_back("hide"); });
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"resigned", [this] { first_->resignFirstResponder(); }},
        {"forced", [this] { first_->endEditingForced(true); }},
        {"ended by the window", [this] { window_->endEditing(true); }},
        {"taken out of its window",
         [this] {
             first_->removeFromSuperview();
             window_->addSubview(first_);
         }},
    };
    for (const auto& [how, end] : endings) {
        ASSERT_TRUE(first_->becomeFirstResponder()) << how;
        ASSERT_TRUE(second_->becomeFirstResponder()) << how;
        EXPECT_TRUE(PWKeyboardIsOrderedIn()) << how;
        EXPECT_TRUE(hides.empty()) << how;
        ASSERT_TRUE(first_->becomeFirstResponder()) << how;
        end();
        EXPECT_FALSE(first_->isEditing()) << how;
        EXPECT_FALSE(PWKeyboardIsOrderedIn()) << how;
        EXPECT_EQ(hides.size(), 1u) << how;
        hides.clear();
    }
}

// A finger put down on a field that leaves its window before the finger lifts (the page it stood
// on gone meanwhile) starts no editing and brings no keyboard; back in a window, a tap edits.
TEST_F(PWTextFieldTest, AFingerLiftedOffAFieldThatLeftItsWindowStartsNothing)
{
    const int finger = panel_.touchDownAtPoint({100, 120});
    first_->removeFromSuperview();
    panel_.liftTouch(finger);
    EXPECT_FALSE(first_->isEditing());
    EXPECT_EQ(PWTextField::_editingTextField(), nullptr);
    EXPECT_FALSE(PWKeyboardIsOrderedIn()) << "no keyboard left up for a field in no window";
    EXPECT_TRUE(events_.empty());

    window_->addSubview(first_);
    panel_.tapAtPoint({100, 120});
    EXPECT_TRUE(first_->isEditing());
    EXPECT_TRUE(PWKeyboardIsOrderedIn());
}

// Likewise a field that stops showing while the finger is down, its window hidden (a sheet put
// under another) or the field itself hidden: shown again, a tap edits.
TEST_F(PWTextFieldTest, AFingerLiftedOffAFieldThatStoppedShowingStartsNothing)
{
    const struct {
        const char* name;
        std::function<void(bool)> setHidden;
    } cases[] = {
        {"its window hidden", [this](bool hidden) { window_->setHidden(hidden); }},
        {"the field hidden", [this](bool hidden) { first_->setHidden(hidden); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const int finger = panel_.touchDownAtPoint({100, 120});
        each.setHidden(true);
        panel_.liftTouch(finger);
        EXPECT_FALSE(first_->isEditing());
        EXPECT_EQ(PWTextField::_editingTextField(), nullptr);
        EXPECT_FALSE(PWKeyboardIsOrderedIn()) << "no keyboard left up for a field no one sees";
        EXPECT_TRUE(events_.empty());

        each.setHidden(false);
        panel_.tapAtPoint({100, 120});
        EXPECT_TRUE(first_->isEditing());
        EXPECT_TRUE(PWKeyboardIsOrderedIn());
        first_->resignFirstResponder();
        events_.clear();
    }
}

// The keyboard's text goes through the delegate, character by character for deletions, and the
// return key is asked of the delegate; a field not editing takes no keys.
TEST_F(PWTextFieldTest, KeyboardTextGoesThroughTheDelegate)
{
    first_->insertText("x");
    EXPECT_EQ(first_->text(), "");
    first_->setText("Caf");
    first_->becomeFirstResponder();
    first_->insertText("\xC3\xA9");
    first_->insertText("s");
    first_->deleteBackward();
    recorder_->change = false;
    first_->deleteBackward();
    recorder_->change = true;
    first_->insertText("\n");
    recorder_->returns = false;
    first_->insertText("\n");
    EXPECT_EQ(first_->text(), "Caf\xC3\xA9");
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"did begin", "change 3 0 '\xC3\xA9'", "change 5 0 's'",
                                                          "change 5 1 ''", "change 3 2 ''", "return", "return"}));
    EXPECT_EQ(events_, (std::vector<std::string>{"first began", "first changed", "first changed", "first changed",
                                                 "first exit"}));
}

// When the clear button shows, for each mode, editing or not, with and without text; where it
// shows, the text stops short of it.
TEST_F(PWTextFieldTest, ClearButtonShowsByModeAndNarrowsTheText)
{
    struct Case {
        long mode;
        bool editing;
        bool text;
        bool shows;
    };
    const std::vector<Case> cases = {
        {PWTextFieldViewModeNever, true, true, false},          {PWTextFieldViewModeWhileEditing, true, true, true},
        {PWTextFieldViewModeWhileEditing, false, true, false},  {PWTextFieldViewModeUnlessEditing, false, true, true},
        {PWTextFieldViewModeUnlessEditing, true, true, false},  {PWTextFieldViewModeAlways, false, true, true},
        {PWTextFieldViewModeAlways, true, false, false},
    };
    const FNRect bounds = FNRect::make(0, 0, 280, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.editing ? " editing" : "") << (c.text ? " text" : ""));
        first_->setClearButtonMode(c.mode);
        first_->setText(c.text ? "Games" : "");
        if (c.editing)
            first_->becomeFirstResponder();
        else
            first_->endEditingForced(true);
        first_->layoutIfNeeded();
        EXPECT_EQ(first_->isClearButtonShowing(), c.shows);
        EXPECT_EQ(first_->_clearButton()->isHidden(), !c.shows);
        EXPECT_EQ(first_->textRectForBounds(bounds), c.shows ? FNRect::make(0, 0, 256, 40) : bounds);
        EXPECT_EQ(first_->_textLabelView()->frame().size.width, c.shows ? 256 : 280);
    }
    EXPECT_EQ(first_->clearButtonRectForBounds(bounds), FNRect::make(256, 10.5, 19, 19));
}

// A right view stands at the field's end at its own size, shown by its mode; the text stops before
// it; a tap on it reaches the view, not the field.
TEST_F(PWTextFieldTest, RightViewShowsByModeAndTakesItsTaps)
{
    auto button = std::make_shared<PWButton>(FNRect::make(0, 0, 24, 24));
    int taps = 0;
    button->addTargetActionForControlEvents(target_, [&](const auto&) { ++taps; }, PWControlEventTouchUpInside);
    first_->setRightView(button);
    const FNRect bounds = FNRect::make(0, 0, 280, 40);
    for (long mode : {PWTextFieldViewModeNever, PWTextFieldViewModeAlways}) {
        SCOPED_TRACE(mode);
        first_->setRightViewMode(mode);
        first_->layoutIfNeeded();
        const bool shows = mode == PWTextFieldViewModeAlways;
        EXPECT_EQ(first_->isRightViewShowing(), shows);
        EXPECT_EQ(button->isHidden(), !shows);
        EXPECT_EQ(first_->textRectForBounds(bounds), shows ? FNRect::make(0, 0, 256, 40) : bounds);
    }
    EXPECT_EQ(button->frame(), FNRect::make(256, 8, 24, 24));
    panel_.tapAtPoint({20 + 268, 100 + 20});
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(first_->isEditing());
    first_->setRightView(nullptr);
    EXPECT_EQ(button->superview(), nullptr);
}

// A secure field's own label shows bullets, never the text.
TEST_F(PWTextFieldTest, SecureTextIsNeverDrawn)
{
    first_->setText("s3cret");
    first_->setSecureTextEntry(true);
    EXPECT_EQ(first_->_textLabelView()->text(), "\u2022\u2022\u2022\u2022\u2022\u2022");
    first_->becomeFirstResponder();
    first_->insertText("!");
    EXPECT_EQ(first_->_textLabelView()->text()->find("s3cret"), std::string::npos);
    first_->setSecureTextEntry(false);
    EXPECT_EQ(first_->_textLabelView()->text(), "s3cret!");
}

// A tap on the clear button empties the field, unless the delegate keeps the text.
TEST_F(PWTextFieldTest, ClearButtonEmptiesTheField)
{
    first_->setClearButtonMode(PWTextFieldViewModeAlways);
    first_->setText("Games");
    first_->layoutIfNeeded();
    recorder_->clear = false;
    panel_.tapAtPoint({285, 120});
    EXPECT_EQ(first_->text(), "Games");
    recorder_->clear = true;
    panel_.tapAtPoint({285, 120});
    EXPECT_EQ(first_->text(), "");
    EXPECT_EQ(events_.back(), "first changed");
}

// The field fits one line of its text (or placeholder) in its font; the button shows the image of
// its state, the normal one standing in for the others.
TEST_F(PWTextFieldTest, SizesAndButtonImages)
{
    first_->setFont(PWFont::lightSystemFontOfSize(20));
    first_->setPlaceholder("Name");
    EXPECT_EQ(first_->sizeThatFits({}), (FNSize{60, 24}));
    first_->setText("Utilities");
    EXPECT_EQ(first_->sizeThatFits({}), (FNSize{76, 24}));

    PWButton button;
    auto normal = PWImage::imageWithSizeScale({10, 10}, 2);
    auto pressed = PWImage::imageWithSizeScale({12, 12}, 2);
    button.setImageForState(normal, PWControlStateNormal);
    button.setImageForState(pressed, PWControlStateHighlighted);
    EXPECT_EQ(button.currentImage(), normal);
    button.setHighlighted(true);
    EXPECT_EQ(button.currentImage(), pressed);
    button.setEnabled(false);
    EXPECT_EQ(button.currentImage(), normal);
    EXPECT_EQ(button.sizeThatFits({}), (FNSize{10, 10}));
}

namespace {

// A scroll view that may decline to show the field that starts editing.
class DecliningScrollView : public PWScrollView {
public:
    using PWScrollView::PWScrollView;
    bool declines = false;
    bool _scrollsToMakeFirstResponderVisible() const override { return !declines; }
};

} // namespace

// A field that starts editing on the third page of a scroll view is scrolled into view, unless
// the scroll view declines.
TEST_F(PWTextFieldTest, EditingScrollsTheFieldIntoView)
{
    for (bool declines : {false, true}) {
        SCOPED_TRACE(declines);
        auto scrollView = std::make_shared<DecliningScrollView>(FNRect::make(0, 300, 320, 100));
        scrollView->declines = declines;
        scrollView->setContentSize({960, 100});
        window_->addSubview(scrollView);
        auto field = std::make_shared<PWTextField>(FNRect::make(700, 30, 200, 40));
        scrollView->addSubview(field);
        field->becomeFirstResponder();
        FNRunLoopTesting::advanceTimeForTesting(1);
        EXPECT_EQ(scrollView->contentOffset(), (declines ? FNPoint{0, 0} : FNPoint{580, 0}));
        field->endEditingForced(true);
    }
}

namespace {

struct PWTextFieldDrawingCase {
    std::string name;
    std::string text;
    std::string placeholder;
    long alignment;
    // Which thirds of the field hold ink.
    bool left, middle, right;
    bool grey;
};

// How much of a band of the picture is drawn, and the darkest drawn pixel's lightness.
struct PWTextFieldInk {
    int pixels = 0;
    double darkest = 1;
};

PWTextFieldInk textFieldInkIn(const GXImage& image, int fromX, int toX)
{
    PWTextFieldInk ink;
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = fromX; x < toX; ++x) {
            const GXColor pixel = image.pixelAt(x, y);
            if (pixel.alpha > 0.5) {
                ++ink.pixels;
                ink.darkest = std::min(ink.darkest, pixel.red);
            }
        }
    return ink;
}

} // namespace

// A field draws its text in its colour where its alignment puts it, and its placeholder in grey
// while it holds no text.
TEST_F(PWTextFieldTest, DrawsItsTextOrPlaceholder)
{
    const std::vector<PWTextFieldDrawingCase> cases = {
        {"left", "WWW", "", PWTextAlignmentLeft, true, false, false, false},
        {"centre", "WWW", "", PWTextAlignmentCenter, false, true, false, false},
        {"right", "WWW", "", PWTextAlignmentRight, false, false, true, false},
        {"natural", "WWW", "", PWTextAlignmentNatural, true, false, false, false},
        {"placeholder", "", "WWW", PWTextAlignmentCenter, false, true, false, true},
        {"nothing", "", "", PWTextAlignmentLeft, false, false, false, false},
    };
    for (const PWTextFieldDrawingCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto field = std::make_shared<PWTextField>(FNRect::make(0, 0, 240, 30));
        field->setFont(PWFont::systemFontOfSize(20));
        field->setTextAlignment(c.alignment);
        field->setPlaceholder(c.placeholder);
        field->setText(c.text);
        window_->addSubview(field);
        field->layoutIfNeeded();
        const auto image = PWViewRenderImage(field, 1);
        ASSERT_TRUE(image);
        std::string error;
        EXPECT_TRUE(image->writePNGToHostPath(TSBinaryDirectory() + "/text-field-" + c.name + ".png", &error)) << error;
        const int third = image->pixelWidth() / 3;
        const PWTextFieldInk left = textFieldInkIn(*image, 0, third);
        const PWTextFieldInk middle = textFieldInkIn(*image, third, 2 * third);
        const PWTextFieldInk right = textFieldInkIn(*image, 2 * third, image->pixelWidth());
        EXPECT_EQ(left.pixels > 0, c.left);
        EXPECT_EQ(middle.pixels > 0, c.middle);
        EXPECT_EQ(right.pixels > 0, c.right);
        for (const PWTextFieldInk& ink : {left, middle, right})
            if (ink.pixels > 0) {
                if (c.grey)
                    EXPECT_GT(ink.darkest, 0.5);
                else
                    EXPECT_LT(ink.darkest, 0.2);
            }
        field->removeFromSuperview();
    }
}

namespace {

// The drawn keyboard's key whose title is the text, in window coordinates.
FNRect keyOnScreen(const std::string& title)
{
    auto window = PWTextEffectsWindow::sharedTextEffectsWindowIfExists();
    if (!window || !window->keyboardView())
        return {};
    for (const auto& key : window->keyboardView()->subviews())
        for (const auto& inside : key->subviews())
            if (auto label = std::dynamic_pointer_cast<PWLabel>(inside); label && label->text() == title)
                return key->convertRectToView(key->bounds(), nullptr);
    return {};
}

FNPoint middle(const FNRect& rect) { return {rect.midX(), rect.midY()}; }

} // namespace

// Fingers on the drawn keyboard type into the field being edited, through its delegate: a letter
// key types its small letter, the space bar a space; a finger that slides off its key before
// lifting types nothing. With no field editing the keys type nowhere.
TEST_F(PWTextFieldTest, KeysUnderAFingerTypeIntoTheEditingField)
{
    ASSERT_TRUE(first_->becomeFirstResponder());
    // The keyboard slides up with the editing, then takes fingers where it stands.
    FNRunLoopTesting::advanceTimeForTesting(PWKeyboardOrderAnimationDuration + 0.05);
    const FNRect q = keyOnScreen("Q"), w = keyOnScreen("W"), space = keyOnScreen("space");
    ASSERT_GT(q.size.width, 0);
    ASSERT_GT(space.size.width, 0);
    panel_.tapAtPoint(middle(q));
    panel_.tapAtPoint(middle(space));
    panel_.tapAtPoint(middle(w));
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(first_->text(), "q w");
    EXPECT_NE(std::find(recorder_->calls.begin(), recorder_->calls.end(), "change 0 0 'q'"), recorder_->calls.end());

    // Down on one key, lifted well above the keyboard.
    const int finger = panel_.touchDownAtPoint(middle(q));
    panel_.moveTouchToPoint(finger, {q.midX(), q.minY() - 120});
    panel_.liftTouch(finger);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(first_->text(), "q w");

    first_->resignFirstResponder();
    PWKeyboardOrderInAutomatic();
    FNRunLoopTesting::advanceTimeForTesting(PWKeyboardOrderAnimationDuration + 0.05);
    panel_.tapAtPoint(middle(keyOnScreen("E")));
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(first_->text(), "q w");
    PWKeyboardOrderOutAutomaticSkippingAnimation();
}
