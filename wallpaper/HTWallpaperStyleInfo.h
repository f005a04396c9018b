#pragma once

#include "foundation/FNObject.h"
#include "groundwork/GWDescriptionProviding.h"
#include "wallpaper/HTWallpaperStyle.h"

#include <array>
#include <functional>
#include <memory>

class HTWallpaperEffectView;

// One priority's request: whether it is set, and its state.
struct HTWallpaperStylePriorityInfo {
    bool valid = false;
    HTWallpaperStyleTransitionState styleTransitionState;
};

// A variant's style requests, one slot per priority, with the effect view showing the winner and
// the state last applied.
class HTWallpaperStyleInfo : public FNObject, public GWDescriptionProviding {
public:
    HTWallpaperStylePriorityInfo priorityInfoForPriority(int priority) const;
    void setPriorityInfoForPriority(const HTWallpaperStylePriorityInfo& info, int priority);
    void removePriorityInfoForPriority(int priority);
    // From 13 down to 0, only the valid ones, until the block sets the flag.
    void enumerateValidPrioritiesUsingBlock(const std::function<void(int priority, bool* stop)>& block) const;
    int highestValidPriority() const;

    const std::shared_ptr<HTWallpaperEffectView>& wallpaperEffectView() const { return wallpaperEffectView_; }
    void setWallpaperEffectView(std::shared_ptr<HTWallpaperEffectView> view) { wallpaperEffectView_ = std::move(view); }
    HTWallpaperStyleTransitionState styleTransitionState() const { return styleTransitionState_; }
    void setStyleTransitionState(HTWallpaperStyleTransitionState state) { styleTransitionState_ = state; }

    std::string description() const override { return descriptionWithMultilinePrefix("\t"); }
    // GWDescriptionProviding
    std::shared_ptr<GWDescriptionBuilder> succinctDescriptionBuilder() const override;
    std::shared_ptr<GWDescriptionBuilder> descriptionBuilderWithMultilinePrefix(const std::string& prefix) const override;

private:
    std::array<HTWallpaperStylePriorityInfo, HTWallpaperStylePriorityCount> priorityInfo_;
    std::shared_ptr<HTWallpaperEffectView> wallpaperEffectView_;
    HTWallpaperStyleTransitionState styleTransitionState_;
};
