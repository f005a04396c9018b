#pragma once

#include "alerts/HTAlertView.h"
#include "contacts/CTContactStore.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTApplication;
class HTUserMonogramView;
class PWActivityIndicatorView;
class PWImageView;
class PWLabel;
class _PWLegibilitySettings;

// The offsets that place the goodbye line, the last line and the monogram, by device and
// orientation.
struct HTLogoutProgressAlertLayoutOffsets {
    double goodbyeBaselineFromTop;
    double moreDocumentsBaselineFromBottom;
    double avatarCentreFromViewCentre;
    bool operator==(const HTLogoutProgressAlertLayoutOffsets&) const = default;
};

// The content of the logout progress alert: goodbye to the user by name over the user's monogram,
// and which application is still saving documents (with how many more are).
class HTLogoutProgressAlertView : public HTAlertView {
public:
    explicit HTLogoutProgressAlertView(const FNRect& frame) : HTAlertView(frame) {}
    // The view with its subviews, which need it shared first.
    static std::shared_ptr<HTLogoutProgressAlertView> withFrame(const FNRect& frame);

    // A tablet whose reference height passes 1024 points is a large tablet.
    static HTLogoutProgressAlertLayoutOffsets offsetsFor(bool largeTablet, int orientation);

    const std::optional<CTContact>& userContact() const { return userContact_; }
    void setUserContact(std::optional<CTContact> contact);
    const std::vector<std::shared_ptr<HTApplication>>& pendingApplications() const { return pendingApplications_; }
    void setPendingApplications(std::vector<std::shared_ptr<HTApplication>> applications);
    const std::shared_ptr<_PWLegibilitySettings>& legibilitySettings() const { return legibilitySettings_; }
    void setLegibilitySettings(std::shared_ptr<_PWLegibilitySettings> settings);
    bool isProgressVisible() const { return progressVisible_; }
    void setProgressVisible(bool visible);

    const std::shared_ptr<PWLabel>& goodbyeLabel() const { return goodbyeLabel_; }
    const std::shared_ptr<PWLabel>& savingDocumentsLabel() const { return savingDocumentsLabel_; }
    const std::shared_ptr<PWLabel>& savingDocumentsMoreLabel() const { return savingDocumentsMoreLabel_; }
    const std::shared_ptr<PWLabel>& blameAppNameLabel() const { return blameAppNameLabel_; }
    const std::shared_ptr<PWImageView>& blameAppIconView() const { return blameAppIconView_; }
    const std::shared_ptr<PWView>& blameContainerView() const { return blameContainerView_; }
    const std::shared_ptr<PWView>& savingDocumentsActivityAndLabelContainerView() const { return savingRowView_; }
    const std::shared_ptr<HTUserMonogramView>& userAvatarView() const { return userAvatarView_; }
    const HTLogoutProgressAlertLayoutOffsets& offsets() const { return offsets_; }

    // HTAlertView
    void layoutForInterfaceOrientation(int orientation) override;
    // PWView
    void layoutSubviews() override;

private:
    void _setUpSubviews();
    void _updateGoodbye();
    void _updateUserAvatar();
    void _updateBlame();
    void _updateColors();
    // Places a one-line label so that its first baseline lies at the height.
    static void placeLabelAtBaseline(PWLabel& label, double centreX, double baseline, double maxWidth);

    std::optional<CTContact> userContact_;
    std::vector<std::shared_ptr<HTApplication>> pendingApplications_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    std::shared_ptr<HTUserMonogramView> userAvatarView_;
    std::shared_ptr<PWLabel> goodbyeLabel_;
    std::shared_ptr<PWView> savingRowView_;
    std::shared_ptr<PWActivityIndicatorView> savingDocumentsActivityIndicator_;
    std::shared_ptr<PWLabel> savingDocumentsLabel_;
    std::shared_ptr<PWLabel> savingDocumentsMoreLabel_;
    std::shared_ptr<PWView> blameContainerView_;
    std::shared_ptr<PWImageView> blameAppIconView_;
    std::shared_ptr<PWLabel> blameAppNameLabel_;
    HTLogoutProgressAlertLayoutOffsets offsets_{184, -128, -20};
    bool progressVisible_ = true;
};
