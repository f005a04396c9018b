#pragma once

#include "contacts/CTContactStore.h"
#include "lockscreen/HTLockOverlayView.h"

#include <memory>
#include <optional>

class HTUserMonogramView;

// The current user's picture over a shared device's lock screen: the user's monogram, a circle of
// the diameter, high in the middle of the overlay.
class HTLockScreenUserPictureView : public HTLockOverlayView {
public:
    static constexpr double kDefaultDiameter = 256;

    HTLockScreenUserPictureView(const FNRect& frame, int style);
    static std::shared_ptr<HTLockScreenUserPictureView> withFrameStyle(const FNRect& frame, int style);

    const std::optional<CTContact>& contact() const { return contact_; }
    void setContact(std::optional<CTContact> contact);
    double diameter() const { return diameter_; }
    void setDiameter(double diameter);
    const std::shared_ptr<HTUserMonogramView>& monogramView() const { return monogramView_; }

    void layoutSubviews() override;

private:
    std::optional<CTContact> contact_;
    double diameter_ = kDefaultDiameter;
    std::shared_ptr<HTUserMonogramView> monogramView_;
};
