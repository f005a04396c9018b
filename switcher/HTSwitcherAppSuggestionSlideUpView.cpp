#include "switcher/HTSwitcherAppSuggestionSlideUpView.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "switcher/HTBestAppSuggestion.h"

namespace {
constexpr int kHTSlideUpWallpaperStyleDarkTintedBlur = 14; // "DarkTintedBlur"
}

HTSwitcherAppSuggestionSlideUpView::HTSwitcherAppSuggestionSlideUpView(const FNRect& frame, std::shared_ptr<HTBestAppSuggestion> suggestion)
    : HTSwitcherWallpaperPageContentView(frame), bestAppSuggestion_(std::move(suggestion))
{
    _configureContentView();
    setClipsToBounds(true);
}

void HTSwitcherAppSuggestionSlideUpView::_configureContentView()
{
    if (!bestAppSuggestion_ || (bestAppSuggestion_->isCallCarryoverSuggestion() && bestAppSuggestion_->isVesperSuggestion())) {
        setWallpaperStyle(kHTSlideUpWallpaperStyleDarkTintedBlur);
        return;
    }
    const auto bundleIdentifier = bestAppSuggestion_->bundleIdentifier();
    auto applications = HTApplicationController::sharedInstanceIfExists();
    auto application = applications && bundleIdentifier ? applications->applicationWithBundleIdentifier(*bundleIdentifier) : nullptr;
    setWallpaperStyle(application ? application->wallpaperStyle() : kHTSlideUpWallpaperStyleDarkTintedBlur);
}
