#pragma once

#include "layout/HTAppView.h"
#include "switcher/HTSwitcherWallpaperPageContentView.h"

#include <memory>

class HTBestAppSuggestion;
class HTOrientationTransformWrapperView;

// The page that slides up over the deck for a suggestion: a still picture of the suggested
// application, turned to the orientation it will open in, over the home wallpaper in its own
// style; only the wallpaper, dark and tinted, when the suggestion is no installed application.
class HTSwitcherAppSuggestionSlideUpView : public HTSwitcherWallpaperPageContentView, public HTAppViewHostRequester {
public:
    static std::shared_ptr<HTSwitcherAppSuggestionSlideUpView> make(const FNRect& frame, std::shared_ptr<HTBestAppSuggestion> suggestion);
    HTSwitcherAppSuggestionSlideUpView(const FNRect& frame, std::shared_ptr<HTBestAppSuggestion> suggestion);
    const std::shared_ptr<HTBestAppSuggestion>& bestAppSuggestion() const { return bestAppSuggestion_; }
    // The orientation the application will open in; 0 when no application view was made.
    int resultingOrientation() const { return resultingOrientation_; }
    const std::shared_ptr<HTAppView>& appView() const { return appView_; }
    const std::shared_ptr<HTOrientationTransformWrapperView>& appViewLayoutWrapper() const { return appViewLayoutWrapper_; }

    // HTSwitcherWallpaperPageContentView
    void setOrientation(int orientation) override;
    void invalidate() override;
    void layoutSubviews() override;
    // HTAppViewHostRequester
    std::string appViewRequesterIdentifier(const HTAppView&) const override;
    std::int64_t appViewRequesterPriority(const HTAppView&) const override { return 2; }

private:
    void _configureContentView();

    int resultingOrientation_ = 0;
    const std::shared_ptr<HTBestAppSuggestion> bestAppSuggestion_;
    std::shared_ptr<HTAppView> appView_;
    std::shared_ptr<HTOrientationTransformWrapperView> appViewLayoutWrapper_;
};
