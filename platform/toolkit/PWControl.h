#pragma once

#include "toolkit/PWView.h"

#include <functional>
#include <memory>
#include <vector>

// What a control tells its targets of, as bits.
enum PWControlEvents : unsigned {
    PWControlEventTouchDown = 1 << 0,
    PWControlEventTouchDownRepeat = 1 << 1,
    PWControlEventTouchDragInside = 1 << 2,
    PWControlEventTouchDragOutside = 1 << 3,
    PWControlEventTouchDragEnter = 1 << 4,
    PWControlEventTouchDragExit = 1 << 5,
    PWControlEventTouchUpInside = 1 << 6,
    PWControlEventTouchUpOutside = 1 << 7,
    PWControlEventTouchCancel = 1 << 8,
    PWControlEventValueChanged = 1 << 12,
    PWControlEventEditingDidBegin = 1 << 16,
    PWControlEventEditingChanged = 1 << 17,
    PWControlEventEditingDidEnd = 1 << 18,
    PWControlEventEditingDidEndOnExit = 1 << 19,
};

// A view that turns one finger into control events for its targets: down, drags inside and
// outside (a finger counts as inside up to 70 points beyond the bounds), up inside or outside,
// cancel; it is highlighted while the finger is inside. A disabled control is not hit, so
// fingers reach what lies beneath it. Targets are held weakly.
class PWControl : public PWView {
public:
    using Action = std::function<void(const std::shared_ptr<PWControl>& sender)>;
    static constexpr double kTrackingSlop = 70;

    PWControl() = default;
    explicit PWControl(const FNRect& frame) : PWView(frame) {}

    void addTargetActionForControlEvents(const std::shared_ptr<FNObject>& target, Action action, unsigned events);
    void removeTargetForControlEvents(const FNObject* target, unsigned events);
    void sendActionsForControlEvents(unsigned events);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    bool isTracking() const { return tracking_; }

    // PWView
    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override;
    void touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesMoved(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesCancelled(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;

private:
    struct Target {
        std::weak_ptr<FNObject> target;
        const FNObject* key;
        Action action;
        unsigned events;
    };
    bool isInsideTracking(FNPoint point) const;

    std::vector<Target> targets_;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool selected_ = false;
    bool tracking_ = false;
    bool inside_ = false;
};
