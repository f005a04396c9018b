#pragma once

#include "toolkit/PWView.h"

#include <functional>
#include <memory>
#include <vector>

// A pad of keys for digits: twelve keys in four rows of three (the last row: none, 0, delete),
// each a round button that tells the pad's action which key the finger lifted on (0...9, 10 for
// delete), and its press action when a finger goes down on a key and when it leaves it (lifted or
// cancelled). Main thread only.
class HTNumberPadWithDelegate : public PWView {
public:
    using KeyAction = std::function<void(int key)>;
    using PressAction = std::function<void(bool down)>;
    static constexpr int kDeleteKey = 10;

    HTNumberPadWithDelegate();

    void setKeyAction(KeyAction action) { keyAction_ = std::move(action); }
    void setPressAction(PressAction action) { pressAction_ = std::move(action); }
    // The keys' views, row by row; the bottom left slot holds none.
    const std::vector<std::shared_ptr<PWView>>& keyViews() const { return keyViews_; }
    // Where the key of a slot (0...11, row by row) stands in the pad's bounds, the empty slot too.
    FNRect slotFrame(std::size_t slot) const;
    // Lays the keys out in the pad's bounds.
    void layoutSubviews() override;

    FNSize circleSize() const { return circleSize_; }
    void setCircleSize(FNSize size) { circleSize_ = size; }
    double horizontalSpacing() const { return horizontalSpacing_; }
    void setHorizontalSpacing(double spacing) { horizontalSpacing_ = spacing; }

    void _keyPressed(int key);
    void _keyTouched(bool down);

private:
    std::vector<std::shared_ptr<PWView>> keyViews_;
    KeyAction keyAction_;
    PressAction pressAction_;
    FNSize circleSize_{75, 75};
    double horizontalSpacing_ = 28;
};
