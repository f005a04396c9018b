#pragma once

#include "core/HTWindow.h"
#include "foundation/FNValue.h"
#include "toolkit/PWFocusSystem.h"
#include "toolkit/PWView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTAurigaSessionConfiguring;
class PWButton;
class PWFont;
class PWImage;
class PWImageView;
class PWLabel;
class PWTapGestureRecognizer;

// The car's lock-out screen: a centred stack of title, glyph and message, their baselines the
// given distances apart, and a button (or the car's back press) that hands the screen back to
// the car's own interface.
class HTAurigaLockOutView : public PWView, public PWFocusEnvironment {
public:
    static constexpr double kTitleFontSize = 36;
    static constexpr double kTitleMinimumFontSize = 25;
    static constexpr double kMessageFontSize = 16;
    static constexpr double kMessageMinimumFontSize = 10;
    static constexpr double kButtonWidth = 210;
    static constexpr double kButtonHeight = 28;
    static constexpr double kButtonBottomMargin = 16;
    static constexpr long kBackPressType = 7;

    // The separations are numbers; at least one fewer than the elements given.
    static std::shared_ptr<HTAurigaLockOutView>
    make(const FNRect& frame, std::shared_ptr<HTAurigaSessionConfiguring> configuration,
         const std::optional<std::string>& title, const std::shared_ptr<PWImage>& image,
         const std::optional<std::string>& message, const FNValue::Array& baselineSeparations);
    explicit HTAurigaLockOutView(const FNRect& frame, std::shared_ptr<HTAurigaSessionConfiguring> configuration);

    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<PWLabel>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<PWImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<PWButton>& backToOEMButton() const { return backToOEMButton_; }
    const std::shared_ptr<PWTapGestureRecognizer>& backToOEMGestureRecognizer() const { return backToOEMGestureRecognizer_; }
    // Where the car's focus starts.
    std::shared_ptr<PWView> preferredFocusedItem();

    static std::shared_ptr<PWFont> _titleFontOfSize(double size);
    static std::shared_ptr<PWFont> _messageFontOfSize(double size);

    // PWView
    void layoutSubviews() override;
    // PWFocusEnvironment
    std::shared_ptr<PWView> preferredFocusedView() override { return preferredFocusedItem(); }

private:
    void build(const std::optional<std::string>& title, const std::shared_ptr<PWImage>& image,
               const std::optional<std::string>& message, const FNValue::Array& baselineSeparations);
    void _backToOEM();
    void _sizeTitleToFitInFrame(const FNRect& frame);
    void _sizeMessageToFitInFrame(const FNRect& frame);

    const std::shared_ptr<HTAurigaSessionConfiguring> configuration_;
    std::shared_ptr<PWLabel> titleLabel_;
    double titleAscender_ = 0;
    double titleDescender_ = 0;
    std::shared_ptr<PWImageView> imageView_;
    FNSize imageSize_;
    std::shared_ptr<PWLabel> messageLabel_;
    double messageAscender_ = 0;
    double messageDescender_ = 0;
    std::shared_ptr<PWButton> backToOEMButton_;
    std::shared_ptr<PWTapGestureRecognizer> backToOEMGestureRecognizer_;
    std::vector<double> baselineSeparations_;
};

// The window of the car's lock-out screen: secure, so it stays over secure content.
class HTAurigaLockOutWindow : public HTWindow {
public:
    using HTWindow::HTWindow;
    bool _isSecure() const override { return true; }
};
