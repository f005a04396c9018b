#pragma once

#include "toolkit/PWButton.h"

#include <memory>

// The button of a row action, behind a swiped row: a titled button of one of the toolkit's
// styles (0 the default, 1 destructive, 2 normal), as tall as the row. Subclasses draw their
// own; a subclass made by name is set up through `_configureWithStyle` like one made here.
class _PWTableViewCellActionButton : public PWButton {
public:
    template <typename Button = _PWTableViewCellActionButton> static std::shared_ptr<Button> actionButtonWithStyle(int style)
    {
        auto button = std::make_shared<Button>();
        button->_configureWithStyle(style);
        return button;
    }

    int actionButtonStyle() const { return style_; }
    // Keeps the style and gives the title its white colour; subclasses add their own setup.
    virtual void _configureWithStyle(int style);

private:
    int style_ = 0;
};
