#include "statusbar/HTAppStatusBarManager.h"

#include "core/HTStatusBarishLogger.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWMutableSettings.h"
#include "groundwork/GWSettingsDiff.h"
#include "hearthfoundation/HTFLog.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTStatusBarChangeAssertion.h"
#include "toolkit/PWStatusBarWindow.h"

#include <algorithm>
#include <utility>

namespace {

// Never destroyed: assertions held by other process-wide objects give themselves back to it as the
// process exits, in whatever order those objects go.
std::shared_ptr<HTAppStatusBarManager>& sharedManager()
{
    static auto* manager = new std::shared_ptr<HTAppStatusBarManager>();
    return *manager;
}

const FNProcessStateReset kResetAppStatusBarManager([] { FNProcessState::retire(std::exchange(sharedManager(), nullptr)); });

// A line is made only when the log takes it: the descriptions in it are dear, and the log is
// usually off.
template <typename MakeLine> void logStatusBarish(MakeLine&& makeLine)
{
    constexpr int kLineLevel = 3;
    auto logger = HTStatusBarishLogger::sharedInstance();
    if (logger->level() >= kLineLevel)
        logger->logAtLevel(kLineLevel, "", makeLine());
}

std::shared_ptr<PWView> applicationStatusBar()
{
    return PWStatusBarWindow::sharedStatusBarWindow()->statusBar();
}

template <typename Container> std::string describeAssertions(const Container& assertions)
{
    std::string text = "(";
    for (const auto* assertion : assertions)
        text += (text.size() > 1 ? ", " : "") + assertion->description();
    return text + ")";
}

} // namespace

HTAppStatusBarManager::~HTAppStatusBarManager()
{
    if (auto base = std::exchange(baseSettingsAlphaAssertion_, nullptr))
        base->invalidate();
    for (auto& slot : statusBarSettingsAssertionsByLevel_)
        slot.clear();
}

std::shared_ptr<HTAppStatusBarManager> HTAppStatusBarManager::sharedInstance()
{
    auto& manager = sharedManager();
    if (!manager)
        manager = std::make_shared<HTAppStatusBarManager>();
    return manager;
}

std::shared_ptr<HTAppStatusBarManager> HTAppStatusBarManager::sharedInstanceIfExists()
{
    return sharedManager();
}

void HTAppStatusBarManager::_addStatusBarSettingsAssertion(HTAppStatusBarSettingsAssertion* assertion)
{
    if (!assertion)
        return;
    logStatusBarish([&] { return FNFormat("adding status bar settings assertion: %@", assertion->description()); });
    statusBarSettingsAssertionsByLevel_[assertion->level()].push_back(assertion);
    assertionsInOrder_.push_back(assertion);
    _evaluateSettings();
}

void HTAppStatusBarManager::_removeStatusBarSettingsAssertion(HTAppStatusBarSettingsAssertion* assertion)
{
    if (!assertion || assertion->level() > 9)
        return;
    auto& slot = statusBarSettingsAssertionsByLevel_[assertion->level()];
    auto found = std::find(slot.begin(), slot.end(), assertion);
    if (found == slot.end())
        return;
    logStatusBarish([&] { return FNFormat("removing status bar settings assertion: %@", assertion->description()); });
    slot.erase(found);
    std::erase(assertionsInOrder_, assertion);
    _evaluateSettings();
}

void HTAppStatusBarManager::_evaluateSettings()
{
    auto combined = std::make_shared<GWMutableSettings>();
    unsigned highestLevel = 0;
    for (unsigned level = 0; level < statusBarSettingsAssertionsByLevel_.size(); ++level) {
        for (const auto* assertion : statusBarSettingsAssertionsByLevel_[level]) {
            combined->applySettings(assertion->settings().get());
            highestLevel = level;
        }
    }
    auto diff = GWSettingsDiff::diffFromSettingsToSettings(currentStatusBarSettings_.get(), combined.get());
    currentStatusBarSettings_ = combined;
    if (!diff->containsSetting(HTAppStatusBarSettingHidden))
        return;
    if (combined->boolForSetting(HTAppStatusBarSettingHidden)) {
        logStatusBarish([&] { return FNFormat("hiding status bar for combined settings: %@", combined->description()); });
        hideStatusBarAtLevel(highestLevel);
    } else {
        logStatusBarish([&] { return FNFormat("showing status bar for combined settings: %@", combined->description()); });
        showStatusBarAtLevel(highestLevel);
    }
}

bool HTAppStatusBarManager::isStatusBarHidden() const
{
    return statusBarAlpha() == 0;
}

double HTAppStatusBarManager::statusBarAlpha() const
{
    return applicationStatusBar()->alpha();
}

void HTAppStatusBarManager::setDefaultWindowLevel(double level)
{
    defaultWindowLevel_ = level;
    _updateWindowLevel();
}

void HTAppStatusBarManager::setWindowLevelForOverrideReason(double level, const std::string& reason)
{
    if (reason.empty())
        FNRaiseInternalInconsistency("windowLevelOverrideReason is not valid");
    if (std::find(windowLevelOverrideReasons_.begin(), windowLevelOverrideReasons_.end(), reason) ==
        windowLevelOverrideReasons_.end())
        windowLevelOverrideReasons_.push_back(reason);
    windowLevelOverrideMap_[reason] = level;
    _updateWindowLevel();
}

void HTAppStatusBarManager::removeWindowLevelOverrideReason(const std::string& reason)
{
    if (reason.empty())
        FNRaiseInternalInconsistency("windowLevelOverrideReason is not valid");
    std::erase(windowLevelOverrideReasons_, reason);
    windowLevelOverrideMap_.erase(reason);
    _updateWindowLevel();
}

void HTAppStatusBarManager::_updateWindowLevel()
{
    const double level =
        windowLevelOverrideReasons_.empty() ? defaultWindowLevel_ : windowLevelOverrideMap_[windowLevelOverrideReasons_.front()];
    PWStatusBarWindow::sharedStatusBarWindow()->setWindowLevel(level);
}

void HTAppStatusBarManager::setStatusBarEdgeInsetsForLayoutLayer(const FNEdgeInsets& insets, int layer)
{
    edgeInsets_[layer] = insets;
    _applyEdgeInsetsToStatusBar();
}

void HTAppStatusBarManager::addActiveLayoutLayer(int layer)
{
    if (activeLayoutLayers_.empty())
        activeLayoutLayers_.insert(HTAppStatusBarLayoutLayerHomeScreen);
    if (activeLayoutLayers_.insert(layer).second)
        _applyEdgeInsetsToStatusBar();
}

void HTAppStatusBarManager::removeActiveLayoutLayer(int layer)
{
    FN_PARAMETER_ASSERT_TEXT(layer != HTAppStatusBarLayoutLayerHomeScreen,
                             "layoutLayer != HTAppStatusBarLayoutLayerHomeScreen");
    if (activeLayoutLayers_.erase(layer))
        _applyEdgeInsetsToStatusBar();
}

int HTAppStatusBarManager::topmostActiveLayoutLayer() const
{
    return activeLayoutLayers_.empty() ? HTAppStatusBarLayoutLayerHomeScreen : *activeLayoutLayers_.rbegin();
}

FNEdgeInsets HTAppStatusBarManager::statusBarEdgeInsets() const
{
    auto found = edgeInsets_.find(topmostActiveLayoutLayer());
    return found == edgeInsets_.end() ? FNEdgeInsets{} : found->second;
}

void HTAppStatusBarManager::_applyEdgeInsetsToStatusBar()
{
    PWStatusBarWindow::sharedStatusBarWindow()->setEdgeInsets(statusBarEdgeInsets());
}

void HTAppStatusBarManager::willTransitionToHearth()
{
    auto window = PWStatusBarWindow::sharedStatusBarWindow();
    const double alpha = window->statusBar()->alpha();
    window->setHidden(false);
    window->statusBar()->setAlpha(alpha);
}

void HTAppStatusBarManager::didTransitionFromHearth()
{
    PWStatusBarWindow::sharedStatusBarWindow()->setHidden(true);
}

void HTAppStatusBarManager::setStatusBarAlpha(double alpha)
{
    if (!disableAlphaChangeAssertions_.empty()) {
        HTFLog("Suppressing status bar %@ change due to outstanding disablement assertions: %@", "alpha",
               describeAssertions(disableAlphaChangeAssertions_));
        return;
    }
    applicationStatusBar()->setAlpha(alpha);
}

void HTAppStatusBarManager::setStatusBarUserInteractionEnabled(bool enabled)
{
    if (!disableUserInteractionChangeAssertions_.empty()) {
        HTFLog("Suppressing status bar %@ change due to outstanding disablement assertions: %@", "user interaction",
               describeAssertions(disableUserInteractionChangeAssertions_));
        return;
    }
    applicationStatusBar()->setUserInteractionEnabled(enabled);
}

bool HTAppStatusBarManager::isStatusBarUserInteractionEnabled() const
{
    return applicationStatusBar()->isUserInteractionEnabled();
}

void HTAppStatusBarManager::_addDisableAppStatusBarAlphaChangesAssertion(HTDisableAppStatusBarAlphaChangesAssertion* assertion)
{
    if (assertion)
        disableAlphaChangeAssertions_.insert(assertion);
}

void HTAppStatusBarManager::_removeDisableAppStatusBarAlphaChangesAssertion(HTDisableAppStatusBarAlphaChangesAssertion* assertion)
{
    disableAlphaChangeAssertions_.erase(assertion);
}

void HTAppStatusBarManager::_addDisableAppStatusBarUserInteractionChangesAssertion(
    HTDisableAppStatusBarUserInteractionChangesAssertion* assertion)
{
    if (assertion)
        disableUserInteractionChangeAssertions_.insert(assertion);
}

void HTAppStatusBarManager::_removeDisableAppStatusBarUserInteractionChangesAssertion(
    HTDisableAppStatusBarUserInteractionChangesAssertion* assertion)
{
    disableUserInteractionChangeAssertions_.erase(assertion);
}

HTStatusBarAlphaChangeAssertion* HTAppStatusBarManager::_activeAssertion() const
{
    if (statusBarAlphaLevels_.empty())
        return nullptr;
    auto found = statusBarAlphaMap_.find(statusBarAlphaLevels_.front());
    return found == statusBarAlphaMap_.end() || found->second.empty() ? nullptr : found->second.front();
}

std::string HTAppStatusBarManager::alphaLogState() const
{
    std::string levels = "(";
    for (unsigned level : statusBarAlphaLevels_)
        levels += (levels.size() > 1 ? ", " : "") + std::to_string(level);
    levels += ")";
    std::string map = "{";
    for (const auto& [level, assertions] : statusBarAlphaMap_)
        map += (map.size() > 1 ? "; " : "") + std::to_string(level) + " = " + describeAssertions(assertions);
    map += "}";
    auto* active = _activeAssertion();
    return FNFormat("_statusBarLevels: %@, _statusBarAlphaMap: %@, activeAssertions: %@, current status bar alpha: %f",
                    levels, map, active ? active->description() : std::string("(null)"), statusBarAlpha());
}

void HTAppStatusBarManager::statusBarAlphaAssertionCreated(HTStatusBarAlphaChangeAssertion* assertion)
{
    const unsigned level = assertion->level();
    if (std::find(statusBarAlphaLevels_.begin(), statusBarAlphaLevels_.end(), level) == statusBarAlphaLevels_.end()) {
        auto lower = std::find_if(statusBarAlphaLevels_.begin(), statusBarAlphaLevels_.end(),
                                  [level](unsigned other) { return other < level; });
        statusBarAlphaLevels_.insert(lower, level);
    }
    auto& assertions = statusBarAlphaMap_[level];
    assertions.insert(assertions.begin(), assertion);
    statusBarAlphaDidChangeForAssertion(assertion);
    logStatusBarish([&] { return "After adding assertion: " + alphaLogState(); });
}

void HTAppStatusBarManager::statusBarAlphaDidChangeForAssertion(HTStatusBarAlphaChangeAssertion* assertion)
{
    if (assertion && assertion == _activeAssertion())
        setStatusBarAlpha(assertion->alpha());
}

void HTAppStatusBarManager::statusBarAlphaAssertionDidInvalidate(HTStatusBarAlphaChangeAssertion* assertion)
{
    auto found = statusBarAlphaMap_.find(assertion->level());
    if (found == statusBarAlphaMap_.end())
        return;
    auto& assertions = found->second;
    if (std::find(assertions.begin(), assertions.end(), assertion) == assertions.end())
        return;
    const bool wasActive = assertion == _activeAssertion();
    std::erase(assertions, assertion);
    if (assertions.empty()) {
        std::erase(statusBarAlphaLevels_, assertion->level());
        statusBarAlphaMap_.erase(found);
    }
    if (wasActive) {
        auto* next = _activeAssertion();
        setStatusBarAlpha(next ? next->alpha() : 1.0);
    }
    logStatusBarish([&] { return "After invalidating assertion: " + alphaLogState(); });
}

void HTAppStatusBarManager::_changeStatusBarShowingAtLevel(bool showing, unsigned level)
{
    if (showing) {
        if (auto base = std::exchange(baseSettingsAlphaAssertion_, nullptr))
            base->invalidate();
        return;
    }
    if (baseSettingsAlphaAssertion_ && baseSettingsAlphaAssertion_->level() != level)
        std::exchange(baseSettingsAlphaAssertion_, nullptr)->invalidate();
    if (baseSettingsAlphaAssertion_)
        baseSettingsAlphaAssertion_->setAlpha(0);
    else
        baseSettingsAlphaAssertion_ = std::make_shared<HTStatusBarAlphaChangeAssertion>(
            std::static_pointer_cast<HTAppStatusBarManager>(shared_from_this()), level, 0);
}
