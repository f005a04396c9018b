#pragma once

#include "alerts/HTAlertView.h"
#include "toolkit/PWTextField.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNNotificationObservation;
class PWActivityIndicatorView;
class PWLabel;
class PWNavigationBar;
class PWTextView;
class TJButton;
class _PWBackdropView;

// The reply field: its editing rectangle sits a little inside the standard one.
class USSDReplyField : public PWTextField {
public:
    using PWTextField::PWTextField;
    FNRect editingRectForBounds(const FNRect& bounds) const override;
};

// What a USSD alert shows: a spinner until the text comes, then the text with a dismissal (and a
// reply button when the network wants an answer); the reply page has its own bar, the text again,
// a field of at most 182 characters and a counter of what is left, standing over the keyboard
// wherever the keyboard says it stands.
class HTUSSDAlertDisplay : public HTAlertView, public PWTextFieldDelegate {
public:
    explicit HTUSSDAlertDisplay(const FNRect& frame);
    static std::shared_ptr<HTUSSDAlertDisplay> make(const FNRect& frame);

    void alertStringAvailable(const std::string& text);
    void displayString(const std::string& text);
    void setAllowsResponse(bool allows);
    bool allowsResponse() const { return allowsResponse_; }

    // The buttons' and bars' actions, as a finger runs them.
    void _replyClicked();
    void _okayClicked();
    void _cancelClicked();
    // The reply field stops editing and the keyboard goes with it (the page going for any reason).
    void _endReplyEditing();

    const std::shared_ptr<TJButton>& dismissButton() const { return dismissButton_; }
    const std::shared_ptr<TJButton>& replyButton() const { return replyButton_; }
    const std::shared_ptr<PWView>& notifyView() const { return notifyView_; }
    const std::shared_ptr<PWView>& replyView() const { return replyView_; }
    const std::shared_ptr<PWNavigationBar>& replyBar() const { return replyBar_; }
    const std::shared_ptr<USSDReplyField>& responseField() const { return responseField_; }
    const std::shared_ptr<PWLabel>& charsRemainingView() const { return charsRemainingView_; }
    const std::shared_ptr<PWTextView>& textView() const { return textView_; }
    const std::shared_ptr<PWActivityIndicatorView>& progressIndicator() const { return progressIndicator_; }

    // HTAlertView
    void alertDisplayWillBecomeVisible() override;
    void alertDisplayBecameVisible() override;
    void layoutSubviews() override;

    // PWTextFieldDelegate
    bool textFieldShouldChangeCharactersInRangeReplacementString(const std::shared_ptr<PWTextField>& field,
                                                                 std::size_t location, std::size_t length,
                                                                 const std::string& replacement) override;

private:
    void _setupResponseBar();
    void _updateCharsRemaining();
    void _centerTextViewInRect(const std::shared_ptr<PWTextView>& view, const FNRect& rect);
    void _buildReplyPage();
    void _layoutReplyPage();
    void _observeKeyboard();
    std::shared_ptr<HTUSSDAlertDisplay> self();

    std::shared_ptr<PWView> background_;
    std::shared_ptr<TJButton> dismissButton_;
    std::shared_ptr<TJButton> replyButton_;
    std::shared_ptr<PWView> notifyView_;
    std::shared_ptr<PWView> replyView_;
    std::shared_ptr<PWNavigationBar> replyBar_;
    std::shared_ptr<_PWBackdropView> keyboardBackdrop_;
    std::shared_ptr<PWLabel> charsRemainingView_;
    std::shared_ptr<PWActivityIndicatorView> progressIndicator_;
    std::shared_ptr<USSDReplyField> responseField_;
    std::shared_ptr<PWTextView> textView_;
    std::shared_ptr<PWTextView> responseMessageView_;
    std::vector<std::shared_ptr<FNNotificationObservation>> keyboardObservations_;
    // Where the keyboard last said it goes while it shows, in the interface's space.
    std::optional<FNRect> keyboardFrame_;
    std::string message_;
    bool allowsResponse_ = false;
    bool replyPageBuilt_ = false;
};
