#pragma once

#include "car/HTCollectionViewCell.h"

#include <memory>

class HTAurigaSessionConfiguring;
class HTBannerContextView;
class HTUIBannerContext;

// The car banner list's cell: hosts the banner chrome of one context (day or night backdrop, no
// grabber), which asks the context's source for the car banner view.
class HTAurigaBannerCell : public HTCollectionViewCell {
public:
    static constexpr long kDayBackdropStyle = 2010;
    static constexpr long kNightBackdropStyle = 2030;

    const std::shared_ptr<HTAurigaSessionConfiguring>& aurigaSessionConfiguration() const { return configuration_; }
    void setAurigaSessionConfiguration(std::shared_ptr<HTAurigaSessionConfiguring> configuration)
    {
        configuration_ = std::move(configuration);
    }
    const std::shared_ptr<HTBannerContextView>& contextView() const { return contextView_; }

    std::shared_ptr<HTUIBannerContext> bannerContext() const;
    void setBannerContext(const std::shared_ptr<HTUIBannerContext>& context);
    // Whether the banner takes the car's screen from the vehicle's own interface while shown.
    bool shouldBorrowScreen() const;
    bool canBecomeFirstResponder() const { return false; }
    bool _disableRasterizeInAnimations() const { return true; }

    void noteWillAppear();
    void noteDidAppear();
    void noteWillDismissWithReason(int reason);
    void noteDidDismiss();

    // HTCollectionViewCell
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<HTAurigaSessionConfiguring> configuration_;
    std::shared_ptr<HTBannerContextView> contextView_;
};
