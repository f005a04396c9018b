#pragma once

#include "contacts/CTContactStore.h"
#include "lockscreen/HTLockOverlayView.h"

#include <memory>
#include <optional>

class CQMonogrammer;
class _PWLegibilitySettings;
class _PWLegibilityView;

// The current user's picture over a shared device's lock screen: the user's monogram, drawn for
// the overlay's legibility and set off by its shadow, a little above the middle of the overlay.
class HTLockScreenUserPictureView : public HTLockOverlayView {
public:
    static constexpr double kDefaultDiameter = 256;

    HTLockScreenUserPictureView(const FNRect& frame, int style);
    static std::shared_ptr<HTLockScreenUserPictureView> withFrameStyle(const FNRect& frame, int style);

    const std::optional<CTContact>& contact() const { return contact_; }
    // A new contact draws the monogram again; a new diameter waits for the next contact.
    void setContact(std::optional<CTContact> contact);
    double diameter() const { return diameter_; }
    void setDiameter(double diameter) { diameter_ = diameter; }
    double strength() const { return strength_; }
    const std::shared_ptr<_PWLegibilityView>& monogramLegibilityView() const { return monogramLegibilityView_; }

    // Dark initials where the settings draw dark text (style 1, a light background), light ones
    // otherwise: a dark wallpaper's settings come as style 0, whose text is light.
    static std::shared_ptr<CQMonogrammer> _monogrammerForLegibilitySettingsDiameter(const std::shared_ptr<_PWLegibilitySettings>& settings,
                                                                                    double diameter);

    void layoutSubviews() override;

private:
    std::shared_ptr<_PWLegibilitySettings> _legibilitySettings() const;
    void _regenerateImage();

    std::optional<CTContact> contact_;
    double strength_;
    std::shared_ptr<_PWLegibilityView> monogramLegibilityView_;
    double diameter_ = kDefaultDiameter;
};
