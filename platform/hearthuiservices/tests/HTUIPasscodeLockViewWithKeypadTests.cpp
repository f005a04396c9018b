#include "foundation/FNTemporaryDevice.h"
#include "hearthuiservices/tests/HTPasscodeViewJournal.h"
#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "toolkit/PWLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Keys of each style: digits fill the dots, delete takes one back (nothing on an empty entry), a
// whole passcode goes to the delegate and the keys do nothing more until the view is reset.
TEST(HTUIPasscodeLockViewWithKeypad, KeysAndSubmission)
{
    FNTemporaryDevice device;
    constexpr int del = HTNumberPadWithDelegate::kDeleteKey;
    struct Case {
        const char* name;
        int style;
        std::vector<int> keys;
        std::vector<std::string> entries;
        std::string passcode;
    };
    const Case cases[] = {
        {"delete on nothing", HTUIPasscodeStyleFourDigit, {del, 1}, {"changed 1"}, "1"},
        {"typed and taken back", HTUIPasscodeStyleFourDigit, {1, 2, del}, {"changed 1", "changed 12", "changed 1"}, "1"},
        {"four digits, then a fifth", HTUIPasscodeStyleFourDigit, {1, 2, 3, 4, 5, del},
         {"changed 1", "changed 12", "changed 123", "changed 1234", "entered 1234"}, "1234"},
        {"six digits", HTUIPasscodeStyleSixDigit, {9, 8, 7, 6, 5, 4},
         {"changed 9", "changed 98", "changed 987", "changed 9876", "changed 98765", "changed 987654",
          "entered 987654"},
         "987654"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = HTUIPasscodeLockViewWithKeypad::withStyle(c.style);
        auto journal = std::make_shared<HTPasscodeViewJournal>();
        view->setDelegate(journal);
        for (int key : c.keys)
            view->numberPad()->_keyPressed(key);
        EXPECT_EQ(journal->entries, c.entries);
        EXPECT_EQ(view->passcode(), c.passcode);
        ASSERT_EQ(view->entryDots().size(), view->passcodeLength());
        view->resetForFailedPasscode();
        EXPECT_EQ(view->passcode(), "");
        EXPECT_TRUE(view->showsFailure());
        EXPECT_EQ(view->titleLabel()->text(), "Wrong Passcode");
        view->numberPad()->_keyPressed(7);
        EXPECT_EQ(view->passcode(), "7");
        EXPECT_FALSE(view->showsFailure());
        EXPECT_EQ(view->titleLabel()->text(), "Enter Passcode");
    }
}

// With an entry action the whole passcode goes to it and the entry starts again at once.
TEST(HTUIPasscodeLockViewWithKeypad, EntryActionStartsAgain)
{
    FNTemporaryDevice device;
    auto view = HTUIPasscodeLockViewWithKeypad::withStyle(HTUIPasscodeStyleFourDigit);
    std::vector<std::string> entered;
    view->setEntryAction([&entered](const std::string& passcode) { entered.push_back(passcode); });
    for (int key : {4, 3, 2, 1, 5})
        view->numberPad()->_keyPressed(key);
    EXPECT_EQ(entered, std::vector<std::string>{"4321"});
    EXPECT_EQ(view->passcode(), "5");
}
