#pragma once

#include "toolkit/PWAttributedString.h"
#include "toolkit/PWScrollView.h"

#include <memory>
#include <string>

class PWColor;
class PWFont;
class PWLabel;

// Text of any number of lines, wrapped at words, inside insets, scrolling when it is taller than
// the view. This toolkit's text view shows text only: whether it is
// editable or selectable is kept for those who ask, and no keyboard comes up for it.
class PWTextView : public PWScrollView {
public:
    explicit PWTextView(const FNRect& frame = {});

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    // Styled text in place of the plain text (its string becomes the text).
    void setAttributedText(const PWAttributedString& text);
    // A page of web markup, read into styled text in the view's font and colour
    // (PWMarkupReader); set the font and colour first.
    void setHTMLContent(const std::string& markup);
    std::shared_ptr<PWFont> font() const;
    void setFont(std::shared_ptr<PWFont> font);
    std::shared_ptr<PWColor> textColor() const;
    void setTextColor(std::shared_ptr<PWColor> color);
    // 0 left, 1 centre, 2 right (PWTextAlignment).
    long textAlignment() const { return textAlignment_; }
    void setTextAlignment(long alignment);
    FNEdgeInsets textContainerInset() const { return inset_; }
    void setTextContainerInset(FNEdgeInsets inset);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }
    // How often the scroll indicators were flashed to say there is more to read.
    void flashScrollIndicators() { ++indicatorFlashes_; }
    int indicatorFlashes() const { return indicatorFlashes_; }

    const std::shared_ptr<PWLabel>& textLabel() const { return label_; }

    // PWView: the height the whole text takes at the given width, insets included.
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;

private:
    void installLabel();

    std::string text_;
    long textAlignment_ = 0;
    FNEdgeInsets inset_{8, 0, 8, 0};
    bool editable_ = true;
    bool selectable_ = true;
    int indicatorFlashes_ = 0;
    std::shared_ptr<PWLabel> label_;
};
