#pragma once

#include <memory>

class HTLayoutState;
class SHSDisplay;

// What shows a display's layout: the display and its current layout state.
class HTDisplayLayoutContext {
public:
    virtual ~HTDisplayLayoutContext() = default;
    virtual std::shared_ptr<SHSDisplay> layoutContextDisplay() const = 0;
    virtual std::shared_ptr<HTLayoutState> layoutContextLayoutState() const = 0;
};
