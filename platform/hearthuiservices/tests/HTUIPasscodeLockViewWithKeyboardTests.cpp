#include "foundation/FNTemporaryDevice.h"
#include "hearthuiservices/tests/HTPasscodeViewJournal.h"
#include "hearthuiservices/HTUIPasscodeLockViewFactory.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeyboard.h"
#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTextField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Four and six digits get the keypad with as many dots; a longer number and letters get the
// keyboard's field (the number pad for a number), secure and with a done key.
TEST(HTUIPasscodeLockViewWithKeyboard, FactoryPicksTheEntryForTheStyle)
{
    FNTemporaryDevice device;
    struct Case {
        int style;
        std::size_t digits; // 0: a keyboard view
        long keyboardType;
    };
    const Case cases[] = {
        {HTUIPasscodeStyleFourDigit, 4, 0},
        {HTUIPasscodeStyleSixDigit, 6, 0},
        {HTUIPasscodeStyleLongNumeric, 0, 4},
        {HTUIPasscodeStyleAlphanumeric, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        auto view = HTUIPasscodeLockViewFactory::passcodeLockViewForStyle(c.style);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->style(), c.style);
        if (c.digits) {
            auto keypad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(view);
            ASSERT_TRUE(keypad);
            EXPECT_EQ(keypad->passcodeLength(), c.digits);
            EXPECT_FALSE(HTUIPasscodeLockViewBecomeFirstResponder(view));
            continue;
        }
        auto keyboard = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeyboard>(view);
        ASSERT_TRUE(keyboard);
        const auto& field = keyboard->passcodeField();
        EXPECT_EQ(field->superview().get(), keyboard.get());
        EXPECT_TRUE(field->isSecureTextEntry());
        EXPECT_EQ(field->keyboardType(), c.keyboardType);
        EXPECT_EQ(field->returnKeyType(), 9);
        EXPECT_EQ(field->autocapitalizationType(), 0);
    }
}

// Typing goes into the field only once the view is first responder; the return key submits a
// non-empty entry once, and nothing more is taken until a reset. A long number takes digits only.
TEST(HTUIPasscodeLockViewWithKeyboard, TypingAndSubmission)
{
    FNTemporaryDevice device;
    struct Case {
        const char* name;
        int style;
        std::vector<std::string> keys; // "<" deletes, "\n" returns
        std::vector<std::string> entries;
        std::string passcode;
    };
    const Case cases[] = {
        {"return on nothing", HTUIPasscodeStyleAlphanumeric, {"\n", "a"}, {"changed a"}, "a"},
        {"letters, taken back, submitted",
         HTUIPasscodeStyleAlphanumeric,
         {"a", "B", "<", "b", "1", "\n", "x", "\n"},
         {"changed a", "changed aB", "changed a", "changed ab", "changed ab1", "entered ab1"},
         "ab1"},
        {"a long number refuses letters",
         HTUIPasscodeStyleLongNumeric,
         {"1", "x", "2", "3", "4", "5", "\n"},
         {"changed 1", "changed 12", "changed 123", "changed 1234", "changed 12345", "entered 12345"},
         "12345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = HTUIPasscodeLockViewWithKeyboard::withStyle(c.style);
        auto journal = std::make_shared<HTPasscodeViewJournal>();
        view->setDelegate(journal);
        const auto& field = view->passcodeField();
        field->insertText("z");
        EXPECT_EQ(view->passcode(), "") << "typed before editing";
        ASSERT_TRUE(HTUIPasscodeLockViewBecomeFirstResponder(view));
        EXPECT_TRUE(HTUIPasscodeLockViewIsFirstResponder(view));
        for (const std::string& key : c.keys) {
            if (key == "<")
                field->deleteBackward();
            else
                field->insertText(key);
        }
        EXPECT_EQ(journal->entries, c.entries);
        EXPECT_EQ(view->passcode(), c.passcode);
        EXPECT_EQ(field->displayedText().empty(), c.passcode.empty()) << "the field shows bullets";
        EXPECT_EQ(field->displayedText().find(c.passcode), std::string::npos);

        view->resetForFailedPasscode();
        EXPECT_EQ(view->passcode(), "");
        EXPECT_EQ(view->titleLabel()->text(), "Wrong Passcode");
        field->insertText("7");
        EXPECT_EQ(view->passcode(), "7");
        EXPECT_EQ(view->titleLabel()->text(), "Enter Passcode");
        ASSERT_TRUE(HTUIPasscodeLockViewResignFirstResponder(view));
        EXPECT_FALSE(view->isFirstResponder());
    }
}

// Both keyboard views have the emergency and cancel buttons, each shown while the view shows it
// and telling the delegate. A long number is typed on the view's own pad (its keys reported as
// they are touched) and submitted with its "OK" key, the keyboard staying out; letters have no pad.
TEST(HTUIPasscodeLockViewWithKeyboard, ButtonsAndTheLongNumbersPad)
{
    FNTemporaryDevice device;
    const auto inside = [](const FNRect& outer, const FNRect& inner) {
        return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
               inner.maxY() <= outer.maxY();
    };
    const auto apart = [](const FNRect& a, const FNRect& b) {
        return a.maxX() <= b.minX() || b.maxX() <= a.minX() || a.maxY() <= b.minY() || b.maxY() <= a.minY();
    };
    for (int style : {HTUIPasscodeStyleLongNumeric, HTUIPasscodeStyleAlphanumeric}) {
        SCOPED_TRACE(style);
        auto view = HTUIPasscodeLockViewWithKeyboard::withStyle(style);
        auto journal = std::make_shared<HTPasscodeViewJournal>();
        view->setDelegate(journal);
        view->setFrame(FNRect::make(0, 0, 320, 568));
        view->setShowsEmergencyCallButton(false);
        view->layoutIfNeeded();
        EXPECT_TRUE(view->emergencyCallButton()->isHidden());
        EXPECT_TRUE(view->cancelButton()->isHidden());
        view->setShowsEmergencyCallButton(true);
        view->setShowsCancelButton(true);
        view->layoutIfNeeded();
        for (const auto& button : {view->emergencyCallButton(), view->cancelButton()}) {
            EXPECT_FALSE(button->isHidden());
            EXPECT_EQ(button->superview().get(), view.get());
            EXPECT_TRUE(inside(view->bounds(), button->frame()));
            EXPECT_TRUE(apart(button->frame(), view->passcodeField()->frame()));
        }
        EXPECT_EQ(view->emergencyCallButton()->titleForState(PWControlStateNormal).value_or(""), "Emergency");
        EXPECT_EQ(view->cancelButton()->titleForState(PWControlStateNormal).value_or(""), "Cancel");
        view->emergencyCallButton()->sendActionsForControlEvents(PWControlEventTouchUpInside);
        view->cancelButton()->sendActionsForControlEvents(PWControlEventTouchUpInside);
        EXPECT_EQ(journal->entries, (std::vector<std::string>{"emergency", "cancel"}));
        journal->entries.clear();

        ASSERT_TRUE(HTUIPasscodeLockViewBecomeFirstResponder(view));
        if (style == HTUIPasscodeStyleAlphanumeric) {
            EXPECT_FALSE(view->numberPad());
            EXPECT_FALSE(view->okButton());
            EXPECT_TRUE(PWKeyboardIsOrderedIn());
            ASSERT_TRUE(HTUIPasscodeLockViewResignFirstResponder(view));
            EXPECT_FALSE(PWKeyboardIsOrderedIn());
            continue;
        }
        const auto& pad = view->numberPad();
        ASSERT_TRUE(pad && view->okButton());
        EXPECT_FALSE(PWKeyboardIsOrderedIn()) << "the pad stands in for the keyboard";
        EXPECT_EQ(view->passcodeField()->inputView(), pad);
        EXPECT_TRUE(inside(view->bounds(), pad->frame()));
        EXPECT_TRUE(apart(view->okButton()->frame(), view->cancelButton()->frame()));
        EXPECT_LE(view->passcodeField()->frame().maxY(), pad->frame().minY());
        EXPECT_EQ(view->okButton()->titleForState(PWControlStateNormal).value_or(""), "OK");
        for (int key : {1, 2, 3, 4, HTNumberPadWithDelegate::kDeleteKey, 5, 6}) {
            pad->_keyTouched(true);
            pad->_keyTouched(false);
            pad->_keyPressed(key);
        }
        view->okButton()->sendActionsForControlEvents(PWControlEventTouchUpInside);
        view->okButton()->sendActionsForControlEvents(PWControlEventTouchUpInside);
        pad->_keyPressed(7);
        const std::vector<std::string> expected{
            "key down", "key up", "changed 1",   "key down", "key up", "changed 12",    "key down", "key up",
            "changed 123", "key down", "key up", "changed 1234", "key down", "key up", "changed 123", "key down",
            "key up",   "changed 1235", "key down", "key up", "changed 12356", "entered 12356"};
        EXPECT_EQ(journal->entries, expected) << "submitted once, nothing typed after";
        EXPECT_EQ(view->passcode(), "12356");
        ASSERT_TRUE(HTUIPasscodeLockViewResignFirstResponder(view));
        EXPECT_FALSE(PWKeyboardIsOrderedIn());
    }
}
