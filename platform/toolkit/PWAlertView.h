#pragma once

#include "toolkit/PWAttributedString.h"
#include "toolkit/PWModalView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PWAlertView;
class PWTextField;
class PWViewController;

// What an alert view tells as its buttons are tapped; every operation is optional.
class PWAlertViewDelegate {
public:
    virtual ~PWAlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long) {}
    virtual void alertViewDidDismissWithButtonIndex(const std::shared_ptr<PWAlertView>&, long) {}
    // Around a presentation of the view by a controller.
    virtual void willPresentAlertView(const std::shared_ptr<PWAlertView>&) {}
    virtual void didPresentAlertView(const std::shared_ptr<PWAlertView>&) {}
};

// A small dialog: a title, a subtitle, a message, text fields and a column of buttons, drawn as one panel. A
// tap on a button tells the delegate and dismisses the view. Button indices count from 0 in the
// order of addition; -1 means none.
class PWAlertView : public PWModalView {
public:
    PWAlertView();

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    // Styled text drawn in the title's place (its runs over the title's font), none for the plain title.
    const std::optional<PWAttributedString>& attributedTitle() const { return attributedTitle_; }
    void setAttributedTitle(std::optional<PWAttributedString> title);
    const std::string& message() const { return message_; }
    void setMessage(const std::string& message);
    // A bold line between the title and the message; empty takes no room.
    const std::string& subtitle() const { return subtitle_; }
    void setSubtitle(const std::string& subtitle);
    // The body text stands under the title like a message.
    void setBodyText(const std::string& text) { setMessage(text); }
    // The most lines the message takes (0: as many as it needs); a longer one ends in an ellipsis.
    long numberOfLinesInMessage() const { return numberOfLinesInMessage_; }
    void setNumberOfLinesInMessage(long lines);
    // The lines the message is drawn in on a panel of the width.
    long numberOfMessageLinesForWidth(double width) const;
    // The same for the title (0: as many as it needs).
    long numberOfLinesInTitle() const { return numberOfLinesInTitle_; }
    void setNumberOfLinesInTitle(long lines);
    long numberOfTitleLinesForWidth(double width) const;
    // The width of the panel on the main screen.
    double panelWidth() const;

    long addButtonWithTitle(const std::string& title);
    long numberOfButtons() const { return long(buttons_.size()); }
    // The button's title, or nothing for an index out of range.
    std::optional<std::string> buttonTitleAtIndex(long index) const;
    // Renames a button; nothing for an index out of range.
    void setButtonTitleAtIndex(long index, const std::string& title);
    long cancelButtonIndex() const { return cancelButtonIndex_; }
    void setCancelButtonIndex(long index);
    long defaultButtonIndex() const { return defaultButtonIndex_; }
    void setDefaultButtonIndex(long index);

    // A text field under the message, with its text and placeholder; answers its index. A hidden
    // field takes no room.
    long addTextFieldWithValueLabel(const std::string& value, const std::string& label);
    const std::vector<std::shared_ptr<PWTextField>>& textFields() const { return textFields_; }
    // A view shown under the message (a spinner, a picture), centred at its own size.
    const std::shared_ptr<PWView>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(const std::shared_ptr<PWView>& view);
    // Whether the accessory stands between the title and the message instead of under the message.
    bool accessoryViewAboveMessage() const { return accessoryViewAboveMessage_; }
    void setAccessoryViewAboveMessage(bool flag);
    std::shared_ptr<PWTextField> textFieldAtIndex(long index) const;
    // Grouped fields adjoin as one block, with no gap between them.
    bool groupsTextFields() const { return groupsTextFields_; }
    void setGroupsTextFields(bool flag);
    // The rows the buttons take: 0 stacks every button on a line of its own; 1 (the default) puts
    // two buttons side by side when both titles fit.
    long numberOfRows() const { return numberOfRows_; }
    void setNumberOfRows(long rows);
    // The undo style marks no button: every title is drawn plain, the default one too.
    bool usesUndoStyle() const { return usesUndoStyle_; }
    void _useUndoStyle(bool flag);
    // A controller whose view the panel holds under the message at the controller's preferred
    // size (narrowed to the panel); none removes it. A change of the size lays the panel out again
    // through preferredContentSizeDidChange.
    const std::shared_ptr<PWViewController>& contentViewController() const { return contentViewController_; }
    void setContentViewController(const std::shared_ptr<PWViewController>& controller);
    void preferredContentSizeDidChange();

    std::shared_ptr<PWAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PWAlertViewDelegate>& delegate) { delegate_ = delegate; }

    // Pops the view up, animated; the delegate hears before it shows and once it is fully shown.
    void show();
    // Tells the delegate of the click, then dismisses the view (as a tap on the button does).
    virtual void dismissWithClickedButtonIndexAnimated(long index, bool animated);
    // Lays the panel out again after a change of its fields (one hidden or shown, a right view).
    void setNeedsRedraw() { redraw(); }
    // The button under a point of the view, or -1.
    long buttonIndexAtPoint(FNPoint point) const;
    // Where a button lies in the view (empty for an index out of range).
    FNRect rectForButtonAtIndex(long index) const;

    // Whether a shell alert shows over an application's own alert (the toolkit dims differently).
    static void setHearthAlertDisplayingOverApplicationAlert(bool flag);
    static bool isHearthAlertDisplayingOverApplicationAlert();

    // PWView
    void touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesCancelled(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;

protected:
    // PWModalView
    FNSize panelSizeForScreenSize(FNSize screen) const override;
    void willShow() override;
    void didShow() override;

private:
    struct Layout {
        double width = 0;
        FNRect title, subtitle, message, accessory;
        std::vector<FNRect> fields, buttons;
        double height = 0;
    };
    Layout layoutForWidth(double width) const;
    double titleHeightForWidth(double width) const;
    // Draws the panel into the layer when it is shown.
    void redraw();

    std::string title_;
    std::optional<PWAttributedString> attributedTitle_;
    std::string message_;
    std::string subtitle_;
    long numberOfLinesInMessage_ = 0;
    long numberOfLinesInTitle_ = 0;
    bool accessoryViewAboveMessage_ = false;
    bool groupsTextFields_ = false;
    long numberOfRows_ = 1;
    bool usesUndoStyle_ = false;
    std::shared_ptr<PWViewController> contentViewController_;
    std::vector<std::string> buttons_;
    std::vector<std::shared_ptr<PWTextField>> textFields_;
    std::shared_ptr<PWView> accessoryView_;
    long cancelButtonIndex_ = -1;
    long defaultButtonIndex_ = -1;
    long pressedButton_ = -1;
    // Shown by show(): its delegate hears when it is in view.
    bool presentingToDelegate_ = false;
    std::weak_ptr<PWAlertViewDelegate> delegate_;
};
