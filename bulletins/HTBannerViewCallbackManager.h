#pragma once

#include "foundation/FNObject.h"

#include <memory>

class HTUIBannerSource;
class PWView;

// Sends a banner view's source the appear and dismiss callbacks of that view, each at most once
// and always in the order will appear, did appear, will dismiss, did dismiss, even when a later
// stage is reported first. Main thread only.
class HTBannerViewCallbackManager : public FNObject {
public:
    // The view's banner context's source is taken now; nullptr for a manager of no view.
    HTBannerViewCallbackManager(std::shared_ptr<PWView> view, std::shared_ptr<HTUIBannerSource> source);
    // A source that saw its view appear always sees it dismissed.
    ~HTBannerViewCallbackManager() override;

    void noteWillAppear();
    void noteDidAppear();
    void noteWillDismissWithReason(int reason);
    void noteDidDismissWithReason(int reason);
    // Catches up with the stage the other manager has reached (its dismiss reason with it).
    void matchPreviousCallbacks(const HTBannerViewCallbackManager& other);

    bool hasSentAnyCallback() const { return sentWillAppear_ || sentDidAppear_ || sentWillDismiss_ || sentDidDismiss_; }
    bool sentWillAppear() const { return sentWillAppear_; }
    bool sentDidAppear() const { return sentDidAppear_; }
    bool sentWillDismiss() const { return sentWillDismiss_; }
    bool sentDidDismiss() const { return sentDidDismiss_; }

private:
    std::shared_ptr<PWView> view_;
    std::shared_ptr<HTUIBannerSource> source_;
    bool sentWillAppear_ = false;
    bool sentDidAppear_ = false;
    bool sentWillDismiss_ = false;
    bool sentDidDismiss_ = false;
    int dismissReason_ = 0;
};
