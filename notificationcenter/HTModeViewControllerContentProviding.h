#pragma once

class HTModeViewController;

// A page of the mode pager: whether its view may leave the pager once the centre is put away
// (a page that keeps live content says no).
class HTModeViewControllerContentProviding {
public:
    virtual ~HTModeViewControllerContentProviding() = default;
    virtual bool canRemoveViewOnDismissal(const HTModeViewController& modeViewController) const = 0;
};
