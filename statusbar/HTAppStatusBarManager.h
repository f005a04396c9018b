#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "statusbar/HTStatusBarAlphaChangeAssertion.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class GWSettings;
class HTAppStatusBarSettingsAssertion;
class HTDisableAppStatusBarAlphaChangesAssertion;
class HTStatusBarChangeAssertion;
class HTDisableAppStatusBarUserInteractionChangesAssertion;

// Layout layers that may want the status bar inset; the home screen's is always active.
inline constexpr int HTAppStatusBarLayoutLayerHomeScreen = 0;

// The one place that decides how the shell's own status bar is shown: visible or not (settings
// assertions at ten levels), how transparent (alpha assertions), whether it takes touches, its
// window level and its insets. Main thread.
class HTAppStatusBarManager : public FNObject, public HTStatusBarAlphaChangeDelegate {
public:
    HTAppStatusBarManager() = default;
    ~HTAppStatusBarManager() override;
    static std::shared_ptr<HTAppStatusBarManager> sharedInstance();
    static std::shared_ptr<HTAppStatusBarManager> sharedInstanceIfExists();

    void _addStatusBarSettingsAssertion(HTAppStatusBarSettingsAssertion* assertion);
    void _removeStatusBarSettingsAssertion(HTAppStatusBarSettingsAssertion* assertion);
    // The live settings assertions in the order they were made.
    const std::vector<HTAppStatusBarSettingsAssertion*>& _statusBarSettingsAssertions() const { return assertionsInOrder_; }

    void showStatusBarAtLevel(unsigned level) { _changeStatusBarShowingAtLevel(true, level); }
    void hideStatusBarAtLevel(unsigned level) { _changeStatusBarShowingAtLevel(false, level); }
    bool isStatusBarHidden() const;
    double statusBarAlpha() const;

    void setDefaultWindowLevel(double level);
    double defaultWindowLevel() const { return defaultWindowLevel_; }
    void setWindowLevelForOverrideReason(double level, const std::string& reason);
    void removeWindowLevelOverrideReason(const std::string& reason);

    void setStatusBarEdgeInsetsForLayoutLayer(const FNEdgeInsets& insets, int layer);
    void addActiveLayoutLayer(int layer);
    void removeActiveLayoutLayer(int layer);
    int topmostActiveLayoutLayer() const;
    FNEdgeInsets statusBarEdgeInsets() const;

    // Around moves between applications and what the shell shows itself: showing keeps the alpha.
    void willTransitionToHearth();
    void didTransitionFromHearth();

    void setStatusBarAlpha(double alpha);
    void setStatusBarUserInteractionEnabled(bool enabled);
    bool isStatusBarUserInteractionEnabled() const;

    void _addDisableAppStatusBarAlphaChangesAssertion(HTDisableAppStatusBarAlphaChangesAssertion* assertion);
    void _removeDisableAppStatusBarAlphaChangesAssertion(HTDisableAppStatusBarAlphaChangesAssertion* assertion);
    void _addDisableAppStatusBarUserInteractionChangesAssertion(HTDisableAppStatusBarUserInteractionChangesAssertion* assertion);
    void _removeDisableAppStatusBarUserInteractionChangesAssertion(HTDisableAppStatusBarUserInteractionChangesAssertion* assertion);

    // The alpha assertion that decides now: the newest of the highest level.
    HTStatusBarAlphaChangeAssertion* _activeAssertion() const;
    const std::shared_ptr<HTStatusBarAlphaChangeAssertion>& _baseSettingsAlphaAssertion() const { return baseSettingsAlphaAssertion_; }

    // HTStatusBarAlphaChangeDelegate
    void statusBarAlphaAssertionCreated(HTStatusBarAlphaChangeAssertion* assertion) override;
    void statusBarAlphaDidChangeForAssertion(HTStatusBarAlphaChangeAssertion* assertion) override;
    void statusBarAlphaAssertionDidInvalidate(HTStatusBarAlphaChangeAssertion* assertion) override;

private:
    void _evaluateSettings();
    void _changeStatusBarShowingAtLevel(bool showing, unsigned level);
    void _updateWindowLevel();
    void _applyEdgeInsetsToStatusBar();
    std::string alphaLogState() const;

    std::set<const HTStatusBarChangeAssertion*> disableAlphaChangeAssertions_;
    std::set<const HTStatusBarChangeAssertion*> disableUserInteractionChangeAssertions_;
    // Highest first; per level, newest first.
    std::vector<unsigned> statusBarAlphaLevels_;
    std::map<unsigned, std::vector<HTStatusBarAlphaChangeAssertion*>> statusBarAlphaMap_;
    std::vector<std::string> windowLevelOverrideReasons_;
    std::map<std::string, double> windowLevelOverrideMap_;
    double defaultWindowLevel_ = 0;
    std::map<int, FNEdgeInsets> edgeInsets_;
    std::array<std::vector<HTAppStatusBarSettingsAssertion*>, 10> statusBarSettingsAssertionsByLevel_;
    std::vector<HTAppStatusBarSettingsAssertion*> assertionsInOrder_;
    std::set<int> activeLayoutLayers_;
    std::shared_ptr<GWSettings> currentStatusBarSettings_;
    std::shared_ptr<HTStatusBarAlphaChangeAssertion> baseSettingsAlphaAssertion_;
};
