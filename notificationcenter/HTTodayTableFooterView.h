#pragma once

#include "toolkit/PWAttributedString.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class FNNotificationObservation;
class HTAttributionWrapperViewController;
class HTControlColorSettings;
class HTNotificationControlColorSettings;
class HTNotificationSeparatorView;
class HTNotificationVibrantButton;
class PWColor;
class PWImage;
class PWLabel;

inline constexpr const char* HTNotificationCenterAvailableWidgetsUpdatedNotification = "HTNotificationCenterAvailableWidgetsUpdatedNotification";
inline constexpr const char* HTNotificationCenterNewWidgetsCountKey = "HTNotificationCenterNewWidgetsCount";

// "3 New Widgets Available", the number drawn as a small filled pill standing on the text's
// descender: round for one digit, wider by the font's cap height for more. The sentence is the
// locale's plural form for the count. Its taps are its own touch-up-inside.
class HTNewWidgetsButton : public PWButton {
public:
    static std::shared_ptr<HTNewWidgetsButton> withColorSettings(const std::shared_ptr<HTNotificationControlColorSettings>& settings);

    std::uint32_t badgeNumber() const { return badgeNumber_; }
    void setBadgeNumber(std::uint32_t number);
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    const std::string& numberText() const { return numberText_; }
    void setNumberText(std::string text) { numberText_ = std::move(text); }
    // The sentence drawn as a backdrop overlay, and over it in the overlay colours (this one takes
    // the touches).
    const std::shared_ptr<PWButton>& vibrantButton() const { return vibrantButton_; }
    const std::shared_ptr<PWButton>& overlayButton() const { return overlayButton_; }
    void updateForContentCategorySizeChange();

    static std::shared_ptr<PWFont> _textFont();
    static std::shared_ptr<PWFont> _numberFont();
    // The pill's size for the digits.
    static FNSize _numberLabelSizeForText(const std::string& numberText);
    // The sentence in the colour, the number in it drawn as a pill of the colour.
    PWAttributedString _attributedStringWithColor(const std::shared_ptr<PWColor>& color) const;

    // PWControl
    void setHighlighted(bool highlighted) override;
    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;

private:
    void _updateButtons();
    void _setAttributedTitleForButtonWithSettings(PWButton& button, const std::shared_ptr<HTControlColorSettings>& settings) const;
    std::shared_ptr<PWImage> _numberImageWithColor(const std::shared_ptr<PWColor>& color) const;
    void _buttonStateChanged();

    std::shared_ptr<PWButton> vibrantButton_;
    std::shared_ptr<PWButton> overlayButton_;
    std::shared_ptr<HTNotificationControlColorSettings> colorSettings_;
    std::uint32_t badgeNumber_ = 0;
    std::string text_;
    std::string numberText_;
};

// The end of the Today page: a separator, the edit button, while new widgets wait to be noticed
// the new-widgets button, and under them the widgets' attribution. While the device is passcode
// locked both buttons are hidden and the attribution moves up to the top.
class HTTodayTableFooterView : public PWView {
public:
    static constexpr double kButtonTop = 27;
    static constexpr double kAttributionSpacing = 15;
    static constexpr double kBottomSpacing = 25;
    static constexpr double kFadeDuration = 0.3;

    static std::shared_ptr<HTTodayTableFooterView> make(const FNRect& frame);
    ~HTTodayTableFooterView() override;

    const std::shared_ptr<HTNotificationVibrantButton>& button() const { return button_; }
    const std::shared_ptr<HTNewWidgetsButton>& newWidgetsButton() const { return newWidgetsButton_; }
    const std::shared_ptr<HTNotificationSeparatorView>& separatorView() const { return separatorView_; }
    // Both buttons send the action.
    void addTargetAction(const std::shared_ptr<FNObject>& target, PWControl::Action action);
    int layoutMode() const { return layoutMode_; }
    void setLayoutMode(int mode);
    // The source of the attribution view (added here) and of its height.
    const std::shared_ptr<HTAttributionWrapperViewController>& attributionViewController() const { return attributionViewController_; }
    void setAttributionViewController(const std::shared_ptr<HTAttributionWrapperViewController>& controller);
    void setVisibleWidgetsIDs(const std::vector<std::string>& identifiers);
    // Where the widgets' attribution starts.
    double _attributionOriginY() const;

    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;

private:
    explicit HTTodayTableFooterView(const FNRect& frame) : PWView(frame) {}
    void build();
    static bool isLocked();
    double _buttonBottomPadding() const;
    double _editButtonWidth() const;
    double _editButtonHeight() const;
    void _updateForLockStateDidChange(bool animated);
    void _availableWidgetsUpdated(std::uint32_t count);
    void _updateAttributionFrame();

    std::shared_ptr<HTNewWidgetsButton> newWidgetsButton_;
    std::shared_ptr<HTNotificationVibrantButton> button_;
    std::shared_ptr<HTNotificationSeparatorView> separatorView_;
    std::shared_ptr<HTAttributionWrapperViewController> attributionViewController_;
    int layoutMode_ = 0;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
