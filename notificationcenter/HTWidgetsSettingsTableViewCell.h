#pragma once

#include "toolkit/PWTableViewCell.h"

#include <memory>
#include <optional>
#include <string>

class PWImage;
class PWImageView;
class PWLabel;

// A row of the Today edit screen: the item's icon in a 20-point square, its name in white, and
// in the disabled section a small blue dot when the item is new. Enabled rows lie on a darker
// ground.
class HTWidgetsSettingsTableViewCell : public PWTableViewCell {
public:
    static constexpr double kLeadingMargin = 12;
    static constexpr double kIconSize = 20;
    static constexpr double kDotSize = 6;
    static constexpr double kDotCentreX = 5;

    HTWidgetsSettingsTableViewCell(int style, std::optional<std::string> reuseIdentifier);

    bool isWidgetEnabled() const { return widgetEnabled_; }
    void setWidgetEnabled(bool enabled);
    bool showsDot() const { return showsDot_; }
    void setShowsDot(bool shows);
    void setIcon(std::shared_ptr<PWImage> icon);
    const std::shared_ptr<PWLabel>& textLabel() const { return textLabel_; }
    const std::shared_ptr<PWImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<PWImageView>& dotImageView() const { return dotImageView_; }
    const std::shared_ptr<PWView>& backgroundView() const { return backgroundView_; }

    // PWTableViewCell
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    bool widgetEnabled_ = false;
    bool showsDot_ = false;
    std::shared_ptr<PWView> backgroundView_;
    std::shared_ptr<PWLabel> textLabel_;
    std::shared_ptr<PWImageView> iconView_;
    std::shared_ptr<PWImageView> dotImageView_;
};
