#pragma once

#include "hearthui/HTUIControlCenterButton.h"
#include "toolkit/PWControl.h"
#include "toolkit/_PWSettings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class FNNotificationObservation;
class HTUIControlCenterLabel;
class PWFont;
class PWImage;
class PWVisualEffect;
class PWVisualEffectView;

// One wide tappable area of the streaming and sharing section: a glyph and a text over a
// background that brightens while a finger or an open menu of the area holds it. On a tablet and
// in landscape it is drawn as a rounded button; on a phone in portrait as a plain stretch of the
// panel. Its look follows the control-centre tunables and the reduce-transparency setting.
class HTCCButtonLikeSectionView : public PWControl, public HTUIControlCenterButtonDelegate, public _PWSettingsKeyObserver {
public:
    static constexpr std::uint32_t kCornerTopLeft = 1;
    static constexpr std::uint32_t kCornerTopRight = 2;
    static constexpr std::uint32_t kCornerBottomLeft = 4;
    static constexpr std::uint32_t kCornerBottomRight = 8;
    static constexpr std::uint32_t kAllCorners = 15;
    static constexpr double kCornerRadius = 14;

    static std::shared_ptr<HTCCButtonLikeSectionView> make(const FNRect& frame);
    explicit HTCCButtonLikeSectionView(const FNRect& frame);
    ~HTCCButtonLikeSectionView() override;

    void setText(const std::optional<std::string>& text);
    void setNumberOfLines(int lines);
    std::shared_ptr<PWFont> font() const;
    void setFont(const std::shared_ptr<PWFont>& font);
    // Both glyphs become the image; a missing image leaves the glyph drawn from its name.
    void setImage(const std::shared_ptr<PWImage>& image, const std::optional<std::string>& fallbackName = std::nullopt);
    bool isShowingMenu() const { return showingMenu_; }
    void setShowingMenu(bool showing);
    std::uint32_t roundCorners() const { return roundCorners_; }
    void setRoundCorners(std::uint32_t corners);
    // Highlighted while a menu of the area is open, else while a finger holds it.
    bool isHighlighted() const { return showingMenu_ || PWControl::isHighlighted(); }
    bool _shouldUseButtonAppearance() const;
    std::shared_ptr<PWImage> _backgroundImageWithRoundCorners(std::uint32_t corners) const;
    static bool _shouldAnimatePropertyWithKey(const std::string& key);
    // PWView: hidden fades in an animation, as _shouldAnimatePropertyWithKey says.
    bool _animatesHidden() const override { return _shouldAnimatePropertyWithKey("hidden"); }
    void prepareBackgroundLayerForAnimation();

    const std::shared_ptr<HTUIControlCenterButton>& button() const { return button_; }
    const std::shared_ptr<HTUIControlCenterLabel>& label() const { return label_; }
    const std::shared_ptr<PWVisualEffectView>& vibrantDarkenLayer() const { return vibrantDarkenLayer_; }
    const std::shared_ptr<PWView>& tintingDarkenLayer() const { return tintingDarkenLayer_; }

    // PWControl
    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    // PWView
    void layoutSubviews() override;
    // HTUIControlCenterButtonDelegate
    void buttonTapped(HTUIControlCenterButton&) override {}
    void buttonDidChangeState(HTUIControlCenterButton& button, unsigned state) override;
    // _PWSettingsKeyObserver
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;

private:
    void _prepare();
    void _updateEffects();
    void _updateBackgroundForStateChange();
    void _updateForReduceTransparencyChange() { _updateBackgroundForStateChange(); }

    std::shared_ptr<PWVisualEffect> normalStateEffect_;
    std::shared_ptr<PWVisualEffect> highlightedStateEffect_;
    std::shared_ptr<PWVisualEffectView> vibrantDarkenLayer_;
    std::shared_ptr<PWView> tintingDarkenLayer_;
    std::shared_ptr<HTUIControlCenterButton> button_;
    std::shared_ptr<HTUIControlCenterLabel> label_;
    bool showingMenu_ = false;
    std::uint32_t roundCorners_ = kAllCorners;
    std::shared_ptr<_PWSettingsKeyObserverForwarder> settingsForwarder_;
    std::shared_ptr<FNNotificationObservation> reduceTransparencyObservation_;
};
