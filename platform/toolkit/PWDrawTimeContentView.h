#pragma once

#include "toolkit/PWView.h"

// A view whose layer's contents depend on what else is on screen: it is told just before each
// drawing of the tree it lies in reads them, hidden or not, and may settle them then.
class PWDrawTimeContentView : public PWView {
public:
    using PWView::PWView;

    virtual void willBeDrawn() = 0;
};
