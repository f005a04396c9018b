#pragma once

#include <memory>
#include <utility>

class HTLayoutState;
class SHSDisplay;

// What shows a display's layout: the display and its current layout state.
class HTDisplayLayoutContext {
public:
    virtual ~HTDisplayLayoutContext() = default;
    virtual std::shared_ptr<SHSDisplay> layoutContextDisplay() const = 0;
    virtual std::shared_ptr<HTLayoutState> layoutContextLayoutState() const = 0;
};

// A display with a layout state given, not read from the display: a transition's own layout.
class HTGivenDisplayLayoutContext : public HTDisplayLayoutContext {
public:
    HTGivenDisplayLayoutContext(std::shared_ptr<SHSDisplay> display, std::shared_ptr<HTLayoutState> layoutState)
        : display_(std::move(display)), layoutState_(std::move(layoutState))
    {
    }
    std::shared_ptr<SHSDisplay> layoutContextDisplay() const override { return display_; }
    std::shared_ptr<HTLayoutState> layoutContextLayoutState() const override { return layoutState_; }

private:
    std::shared_ptr<SHSDisplay> display_;
    std::shared_ptr<HTLayoutState> layoutState_;
};
