#pragma once

#include "toolkit/PWScrollView.h"

#include <memory>

// The paging container of a control-centre button row: a drag that begins on one of the row's
// buttons turns the page, even after the finger rested on the button.
class HTCCPagingButtonScrollView : public PWScrollView {
public:
    using PWScrollView::PWScrollView;

    // PWScrollView
    bool touchesShouldCancelInContentView(const std::shared_ptr<PWView>& view) override;
};
