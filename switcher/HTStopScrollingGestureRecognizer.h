#pragma once

#include "toolkit/PWGestureRecognizer.h"

// One finger down begins it and the same finger up ends it, so a scroll view can stop where it is
// the moment it is touched. It never keeps another recognizer from its fingers, nor is kept from
// them; its owners leave touch cancelling off, so the touches still reach the views.
class HTStopScrollingGestureRecognizer : public PWGestureRecognizer {
public:
    bool canPreventGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&) const override { return false; }
    bool canBePreventedByGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&) const override { return false; }

protected:
    void touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
};
