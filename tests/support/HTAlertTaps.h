#pragma once

#include "toolkit/PWAlertView.h"
#include "toolkit/PWButton.h"
#include "support/HTWaitUntilTouchable.h"
#include "toolkit/PWTouchInjector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A finger on the middle of the sheet's button of the title, as a user taps it: once the sheet has
// popped up, since a sheet in motion takes no touches.
inline void HTTapAlertButtonTitled(const std::shared_ptr<PWAlertView>& sheet, const std::string& title)
{
    for (long index = 0; index < sheet->numberOfButtons(); ++index) {
        if (sheet->buttonTitleAtIndex(index) != title)
            continue;
        const FNRect button = sheet->rectForButtonAtIndex(index);
        const FNPoint point{sheet->frame().origin.x + button.origin.x + button.size.width / 2,
                            sheet->frame().origin.y + button.origin.y + button.size.height / 2};
        HTWaitUntilTouchableAtPoint(sheet, point);
        PWTouchInjector().tapAtPoint(point);
        return;
    }
    ADD_FAILURE() << "no button " << title;
}

// The button of the title anywhere under the view (front-most last), or nullptr.
inline std::shared_ptr<PWButton> HTButtonTitledUnderView(const std::shared_ptr<PWView>& view, const std::string& title)
{
    if (!view)
        return nullptr;
    if (auto button = std::dynamic_pointer_cast<PWButton>(view); button && button->titleForState(0) == title)
        return button;
    std::shared_ptr<PWButton> found;
    for (const auto& subview : view->subviews())
        if (auto inner = HTButtonTitledUnderView(subview, title))
            found = inner;
    return found;
}
