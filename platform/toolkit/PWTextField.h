#pragma once

#include "toolkit/PWAttributedString.h"
#include "toolkit/PWControl.h"

#include <memory>
#include <string>
#include <utility>

class PWButton;
class PWColor;
class PWFont;
class PWImage;
class PWImageView;
class PWLabel;
class PWTextField;

// When the clear button shows (and only over some text).
enum PWTextFieldViewMode : long {
    PWTextFieldViewModeNever = 0,
    PWTextFieldViewModeWhileEditing = 1,
    PWTextFieldViewModeUnlessEditing = 2,
    PWTextFieldViewModeAlways = 3,
};

// What a text field asks and tells as it is edited; every operation is optional.
class PWTextFieldDelegate {
public:
    virtual ~PWTextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(const std::shared_ptr<PWTextField>&) { return true; }
    virtual void textFieldDidBeginEditing(const std::shared_ptr<PWTextField>&) {}
    // Not asked when the editing is ended by force.
    virtual bool textFieldShouldEndEditing(const std::shared_ptr<PWTextField>&) { return true; }
    virtual void textFieldDidEndEditing(const std::shared_ptr<PWTextField>&) {}
    // The return key; the field sends editing-did-end-on-exit when the answer is yes.
    virtual bool textFieldShouldReturn(const std::shared_ptr<PWTextField>&) { return true; }
    virtual bool textFieldShouldClear(const std::shared_ptr<PWTextField>&) { return true; }
    // A change the keyboard would make: the characters in the byte range are replaced.
    virtual bool textFieldShouldChangeCharactersInRangeReplacementString(const std::shared_ptr<PWTextField>&,
                                                                         std::size_t location, std::size_t length,
                                                                         const std::string& replacement)
    {
        (void)location, (void)length, (void)replacement;
        return true;
    }
};

// One line of editable text. A tap (or becomeFirstResponder) starts editing when the delegate
// agrees, and the nearest scroll view around it shows it unless it declines; only one field of
// the process edits at a time, so starting another ends this one.
// While editing, the keyboard's text (insertText, deleteBackward, a newline for the return key)
// changes the text through the delegate and sends editing-changed. Its parts are a background
// image view filling it, a text label view over the text rectangle, and a clear button that
// empties the field. The text label view draws the text (the placeholder, in grey, while there is
// none) in the field's font, colour and alignment.
class PWTextField : public PWControl {
public:
    explicit PWTextField(const FNRect& frame = {});
    ~PWTextField() override;

    const std::string& text() const { return text_; }
    virtual void setText(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    const std::shared_ptr<PWColor>& textColor() const { return textColor_; }
    void setTextColor(std::shared_ptr<PWColor> color);
    const std::shared_ptr<PWFont>& font() const { return font_; }
    void setFont(std::shared_ptr<PWFont> font);
    long textAlignment() const { return textAlignment_; }
    void setTextAlignment(long alignment);
    long clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(long mode);
    // The keyboard's return key kind (9: done) and look (1: dark), for the keyboard to show.
    long returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(long type) { returnKeyType_ = type; }
    long keyboardAppearance() const { return keyboardAppearance_; }
    void setKeyboardAppearance(long appearance) { keyboardAppearance_ = appearance; }
    // A secure field shows a bullet for each character of its text.
    bool isSecureTextEntry() const { return secureTextEntry_; }
    void setSecureTextEntry(bool secure)
    {
        secureTextEntry_ = secure;
        _updateTextLabel();
    }
    // The text as drawn: bullets in a secure field.
    std::string displayedText() const;
    // The keyboard's kind, capitalisation and correction, for the keyboard to follow.
    long keyboardType() const { return keyboardType_; }
    void setKeyboardType(long type) { keyboardType_ = type; }
    long autocapitalizationType() const { return autocapitalizationType_; }
    void setAutocapitalizationType(long type) { autocapitalizationType_ = type; }
    long autocorrectionType() const { return autocorrectionType_; }
    void setAutocorrectionType(long type) { autocorrectionType_ = type; }
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool flag)
    {
        adjustsFontSizeToFitWidth_ = flag;
        _updateTextLabel();
    }
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double size)
    {
        minimumFontSize_ = size;
        _updateTextLabel();
    }
    const std::shared_ptr<PWImage>& background() const { return background_; }
    void setBackground(std::shared_ptr<PWImage> image);
    // A view at the field's right end (a button), shown by its mode; the text stops before it.
    const std::shared_ptr<PWView>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<PWView> view);
    long rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(long mode);
    bool isRightViewShowing() const;
    virtual FNRect rightViewRectForBounds(const FNRect& bounds) const;

    std::shared_ptr<PWTextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PWTextFieldDelegate>& delegate) { delegate_ = delegate; }

    // A view of the field's owner that types into the field in place of the keyboard (the owner
    // shows it and hands its keys to insertText and deleteBackward).
    const std::shared_ptr<PWView>& inputView() const { return inputView_; }
    void setInputView(std::shared_ptr<PWView> view) { inputView_ = std::move(view); }

    bool isEditing() const { return editing_; }
    // Starting needs the delegate's yes; ending too, unless forced. Each answers whether the
    // field edits (starting) or stopped editing (ending). With the keyboard's automatic
    // appearance on, starting orders the keyboard in and ending (resigned or forced) orders it
    // out, unless another field takes over the editing; a field with an input view of its own
    // orders it out as it starts.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool endEditingForced(bool force);
    bool isFirstResponder() const { return editing_; }
    // The field editing now, if any.
    static std::shared_ptr<PWTextField> _editingTextField();

    // The keyboard.
    void insertText(const std::string& text);
    void deleteBackward();
    // The pasteboard's text put in at the end as one change (line breaks and all), asked of the
    // delegate like any other.
    void paste(const std::string& text);

    virtual FNRect textRectForBounds(const FNRect& bounds) const;
    virtual FNRect editingRectForBounds(const FNRect& bounds) const;
    virtual FNRect clearButtonRectForBounds(const FNRect& bounds) const;
    virtual FNRect placeholderRectForBounds(const FNRect& bounds) const { return textRectForBounds(bounds); }
    bool isClearButtonShowing() const;

    // The parts, in the view tree once the field is shared.
    const std::shared_ptr<PWLabel>& _textLabelView();
    const std::shared_ptr<PWImageView>& _backgroundView();
    const std::shared_ptr<PWButton>& _clearButton();

    // PWView
    void layoutSubviews() override;
    FNSize sizeThatFits(FNSize size) const override;
    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override;
    void touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void didMoveToWindow() override;

private:
    // Ends the editing; the keyboard goes with it unless another field is taking it over.
    bool finishEditing(bool force, bool keyboardGoes);
    // In a window, with neither it nor any view above it (the window included) hidden.
    bool isShownInWindow() const;
    void installParts();
    void replaceCharacters(std::size_t location, std::size_t length, const std::string& replacement);
    void clear();
    // The label shows what the field holds now.
    void _updateTextLabel();
    std::shared_ptr<PWTextField> self();

    std::string text_;
    std::string placeholder_;
    std::shared_ptr<PWColor> textColor_;
    std::shared_ptr<PWFont> font_;
    long textAlignment_ = PWTextAlignmentNatural;
    long clearButtonMode_ = PWTextFieldViewModeNever;
    long returnKeyType_ = 0;
    long keyboardAppearance_ = 0;
    bool secureTextEntry_ = false;
    long keyboardType_ = 0;
    long autocapitalizationType_ = 2;
    long autocorrectionType_ = 0;
    bool adjustsFontSizeToFitWidth_ = false;
    double minimumFontSize_ = 0;
    bool editing_ = false;
    std::shared_ptr<PWImage> background_;
    std::shared_ptr<PWView> rightView_;
    std::shared_ptr<PWView> inputView_;
    long rightViewMode_ = PWTextFieldViewModeNever;
    std::shared_ptr<PWImageView> backgroundView_;
    std::shared_ptr<PWLabel> textLabelView_;
    std::shared_ptr<PWButton> clearButton_;
    std::weak_ptr<PWTextFieldDelegate> delegate_;
};
