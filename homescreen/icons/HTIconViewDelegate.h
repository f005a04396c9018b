#pragma once

#include <memory>
#include <optional>

class HTIconView;
class PWTouch;

// What an icon view tells its owner (normally the icon controller) and asks of it. Every operation
// is optional: the defaults are what a delegate that does not implement it counts as.
class HTIconViewDelegate {
public:
    virtual ~HTIconViewDelegate() = default;

    virtual void iconTouchBegan(HTIconView&) {}
    // Answers whether it handled the move; an unhandled move highlights the view while the finger
    // is in it.
    virtual bool iconTouchMoved(HTIconView&, const std::shared_ptr<PWTouch>&) { return false; }
    virtual void iconTouchEnded(HTIconView&, bool cancelled) { (void)cancelled; }
    virtual bool iconShouldAllowTap(HTIconView&) { return false; }
    virtual void iconTapped(HTIconView&) {}
    virtual void iconHandleLongPress(HTIconView&) {}
    virtual bool iconCanReceiveGrabbedIcon(HTIconView&, HTIconView& grabbed)
    {
        (void)grabbed;
        return true;
    }
    virtual void iconCloseBoxTapped(HTIconView&) {}
    // Nothing means the icon controller answers.
    virtual std::optional<bool> iconViewDisplaysBadges(HTIconView&) { return std::nullopt; }
    virtual bool iconViewDisplaysCloseBox(HTIconView&) { return false; }
    // The label width the switcher and the car display want, and the car display's scale.
    virtual std::optional<double> iconLabelWidth() const { return std::nullopt; }
    virtual std::optional<double> scale() const { return std::nullopt; }
};

// Told when an icon view moves to another location.
class HTIconViewObserver {
public:
    virtual ~HTIconViewObserver() = default;
    virtual void iconViewDidChangeLocation(HTIconView& view) = 0;
};
