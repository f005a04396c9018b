/*
 * Exercises pop-up alert views through their public calls: how they stack, how buttons and fields
 * are numbered, what a delegate hears, when a field loses the keyboard, and how text and buttons
 * are laid out. Tests that depend on time passing hold a virtual clock and advance the run loop by
 * hand. The pop-up stack is reached through static calls and outlives a single test, so the tests
 * dismiss what they pop up.
 */
#include "toolkit/PWAlertView.h"

#include "compositing/GXImage.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWViewRendering.h"

#include <gtest/gtest.h>

namespace {

// Keeps clicks and dismissals in separate lists, so a test can check that one button press
// reported both, each with its index.
struct ClickRecorder : PWAlertViewDelegate {
    std::vector<long> clicked, dismissed;
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index) override { clicked.push_back(index); }
    void alertViewDidDismissWithButtonIndex(const std::shared_ptr<PWAlertView>&, long index) override
    {
        dismissed.push_back(index);
    }
};

} // namespace

// Popped-up views form one stack: only the top shows; dismissing it shows the one beneath again,
// and dismissing a view never popped up changes nothing.
TEST(PWAlertView, OneStackOnlyTheTopShows)
{
    FNVirtualClockScope clock;
    auto first = std::make_shared<PWAlertView>(), second = std::make_shared<PWAlertView>();
    first->popupAlertAnimated(false);
    // Only this pop-up is animated. It counts as visible while its animation still runs, and the
    // view beneath is hidden from the start of it, not from its end.
    second->popupAlertAnimated(true);
    EXPECT_EQ(PWModalView::topMostAlert(), second);
    EXPECT_EQ(PWModalView::visibleAlert(), second);
    EXPECT_TRUE(second->isAnimating());
    EXPECT_FALSE(first->isVisible());
    // The extra 0.1 s carries the clock past the end of the animation rather than exactly onto it.
    FNRunLoopTesting::advanceTimeForTesting(PWModalView::kPopupDuration + 0.1);
    EXPECT_FALSE(second->isAnimating());
    std::make_shared<PWAlertView>()->dismissAnimated(false);
    second->dismissAnimated(false);
    EXPECT_EQ(PWModalView::visibleAlert(), first);
    first->dismissAnimated(false);
    // An empty stack answers null to both questions.
    EXPECT_EQ(PWModalView::topMostAlert(), nullptr);
    EXPECT_EQ(PWModalView::visibleAlert(), nullptr);
}

// Buttons and fields keep their order; a click tells the delegate, then the view goes away.
TEST(PWAlertView, ButtonsFieldsAndClicks)
{
    auto view = std::make_shared<PWAlertView>();
    auto recorder = std::make_shared<ClickRecorder>();
    view->setDelegate(recorder);
    EXPECT_EQ(view->addButtonWithTitle("Cancel"), 0);
    EXPECT_EQ(view->addButtonWithTitle("Delete"), 1);
    view->setCancelButtonIndex(0);
    EXPECT_EQ(view->addTextFieldWithValueLabel("me", "Name"), 0);
    EXPECT_EQ(view->textFieldAtIndex(0)->placeholder(), "Name");
    // With one field, index 1 is just past the end and gives null; a title index past the last
    // button likewise gives no value instead of failing.
    EXPECT_EQ(view->textFieldAtIndex(1), nullptr);
    EXPECT_EQ(view->buttonTitleAtIndex(1), "Delete");
    EXPECT_EQ(view->buttonTitleAtIndex(2), std::nullopt);
    view->popupAlertAnimated(false);
    const FNRect second = view->rectForButtonAtIndex(1);
    // Five units in from the corner is clearly inside the button, so the check does not hang on
    // how edges are counted. A point outside the panel gives -1.
    EXPECT_EQ(view->buttonIndexAtPoint({second.origin.x + 5, second.origin.y + 5}), 1);
    EXPECT_EQ(view->buttonIndexAtPoint({-5, -5}), -1);
    // A single call reports the click and the dismissal with the same index. Being unanimated, it
    // has finished by the time the lists are compared.
    view->dismissWithClickedButtonIndexAnimated(1, false);
    EXPECT_EQ(recorder->clicked, std::vector<long>{1});
    EXPECT_EQ(recorder->dismissed, std::vector<long>{1});
    EXPECT_FALSE(view->isPoppedUp());
}

// A field being typed into stops editing, and its keyboard goes, when its view stops showing:
// dismissed by a button, hidden under another pop-up, or taken out of the container it stood in.
TEST(PWAlertView, AFieldStopsEditingWhenItsViewStopsShowing)
{
    FNVirtualClockScope clock;
    enum class Way { Clicked, Covered, OutOfItsContainer };
    const struct {
        const char* name;
        Way way;
    } cases[] = {{"dismissed by a button", Way::Clicked}, {"hidden under another", Way::Covered}, {"out of its container", Way::OutOfItsContainer}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto view = std::make_shared<PWAlertView>();
        view->addButtonWithTitle("OK");
        view->addTextFieldWithValueLabel("", "Name");
        auto container = std::make_shared<PWView>(FNRect::make(0, 0, 320, 480));
        // Only this case stands in a container; the other two go on the pop-up stack.
        if (test.way == Way::OutOfItsContainer)
            view->showInContainerView(container);
        else
            view->popupAlertAnimated(false);
        auto field = view->textFieldAtIndex(0);
        ASSERT_TRUE(field->becomeFirstResponder());
        ASSERT_TRUE(PWKeyboardIsOrderedIn());
        // Made in every case but popped up only to cover the first view. In the other cases
        // dismissing it below changes nothing.
        auto other = std::make_shared<PWAlertView>();
        switch (test.way) {
        case Way::Clicked:
            view->dismissWithClickedButtonIndexAnimated(0, false);
            break;
        case Way::Covered:
            other->popupAlertAnimated(false);
            break;
        case Way::OutOfItsContainer:
            view->dismissAnimated(false);
            break;
        }
        // A second of virtual time lets work that follows the change run before the checks.
        FNRunLoopTesting::advanceTimeForTesting(1);
        // The field's own state, the shared record of the editing field and the keyboard are
        // checked apart, since one could be cleared while another stayed behind.
        EXPECT_FALSE(field->isEditing());
        EXPECT_EQ(PWTextField::_editingTextField(), nullptr);
        EXPECT_FALSE(PWKeyboardIsOrderedIn());
        // The covering view goes first, as it is on top. Both calls leave the stack empty for the
        // next case, and are harmless repeats where a view has already gone.
        other->dismissAnimated(false);
        view->dismissAnimated(false);
    }
}

// A message limited to some lines takes no more, and the panel is no taller for the rest of it.
TEST(PWAlertView, MessageLineLimit)
{
    auto view = std::make_shared<PWAlertView>();
    std::string message;
    for (int word = 0; word < 80; ++word)
        message += "storage ";
    view->setMessage(message);
    const long unlimited = view->numberOfMessageLinesForWidth(270);
    // Guards the test itself: if the 640 characters fitted in five lines, the limit set next would
    // prove nothing.
    EXPECT_GT(unlimited, 5);
    view->setNumberOfLinesInMessage(5);
    EXPECT_EQ(view->numberOfMessageLinesForWidth(270), 5);
    // The limit of five stays in force, but it is a maximum: a one-line message still takes one
    // line.
    view->setMessage("Short.");
    EXPECT_EQ(view->numberOfMessageLinesForWidth(270), 1);
}

// Two buttons whose titles fit half the panel lie side by side, each taking its own taps; a long
// title, or a third button, stacks them.
TEST(PWAlertView, TwoShortButtonsLieSideBySide)
{
    auto view = std::make_shared<PWAlertView>();
    view->setTitle("Turn Off Airplane Mode");
    view->setMessage("You need to turn it off to send messages.");
    view->addButtonWithTitle("Cancel");
    view->addButtonWithTitle("Settings");
    view->setCancelButtonIndex(0);
    view->popupAlertAnimated(false);
    // The picture is written out for people to look at; the test only requires that rendering
    // gives an image.
    auto image = PWViewRenderImage(view, 2);
    ASSERT_TRUE(image);
    image->writePNGToHostPath(TSBinaryDirectory() + "/alert-two-buttons.png");
    const FNRect left = view->rectForButtonAtIndex(0), right = view->rectForButtonAtIndex(1);
    // The buttons share a top edge and meet exactly, with no gap between them. Their width may
    // differ from half the panel by up to one unit, which leaves room for rounding.
    EXPECT_EQ(left.origin.y, right.origin.y);
    EXPECT_EQ(left.maxX(), right.minX());
    EXPECT_NEAR(left.size.width, view->bounds().size.width / 2, 1);
    EXPECT_EQ(view->buttonIndexAtPoint({left.midX(), left.midY()}), 0);
    EXPECT_EQ(view->buttonIndexAtPoint({right.midX(), right.midY()}), 1);
    // The row of buttons ends at the bottom edge of the panel.
    EXPECT_EQ(right.maxY(), view->bounds().size.height);
    view->dismissAnimated(false);

    // Builds a panel of its own for each set of titles. Buttons count as stacked when the first
    // ends at or above the top of the second; side by side they share a top edge, so the
    // comparison is false.
    auto stacked = [](std::vector<std::string> titles) {
        auto view = std::make_shared<PWAlertView>();
        view->setTitle("Title");
        for (const auto& title : titles)
            view->addButtonWithTitle(title);
        view->popupAlertAnimated(false);
        const bool result = view->rectForButtonAtIndex(0).maxY() <= view->rectForButtonAtIndex(1).minY();
        view->dismissAnimated(false);
        return result;
    };
    // Two buttons, but one title too long for half the panel; then three short titles, where the
    // number of buttons alone forces the stack.
    EXPECT_TRUE(stacked({"Cancel", "Install Tonight and Restart"}));
    EXPECT_TRUE(stacked({"Now", "Later", "Never"}));
}
