#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <vector>

// Why a banner goes away.
enum HTBannerDismissReason : int {
    HTBannerDismissReasonUnknown = 0,
    HTBannerDismissReasonLaunchedFromBanner = 1,
    HTBannerDismissReasonTimeout = 2,
    HTBannerDismissReasonTransition = 3,
};

// The controller of notification banners, as far as transitions need it: whether a banner is on
// screen, and its dismissal (each one recorded with its reason). Made on first use of
// sharedInstance; sharedInstanceIfExists never makes it. Main thread only.
class HTBannerController : public FNObject {
public:
    struct Dismissal {
        bool animated;
        int reason;
        bool forced;
    };

    static std::shared_ptr<HTBannerController> sharedInstance();
    static std::shared_ptr<HTBannerController> sharedInstanceIfExists();

    // Shows a banner; one that is busy (being touched) stays unless a dismissal is forced.
    void showBanner(bool busy = false);
    bool isShowingBanner() const { return showingBanner_; }
    void dismissBannerWithAnimationReason(bool animated, int reason);
    // Nothing when no banner shows.
    void dismissBannerWithAnimationReasonForceEvenIfBusy(bool animated, int reason, bool force);
    const std::vector<Dismissal>& dismissals() const { return dismissals_; }
    // How opaque banners are drawn; a transition into applications shows them fully again.
    double bannerAlpha() const { return bannerAlpha_; }
    void setBannerAlpha(double alpha) { bannerAlpha_ = alpha; }

private:
    bool showingBanner_ = false;
    bool busy_ = false;
    std::vector<Dismissal> dismissals_;
    double bannerAlpha_ = 1.0;
};
