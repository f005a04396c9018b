/*
 * Builds the pad's keys at its first layout and carries their touches to the pad's two actions. A
 * finger going down, lifting or being cancelled on a key reaches the pad through _keyTouched, and
 * a lift also through _keyPressed; both forward to an action if one is set. Later layouts reuse
 * the same key views and only place them again.
 */
#include "hearthuiservices/HTNumberPadWithDelegate.h"

#include "compositing/LYLayer.h"
#include "foundation/FNGuardedBlock.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTouch.h"

#include <string>

namespace {

// One key: a round button that reports its key when the finger lifts on it, and the finger's
// coming and going.
class Key : public PWView {
public:
    Key(int key, std::weak_ptr<HTNumberPadWithDelegate> pad) : key_(key), pad_(std::move(pad))
    {
        setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 0.25));
        setOpaque(false);
    }
    void touchesEnded(const Touches&, const std::shared_ptr<PWEvent>&) override
    {
        // The release is reported before the key, so the press action has seen the finger leave
        // when the key action runs. The locked pointer keeps the pad alive through both calls,
        // even if an action drops the last other reference.
        if (auto pad = pad_.lock()) {
            pad->_keyTouched(false);
            pad->_keyPressed(key_);
        }
    }
    void touchesBegan(const Touches&, const std::shared_ptr<PWEvent>&) override
    {
        if (auto pad = pad_.lock())
            pad->_keyTouched(true);
    }
    // Sliding reports nothing; the key counts as down until the touch ends or is cancelled.
    void touchesMoved(const Touches&, const std::shared_ptr<PWEvent>&) override {}
    void touchesCancelled(const Touches&, const std::shared_ptr<PWEvent>&) override
    {
        if (auto pad = pad_.lock())
            pad->_keyTouched(false);
    }

private:
    const int key_;
    // Weak because the pad owns its keys through keyViews_; a strong pointer back would keep both
    // alive for good.
    const std::weak_ptr<HTNumberPadWithDelegate> pad_;
};

constexpr double kVerticalSpacing = 15;

} // namespace

HTNumberPadWithDelegate::HTNumberPadWithDelegate()
{
    setOpaque(false);
}

void HTNumberPadWithDelegate::layoutSubviews()
{
    if (keyViews_.empty()) {
        // Made at the first layout: the keys hold the pad weakly, and it is shared by now.
        const int keys[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 0, kDeleteKey};
        for (int key : keys) {
            // The null entry keeps each index equal to its slot, so 0 stays at slot 10 and delete
            // at slot 11. Code that walks keyViews() has to expect it.
            if (key < 0) {
                keyViews_.push_back(nullptr);
                continue;
            }
            auto view = std::make_shared<Key>(key, FNWeakSelf(this));
            auto label = std::make_shared<PWLabel>();
            label->setText(key == kDeleteKey ? std::string("\u232B") : std::to_string(key));
            label->setFont(PWFont::lightSystemFontOfSize(32));
            label->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
            label->setTextAlignment(PWLabel::Alignment::Center);
            // Without this the label, which covers part of the key, could take the touch meant for
            // the key below it.
            label->setUserInteractionEnabled(false);
            view->addSubview(label);
            addSubview(view);
            keyViews_.push_back(view);
        }
    }
    // The setters for circle size and spacing only store their value, so a change shows once this
    // loop runs again.
    for (std::size_t i = 0; i < keyViews_.size(); ++i) {
        if (!keyViews_[i])
            continue;
        keyViews_[i]->setFrame(slotFrame(i));
        keyViews_[i]->layer()->setCornerRadius(circleSize_.width / 2);
        // The digit sits in the middle of its circle.
        for (const auto& label : keyViews_[i]->subviews())
            label->setFrame(FNRect::make(0, (circleSize_.height - 40) / 2, circleSize_.width, 40));
    }
}

FNRect HTNumberPadWithDelegate::slotFrame(std::size_t slot) const
{
    const FNRect b = bounds();
    // With circles of 75 and spacing 28 a row is 3 * 75 + 2 * 28 = 281 wide, so in a pad 320 wide
    // with its origin at 0 the left edge is 19.5. Slot 10 is column 1 of row 3: x = 19.5 + 103 =
    // 122.5 and y = 3 * 90 = 270. A pad narrower than the row lets it stick out equally on both
    // sides.
    const double rowWidth = 3 * circleSize_.width + 2 * horizontalSpacing_;
    const double left = b.origin.x + (b.size.width - rowWidth) / 2;
    const double x = left + static_cast<double>(slot % 3) * (circleSize_.width + horizontalSpacing_);
    // The division must stay in whole numbers, before the cast, to give the row; dividing as
    // doubles would shift each key in a row further down.
    const double y = b.origin.y + static_cast<double>(slot / 3) * (circleSize_.height + kVerticalSpacing);
    return FNRect::make(x, y, circleSize_.width, circleSize_.height);
}

void HTNumberPadWithDelegate::_keyPressed(int key)
{
    if (keyAction_)
        keyAction_(key);
}

void HTNumberPadWithDelegate::_keyTouched(bool down)
{
    if (pressAction_)
        pressAction_(down);
}
