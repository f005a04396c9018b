#pragma once

#include "toolkit/PWControl.h"

#include <memory>
#include <optional>
#include <string>

class HTUIControlCenterButton;
class PWImage;
class PWImageView;
class PWLabel;

// What a control-centre button tells when it is tapped or its look changes.
class HTUIControlCenterButtonDelegate {
public:
    virtual ~HTUIControlCenterButtonDelegate() = default;
    virtual void buttonTapped(HTUIControlCenterButton& button) = 0;
    virtual void buttonDidChangeState(HTUIControlCenterButton&, unsigned /*state*/) {}
};

// A button of the control centre's rows: a glyph on a plate, circular (type 1, 50 points; 44
// small) or a rounded rectangle (type 2, 60 points; 50 small); type 0 is the glyph alone. Its
// plate fills white when selected and fades while disabled; a glyph without an image is drawn as
// the first letters of its name. A tap (up inside) goes to the delegate. Main thread.
class HTUIControlCenterButton : public PWControl {
public:
    static constexpr int kTypeGlyph = 0;
    static constexpr int kTypeCircular = 1;
    static constexpr int kTypeRoundRect = 2;

    explicit HTUIControlCenterButton(int type);
    static std::shared_ptr<HTUIControlCenterButton> buttonWithType(int type);
    static std::shared_ptr<HTUIControlCenterButton> circularButton() { return buttonWithType(kTypeCircular); }
    static std::shared_ptr<HTUIControlCenterButton> roundRectButton() { return buttonWithType(kTypeRoundRect); }

    int type() const { return type_; }
    void setGlyphImageSelectedGlyphImageName(const std::shared_ptr<PWImage>& glyph, const std::shared_ptr<PWImage>& selected,
                                             const std::optional<std::string>& name);
    const std::optional<std::string>& glyphName() const { return glyphName_; }
    bool useSmallButton() const { return small_; }
    void setUseSmallButton(bool small);
    std::shared_ptr<HTUIControlCenterButtonDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTUIControlCenterButtonDelegate>& delegate) { delegate_ = delegate; }
    // The glyph as drawn now (an image view or the drawn letters).
    const std::shared_ptr<PWView>& glyphView() const { return glyphView_; }

    // PWControl
    void setSelected(bool selected) override;
    void setEnabled(bool enabled) override;
    void setHighlighted(bool highlighted) override;
    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;

protected:
    // Brings the plate and glyph to the state.
    virtual void _updateForStateChange();
    // A made button hands its taps to its delegate and takes its first look.
    static void _prepareButton(const std::shared_ptr<HTUIControlCenterButton>& button);

private:
    void makeGlyphView();

    const int type_;
    bool small_ = false;
    std::shared_ptr<PWImage> glyph_;
    std::shared_ptr<PWImage> selectedGlyph_;
    std::optional<std::string> glyphName_;
    std::shared_ptr<PWView> glyphView_;
    std::weak_ptr<HTUIControlCenterButtonDelegate> delegate_;
};
