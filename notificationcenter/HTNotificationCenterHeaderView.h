#pragma once

#include "lockscreen-notifications/HTNotificationCell.h"
#include "toolkit/PWTableViewHeaderFooterView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class HTNotificationsClearButton;
class PWControl;
class PWFont;
class PWImageView;
class PWLabel;

// The section header of the notification tables: a 20-point icon at the leading margin, the
// section's title where row text starts, and a clear button at the trailing end that asks for
// confirmation (its expanded state) before the second tap clears. Section infos fill it.
class HTNotificationCenterHeaderView : public PWTableViewHeaderFooterView, public HTModalLayoutCaching {
public:
    using VisibleAction = std::function<bool(const std::shared_ptr<HTNotificationCenterHeaderView>&)>;
    using FinalAction = std::function<void(const std::shared_ptr<HTNotificationCenterHeaderView>&)>;

    explicit HTNotificationCenterHeaderView(std::optional<std::string> reuseIdentifier);

    static std::shared_ptr<PWFont> titleFontForLayoutMode(int layoutMode);
    static double _titleBaseline();
    // A value meant for the large text size, scaled as the headline style is at the user's size.
    static double scaledValueForTextSize(double value);

    const std::shared_ptr<PWImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<HTNotificationsClearButton>& clearButton() const { return clearButton_; }
    const std::string& backdropGroupName() const { return backdropGroupName_; }
    int graphicsQuality() const { return graphicsQuality_; }
    int initialGraphicsQuality() const;
    void setHasClearButton(bool hasClearButton);
    void resetAnimated(bool animated);
    void buttonAction(const std::shared_ptr<PWControl>& sender);
    FNRect contentBounds() const { return bounds(); }
    FNRect _clearButtonFrame() const;
    const VisibleAction& clearButtonVisibleAction() const { return clearButtonVisibleAction_; }
    void setClearButtonVisibleAction(VisibleAction action) { clearButtonVisibleAction_ = std::move(action); }
    const FinalAction& clearButtonFinalAction() const { return clearButtonFinalAction_; }
    void setClearButtonFinalAction(FinalAction action) { clearButtonFinalAction_ = std::move(action); }

    // HTModalLayoutCaching
    int layoutMode() const override { return layoutMode_; }
    void setLayoutMode(int mode) override;
    // PWTableViewHeaderFooterView
    void layoutSubviews() override;

private:
    void _addClearButton();
    void _removeClearButton();

    const std::shared_ptr<PWImageView> iconImageView_;
    const std::shared_ptr<PWLabel> titleLabel_;
    std::shared_ptr<HTNotificationsClearButton> clearButton_;
    std::string backdropGroupName_;
    int graphicsQuality_;
    int layoutMode_ = 0;
    VisibleAction clearButtonVisibleAction_;
    FinalAction clearButtonFinalAction_;
};
