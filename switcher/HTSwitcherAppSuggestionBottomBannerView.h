#pragma once

#include "foundation/FNObject.h"
#include "toolkit/PWView.h"

#include <cstdint>
#include <memory>
#include <string>

class HTAppSwitcherSettings;
class HTBestAppSuggestion;
class HTSlideUpAppGrabberView;
class HTSwitcherAppSuggestionBottomBannerView;
class HTWallpaperEffectView;
class PWFont;
class PWLabel;
class _PWBackdropView;
class _PWBackdropViewSettings;

class HTSwitcherAppSuggestionBottomBannerViewDelegate {
public:
    virtual ~HTSwitcherAppSuggestionBottomBannerViewDelegate() = default;
    virtual void touchesBeganInBottomBannerView(HTSwitcherAppSuggestionBottomBannerView& banner) = 0;
};

// The banner under the deck's cards that offers the current suggestion: the application's icon and
// name and a line saying why, over a tinted copy of the home-screen wallpaper (or a live blur once
// touched). Style 0 is one line (phones in landscape), style 1 two lines. Its frame reaches
// extraBottomLayoutMargin below what is seen, so its lower rounded corners stay hidden. Main thread.
class HTSwitcherAppSuggestionBottomBannerView : public PWView {
public:
    static std::shared_ptr<HTSwitcherAppSuggestionBottomBannerView> make(const FNRect& frame, std::shared_ptr<HTBestAppSuggestion> suggestion,
                                                                         std::uint32_t style);
    HTSwitcherAppSuggestionBottomBannerView(const FNRect& frame, std::shared_ptr<HTBestAppSuggestion> suggestion, std::uint32_t style);
    static double extraBottomLayoutMargin() { return 11.5; }

    const std::shared_ptr<HTBestAppSuggestion>& representedAppSuggestion() const { return suggestion_; }
    std::uint32_t style() const { return style_; }
    bool usesFakeBlur() const { return usesFakeBlur_; }
    void setUsesFakeBlur(bool uses);
    void setDelegate(std::weak_ptr<HTSwitcherAppSuggestionBottomBannerViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<PWView>& contentView() const { return contentView_; }
    const std::shared_ptr<PWLabel>& appLabel() const { return appLabel_; }
    const std::shared_ptr<PWLabel>& descriptionLabel() const { return descriptionLabel_; }
    const std::shared_ptr<HTSlideUpAppGrabberView>& iconView() const { return iconView_; }
    const std::shared_ptr<HTWallpaperEffectView>& fakeWallpaperView() const { return fakeWallpaperView_; }
    const std::shared_ptr<_PWBackdropView>& blurWallpaperView() const { return blurWallpaperView_; }

    // The texts the banner shows for a suggestion in a style.
    static std::string _appTitleForSuggestion(const HTBestAppSuggestion& suggestion);
    static std::string _descriptionStringForSuggestion(const HTBestAppSuggestion& suggestion, std::uint32_t style);
    static std::string _firstWakeGreetingString();

    void layoutSubviews() override;
    void touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;

private:
    void _build();
    std::shared_ptr<PWFont> _labelFont() const;
    std::shared_ptr<PWLabel> _createLabel(const std::string& text);
    void _createIconViewForSuggestion();
    void _configureIconBackgroundView();
    void _configureWallpaperView();
    std::shared_ptr<_PWBackdropViewSettings> _backdropSettings() const;

    const std::uint32_t style_;
    std::shared_ptr<HTBestAppSuggestion> suggestion_;
    std::shared_ptr<HTWallpaperEffectView> fakeWallpaperView_;
    std::shared_ptr<_PWBackdropView> blurWallpaperView_;
    std::shared_ptr<HTAppSwitcherSettings> settings_;
    std::shared_ptr<PWView> contentView_;
    std::shared_ptr<PWLabel> appLabel_;
    std::shared_ptr<PWLabel> descriptionLabel_;
    std::shared_ptr<HTSlideUpAppGrabberView> iconView_;
    bool usesFakeBlur_ = true;
    std::weak_ptr<HTSwitcherAppSuggestionBottomBannerViewDelegate> delegate_;
};
