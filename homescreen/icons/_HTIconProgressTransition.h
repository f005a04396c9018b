#pragma once

#include "foundation/FNObject.h"

class HTIconProgressView;

// One running change of what a progress view shows, stepped by the view's display link. The base
// changes nothing and is complete at once.
class _HTIconProgressTransition : public FNObject {
public:
    virtual void updateViewWithElapsedTime(HTIconProgressView&, double) {}
    virtual void completeTransitionAndUpdateView(HTIconProgressView&) {}
    virtual bool isCompleteWithView(const HTIconProgressView&) const { return true; }
};
