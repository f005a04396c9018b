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
}

std::shared_ptr<HTSwitcherAppSuggestionSlideUpView> HTSwitcherAppSuggestionSlideUpView::make(const FNRect& frame,
                                                                                           std::shared_ptr<HTBestAppSuggestion> suggestion)
{
    // Configured once it is shared: the wallpaper it shows is a subview.
    auto view = std::make_shared<HTSwitcherAppSuggestionSlideUpView>(frame, std::move(suggestion));
    view->_configureContentView();
    view->setClipsToBounds(true);
    return view;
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
