#pragma once

#include "switcher/HTSwitcherWallpaperPageContentView.h"

#include <memory>

class HTBestAppSuggestion;

// The page that slides up over the deck for a suggestion: the home wallpaper in the suggested
// application's own style, or dark and tinted when the suggestion is no installed application.
class HTSwitcherAppSuggestionSlideUpView : public HTSwitcherWallpaperPageContentView {
public:
    static std::shared_ptr<HTSwitcherAppSuggestionSlideUpView> make(const FNRect& frame, std::shared_ptr<HTBestAppSuggestion> suggestion);
    HTSwitcherAppSuggestionSlideUpView(const FNRect& frame, std::shared_ptr<HTBestAppSuggestion> suggestion);
    const std::shared_ptr<HTBestAppSuggestion>& bestAppSuggestion() const { return bestAppSuggestion_; }

private:
    void _configureContentView();

    const std::shared_ptr<HTBestAppSuggestion> bestAppSuggestion_;
};
