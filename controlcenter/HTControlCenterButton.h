#pragma once

#include "controlcenter/HTCCButtonLayoutView.h"
#include "hearthui/HTUIControlCenterButton.h"

#include <optional>
#include <string>

// A button of the panel's rows: the module it shows and its place in its row; its look changes
// over a quarter of a second.
class HTControlCenterButton : public HTUIControlCenterButton, public HTCCLayoutButton {
public:
    using HTUIControlCenterButton::HTUIControlCenterButton;
    static std::shared_ptr<HTControlCenterButton> circularButton() { return buttonWithType(kTypeCircular); }
    static std::shared_ptr<HTControlCenterButton> roundRectButton() { return buttonWithType(kTypeRoundRect); }
    static std::shared_ptr<HTControlCenterButton> buttonWithType(int type);

    const std::optional<std::string>& identifier() const { return identifier_; }
    void setIdentifier(std::optional<std::string> identifier) { identifier_ = std::move(identifier); }
    void setSortKey(std::optional<double> key) { sortKey_ = key; }

    // HTCCLayoutButton
    std::optional<double> sortKey() const override { return sortKey_; }
    void setUseSmallButton(bool small) override { HTUIControlCenterButton::setUseSmallButton(small); }

protected:
    void _updateForStateChange() override;

private:
    std::optional<std::string> identifier_;
    std::optional<double> sortKey_;
};
