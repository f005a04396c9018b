#pragma once

#include "toolkit/PWDynamicAnimator.h"

#include <memory>

// A spring tying a point of an item (an offset from its centre) to an anchor: of a rest length,
// with a frequency (Hz) and a damping ratio; 0 frequency makes it a rigid rod (a pin at 0 length). Its pull does not
// depend on the item's mass. Active while attached, so the animator keeps stepping until the
// behaviour is removed.
class PWAttachmentBehavior : public PWDynamicBehavior {
public:
    PWAttachmentBehavior(std::shared_ptr<PWDynamicItem> item, FNPoint offsetFromCenter, FNPoint anchor);

    FNPoint anchorPoint() const { return anchor_; }
    void setAnchorPoint(FNPoint anchor) { anchor_ = anchor; }
    double length() const { return length_; }
    void setLength(double length) { length_ = length > 0 ? length : 0; }
    double frequency() const { return frequency_; }
    void setFrequency(double frequency) { frequency_ = frequency > 0 ? frequency : 0; }
    double damping() const { return damping_; }
    void setDamping(double damping) { damping_ = damping > 0 ? damping : 0; }

    // PWDynamicBehavior
    void stepWithTimeInterval(double seconds) override;
    bool isActive() const override { return true; }

private:
    const std::shared_ptr<PWDynamicItem> item_;
    const FNPoint offset_;
    FNPoint anchor_;
    double length_ = 0;
    double frequency_ = 0;
    double damping_ = 0;
};
