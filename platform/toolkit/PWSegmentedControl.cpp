/*
 * Draws the whole control as one image for its layer and turns touches into a selection. Each
 * change to titles, colours, direction, selection or size ends in invalidateContents, which has
 * makeContentsImage produce a new picture; state changed without it would leave the old picture
 * up. _rectForSegmentAtIndex is the geometry shared by drawing and hit testing, so a mirrored row
 * looks and responds the same way. While a finger moves only the highlight changes; touchesEnded
 * stores the selection and then reports it.
 */
#include "toolkit/PWSegmentedControl.h"

#include "compositing/GXContext.h"
#include "compositing/GXTextLayout.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWViewRendering.h"

#include <algorithm>
#include <cmath>

// No shared_ptr owns the object during construction, so invalidateContents takes its immediate
// branch here.
PWSegmentedControl::PWSegmentedControl(const std::vector<std::string>& items) : titles_(items) { invalidateContents(); }

void PWSegmentedControl::insertSegmentWithTitleAtIndexAnimated(const std::string& title, std::size_t index, bool)
{
    // An iterator past end() would be undefined behaviour, so a large index is cut to the append
    // position.
    index = std::min(index, titles_.size());
    titles_.insert(titles_.begin() + static_cast<std::ptrdiff_t>(index), title);
    // Keeps the same title selected: with segment 1 selected, inserting at 0 or 1 moves the
    // selection to 2, while inserting at 2 leaves it at 1.
    if (selectedSegmentIndex_ != kNoSegment && static_cast<std::size_t>(selectedSegmentIndex_) >= index)
        ++selectedSegmentIndex_;
    invalidateContents();
}

void PWSegmentedControl::removeAllSegments()
{
    titles_.clear();
    selectedSegmentIndex_ = kNoSegment;
    highlightedSegmentIndex_ = kNoSegment;
    invalidateContents();
}

std::string PWSegmentedControl::titleForSegmentAtIndex(std::size_t index) const
{
    return index < titles_.size() ? titles_[index] : std::string();
}

void PWSegmentedControl::setSelectedSegmentIndex(long index)
{
    // Out-of-range values become kNoSegment, so drawing can use the stored index directly: with
    // three titles, 3 and -5 both store -1. No event is sent from here; touchesEnded does that
    // itself.
    if (index < 0 || static_cast<std::size_t>(index) >= titles_.size())
        index = kNoSegment;
    if (index == selectedSegmentIndex_)
        return;
    selectedSegmentIndex_ = index;
    invalidateContents();
}

void PWSegmentedControl::setTintColor(std::shared_ptr<PWColor> color)
{
    tintColor_ = std::move(color);
    invalidateContents();
}

PWSegmentedControl::TextAttributes PWSegmentedControl::titleTextAttributesForState(unsigned state) const
{
    auto found = textAttributes_.find(state);
    // An unset state yields two null pointers, which makeContentsImage fills in with its
    // fallbacks.
    return found != textAttributes_.end() ? found->second : TextAttributes{};
}

void PWSegmentedControl::setTitleTextAttributesForState(const TextAttributes& attributes, unsigned state)
{
    // Replaces the state's whole entry, so passing only a font drops a colour set earlier. Drawing
    // looks up just the normal and selected states.
    textAttributes_[state] = attributes;
    invalidateContents();
}

void PWSegmentedControl::setSemanticContentAttribute(int attribute)
{
    semanticContentAttribute_ = attribute;
    invalidateContents();
}

bool PWSegmentedControl::_segmentsRunRightToLeft() const
{
    if (semanticContentAttribute_ == PWSemanticContentAttributeForceLeftToRight)
        return false;
    if (semanticContentAttribute_ == PWSemanticContentAttributeForceRightToLeft)
        return true;
    // Asked afresh on each call, as are the forced values above, so nothing cached has to be
    // updated when the direction changes.
    return PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
}

FNRect PWSegmentedControl::_rectForSegmentAtIndex(std::size_t index) const
{
    const FNRect b = bounds();
    // Also keeps the unsigned subtraction below from wrapping when index is too large.
    if (titles_.empty() || index >= titles_.size())
        return {};
    const double width = b.width() / static_cast<double>(titles_.size());
    // Mirrors the position, not the numbering: in a row 300 wide with three titles, index 0 starts
    // at x 0 left to right, but takes slot 2 and starts at 200 right to left.
    const std::size_t slot = _segmentsRunRightToLeft() ? titles_.size() - 1 - index : index;
    return FNRect::make(b.minX() + width * static_cast<double>(slot), b.minY(), width, b.height());
}

long PWSegmentedControl::_segmentIndexAtPoint(FNPoint point) const
{
    if (!bounds().containsPoint(point))
        return kNoSegment;
    for (std::size_t index = 0; index < titles_.size(); ++index)
        if (_rectForSegmentAtIndex(index).containsPoint(point))
            return static_cast<long>(index);
    // Reached when there are no titles, or when rounding leaves a point at the edge outside every
    // rectangle.
    return kNoSegment;
}

void PWSegmentedControl::setHighlightedSegmentIndex(long index)
{
    // The selected segment is already filled, so holding it counts as no highlight, and sliding
    // onto it clears the wash from the segment before.
    if (index == selectedSegmentIndex_)
        index = kNoSegment;
    if (index == highlightedSegmentIndex_)
        return;
    highlightedSegmentIndex_ = index;
    invalidateContents();
}

void PWSegmentedControl::touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    PWControl::touchesBegan(touches, event);
    if (isTracking() && !touches.empty())
        setHighlightedSegmentIndex(_segmentIndexAtPoint(touches.front()->locationInView(this)));
}

void PWSegmentedControl::touchesMoved(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    PWControl::touchesMoved(touches, event);
    if (isTracking() && !touches.empty())
        setHighlightedSegmentIndex(_segmentIndexAtPoint(touches.front()->locationInView(this)));
}

void PWSegmentedControl::touchesCancelled(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    PWControl::touchesCancelled(touches, event);
    setHighlightedSegmentIndex(kNoSegment);
}

void PWSegmentedControl::touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    // Read before the base handler runs, because ending the touch may reset the tracking state.
    const bool wasTracking = isTracking();
    const long index = touches.empty() ? kNoSegment : _segmentIndexAtPoint(touches.front()->locationInView(this));
    PWControl::touchesEnded(touches, event);
    setHighlightedSegmentIndex(kNoSegment);
    // Lifting outside the segments or on the one already selected sends nothing, though the
    // highlight has been cleared by now.
    if (!wasTracking || index == kNoSegment || index == selectedSegmentIndex_)
        return;
    // Stored before the event goes out, so a handler reading selectedSegmentIndex sees the new
    // value.
    setSelectedSegmentIndex(index);
    sendActionsForControlEvents(PWControlEventValueChanged);
}

void PWSegmentedControl::setFrame(const FNRect& frame)
{
    // The picture depends on size, so a frame that only moves the control causes no redraw.
    const FNSize before = bounds().size;
    PWControl::setFrame(frame);
    if (bounds().size != before)
        invalidateContents();
}

void PWSegmentedControl::setBounds(const FNRect& bounds)
{
    const FNSize before = this->bounds().size;
    PWControl::setBounds(bounds);
    if (this->bounds().size != before)
        invalidateContents();
}

void PWSegmentedControl::invalidateContents()
{
    // The maker lives on this view's own layer: it must not keep the view alive.
    if (weak_from_this().expired())
        return layer()->setContents(makeContentsImage());
    // shared_from_this throws when no shared_ptr owns the object, which is why that case returned
    // above with an image made at once.
    std::weak_ptr<PWSegmentedControl> weak = std::static_pointer_cast<PWSegmentedControl>(shared_from_this());
    // The lambda captures no titles or colours: the image shows the state at the time it runs.
    // Once the control is gone, lock gives null and so does the maker.
    layer()->setContentsMaker([weak]() -> std::shared_ptr<GXImage> {
        auto control = weak.lock();
        return control ? control->makeContentsImage() : nullptr;
    });
}

std::shared_ptr<GXImage> PWSegmentedControl::makeContentsImage() const
{
    const FNSize size = bounds().size;
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    auto screen = PWScreen::mainScreen();
    GXContext context(size, screen ? screen->scale() : 2);
    const GXColor tint = PWColorToGXColor(tintColor_).value_or(GXColor{0.0, 0.48, 1.0, 1.0});
    const FNRect outer = FNRect::make(0, 0, size.width, size.height);
    const FNRect inner = FNRect::make(1, 1, size.width - 2, size.height - 2);
    // A one-point outline: the rounded shape in the tint with its inside cleared again.
    context.save();
    context.clipToRoundedRect(outer, kCornerRadius);
    context.fillRect(outer, tint);
    context.clipToRoundedRect(inner, kCornerRadius - 1);
    // Copy mode replaces the pixels; blending a transparent colour normally would leave the tint
    // in place. The inner clip stays active for the fills below, so an end segment follows the
    // rounded corners and spares the outline.
    context.fillRect(inner, GXColor{0, 0, 0, 0}, GXBlendMode::Copy);
    if (selectedSegmentIndex_ != kNoSegment)
        context.fillRect(_rectForSegmentAtIndex(static_cast<std::size_t>(selectedSegmentIndex_)), tint);
    // A held segment shows a light wash of the tint under its title.
    if (highlightedSegmentIndex_ != kNoSegment)
        context.fillRect(_rectForSegmentAtIndex(static_cast<std::size_t>(highlightedSegmentIndex_)),
                         GXColor{tint.red, tint.green, tint.blue, tint.alpha * kHighlightAlpha});
    context.restore();
    for (std::size_t index = 1; index < titles_.size(); ++index) {
        // Picks whichever of the two neighbours lies on the left, whose right edge is their
        // boundary. For three segments in 300 points, index 1 gives 100 left to right and 200
        // right to left; the line then covers 99.5 to 100.5, or 199.5 to 200.5.
        const FNRect left = _rectForSegmentAtIndex(_segmentsRunRightToLeft() ? index : index - 1);
        context.fillRect(FNRect::make(std::round(left.maxX()) - 0.5, 0, 1, size.height), tint);
    }
    const TextAttributes normal = titleTextAttributesForState(PWControlStateNormal);
    const TextAttributes selected = titleTextAttributesForState(PWControlStateSelected);
    for (std::size_t index = 0; index < titles_.size(); ++index) {
        const bool isSelected = static_cast<long>(index) == selectedSegmentIndex_;
        const TextAttributes& own = isSelected ? selected : normal;
        // The font falls back from the title's own state to the normal state and then to the
        // system font.
        auto font = own.font ? own.font : normal.font ? normal.font : PWFont::systemFontOfSize(kDefaultFontSize);
        // The colour does not pass through the normal state: a selected title without its own
        // colour turns white, to stand out on the tint fill, and others take the tint.
        std::optional<GXColor> color = PWColorToGXColor(own.foregroundColor);
        if (!color && isSelected)
            color = GXColor{1, 1, 1, 1};
        GXTextAttributes attributes{font->gxFont(), color.value_or(tint)};
        attributes.lineBreak = GXLineBreak::TruncateTail;
        GXTextLayout layout(titles_[index], attributes);
        const FNRect segment = _rectForSegmentAtIndex(index);
        // Leaves 4 points free on each side of the centred title; longer text is cut with a tail
        // ellipsis.
        const FNSize text = layout.sizeForWidth(segment.width() - 8);
        // Rounding starts the text on a whole point: a title 41 wide in a segment from 100 to 200
        // would begin at 129.5 and is moved to 130.
        const FNRect box = FNRect::make(std::round(segment.midX() - text.width / 2), std::round(segment.midY() - text.height / 2),
                                        text.width, text.height);
        layout.drawInRect(context, box);
    }
    return context.takeImage();
}
