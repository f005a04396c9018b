/*
 * Declares the overlay view and the delegate that hears of its style changes. The controller makes
 * the view through the factory, moves it between states and feeds it text, and the view keeps the
 * matching underlay factory and legibility settings. State and style are separate: the state picks
 * what is visible, and the style follows from it and from the logo choice made at construction.
 */
#pragma once

#include "hearthui/HTUILockOverlayView.h"
#include "lockscreen/HTLockOverlayView.h"

#include <memory>
#include <string>

class HTLockOverlayStylePropertiesFactory;
class HTLockScreenStewardView;
class HTUIVarnelLogoView;
class PWButton;
class PWLabel;
class _PWLegibilitySettings;

// Told when the welcome view changes its look, so the lock screen's underlay can follow.
class HTLockScreenStewardViewDelegate : public HTUILockOverlayViewDelegate {
public:
    // Called from setStyle once the view holds the new style, and not when the style stays the
    // same.
    virtual void stewardViewDidChangeToStyle(HTLockScreenStewardView& view, unsigned style) = 0;
};

// The welcome overlay of a device not yet set up: a large greeting over white, an information
// button, and the boot logo it stands in for while the shell's setup logo shows.
class HTLockScreenStewardView : public HTLockOverlayView {
public:
    // GreetingHidden is the gap between two greetings: logo and title are both transparent while
    // the text is swapped.
    enum ViewState : int { FakeLogo = 0, GreetingShown = 1, GreetingHidden = 2 };
    // setViewState picks this style only for FakeLogo in a view built with the white logo.
    static constexpr int kLogoStyle = 2;
    static constexpr int kWelcomeStyle = 3;

    HTLockScreenStewardView(const FNRect& frame, bool useWhiteLogo);
    static std::shared_ptr<HTLockScreenStewardView> initWithFrameUseWhiteLogo(const FNRect& frame, bool useWhiteLogo);

    int viewState() const { return viewState_; }
    void setViewState(int state);
    bool isFakeLogoHidden() const { return viewState_ != FakeLogo; }
    void setStyle(unsigned style);
    void setTitleString(const std::string& title);
    void setTitleLanguage(const std::string& language);
    const std::string& titleLanguage() const { return titleLanguage_; }
    const std::shared_ptr<PWView>& regulatoryInfoView() const { return regulatoryInfoView_; }
    void setRegulatoryInfoView(const std::shared_ptr<PWView>& view);
    const std::shared_ptr<PWButton>& infoButton() const { return infoButton_; }
    void setInfoButton(const std::shared_ptr<PWButton>& button);
    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<HTUIVarnelLogoView>& logoView() const { return logoView_; }
    bool usesWhiteLogo() const { return usesWhiteLogo_; }
    std::shared_ptr<HTLockOverlayStylePropertiesFactory> underlayPropertiesFactory() const { return underlayPropertiesFactory_; }
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings() const { return legibilitySettings_; }
    // Null before a delegate is set and after it has been destroyed.
    std::shared_ptr<HTLockScreenStewardViewDelegate> stewardDelegate() const { return stewardDelegate_.lock(); }
    void setStewardDelegate(const std::shared_ptr<HTLockScreenStewardViewDelegate>& delegate);
    void configureOverlayPropertiesForStyle(unsigned style);

    // HTLockOverlayView
    std::shared_ptr<_PWLegibilitySettings> _legibilitySettingsForStyle(int style) const override;
    // PWView
    void layoutSubviews() override;

private:
    void _setUpStewardSubviews();
    void _adjustTitleVisibilityForInfoViews();

    // Fixed for the life of the view; the other logo takes a new view.
    const bool usesWhiteLogo_;
    int viewState_ = FakeLogo;
    std::shared_ptr<PWLabel> titleLabel_;
    std::shared_ptr<HTUIVarnelLogoView> logoView_;
    std::shared_ptr<PWButton> infoButton_;
    // Null while no page is open; while it is set the title is hidden.
    std::shared_ptr<PWView> regulatoryInfoView_;
    std::shared_ptr<HTLockOverlayStylePropertiesFactory> underlayPropertiesFactory_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    std::string titleLanguage_;
    // Weak because the controller that acts as delegate holds this view; a strong pointer would
    // keep both alive.
    std::weak_ptr<HTLockScreenStewardViewDelegate> stewardDelegate_;
};
