#pragma once

#include "toolkit/PWControl.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class GXImage;
class PWColor;
class PWFont;

// How a view orders what it lays out along a line: as the application does, or always one way.
enum PWSemanticContentAttribute : int {
    PWSemanticContentAttributeUnspecified = 0,
    PWSemanticContentAttributeForceLeftToRight = 3,
    PWSemanticContentAttributeForceRightToLeft = 4,
};

// A row of titled segments of equal width in a rounded outline, one of them (or none) selected
// and filled with the tint. A finger down on a segment other than the selected one tints it
// lightly while it stays on it; lifted there it selects it and sends value-changed; the
// segments run right to left when the application does, unless the content attribute forces a
// direction. Drawn into the layer's contents when they are next looked at after a change.
class PWSegmentedControl : public PWControl {
public:
    static constexpr long kNoSegment = -1;
    static constexpr double kCornerRadius = 4;
    static constexpr double kDefaultFontSize = 13;
    // How much of the tint a held segment shows.
    static constexpr double kHighlightAlpha = 0.2;

    // What a title is drawn with in a state; none falls back to the normal state's, then to the
    // tint (normal) or white (selected), and the system font.
    struct TextAttributes {
        std::shared_ptr<PWColor> foregroundColor;
        std::shared_ptr<PWFont> font;
    };

    PWSegmentedControl() = default;
    explicit PWSegmentedControl(const std::vector<std::string>& items);

    std::size_t numberOfSegments() const { return titles_.size(); }
    // An index past the end appends. Nothing animates here.
    void insertSegmentWithTitleAtIndexAnimated(const std::string& title, std::size_t index, bool animated);
    void removeAllSegments();
    std::string titleForSegmentAtIndex(std::size_t index) const;
    // kNoSegment when none is; an index outside the segments selects none.
    long selectedSegmentIndex() const { return selectedSegmentIndex_; }
    void setSelectedSegmentIndex(long index);

    const std::shared_ptr<PWColor>& tintColor() const { return tintColor_; }
    void setTintColor(std::shared_ptr<PWColor> color);
    TextAttributes titleTextAttributesForState(unsigned state) const;
    void setTitleTextAttributesForState(const TextAttributes& attributes, unsigned state);
    int semanticContentAttribute() const { return semanticContentAttribute_; }
    void setSemanticContentAttribute(int attribute);
    // Whether segment 0 sits at the right edge.
    bool _segmentsRunRightToLeft() const;
    // The segment a finger holds down, tinted lightly until it lifts or leaves it (kNoSegment none).
    long _highlightedSegmentIndex() const { return highlightedSegmentIndex_; }
    // The segment under a point of the bounds, kNoSegment outside them.
    long _segmentIndexAtPoint(FNPoint point) const;
    FNRect _rectForSegmentAtIndex(std::size_t index) const;

    // PWControl
    void touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesMoved(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesCancelled(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    // PWView
    void setFrame(const FNRect& frame) override;
    void setBounds(const FNRect& bounds) override;

private:
    void invalidateContents();
    void setHighlightedSegmentIndex(long index);
    std::shared_ptr<GXImage> makeContentsImage() const;

    std::vector<std::string> titles_;
    long selectedSegmentIndex_ = kNoSegment;
    long highlightedSegmentIndex_ = kNoSegment;
    std::shared_ptr<PWColor> tintColor_;
    std::map<unsigned, TextAttributes> textAttributes_;
    int semanticContentAttribute_ = PWSemanticContentAttributeUnspecified;
};
