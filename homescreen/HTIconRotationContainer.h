#pragma once

#include "homescreen/HTIconCoordinate.h"
#include "toolkit/PWView.h"

#include <memory>

class HTIcon;
class HTIconView;
class HTIconViewMap;

// One grid cell while a list rotates: extra views of the icon there before (start) and after
// (end) the rotation, crossfading from one to the other. The views go back to the map when the
// container is done with them.
class HTIconRotationContainer : public PWView {
public:
    // Use withFrame: the views are added once the container is shared.
    HTIconRotationContainer(const FNRect& frame, std::shared_ptr<HTIconViewMap> viewMap, HTIconCoordinate coordinate,
                            int location);
    static std::shared_ptr<HTIconRotationContainer> withFrame(const FNRect& frame, const std::shared_ptr<HTIcon>& startIcon,
                                                              const std::shared_ptr<HTIcon>& endIcon,
                                                              std::shared_ptr<HTIconViewMap> viewMap,
                                                              HTIconCoordinate coordinate, int location);
    ~HTIconRotationContainer() override;

    HTIconCoordinate coordinate() const { return coordinate_; }
    int location() const { return location_; }
    std::shared_ptr<HTIcon> endIcon() const;
    const std::shared_ptr<HTIconView>& startView() const { return startView_; }
    const std::shared_ptr<HTIconView>& endView() const { return endView_; }
    // The end view's centre (the start view's without one) in the container's superview.
    FNPoint iconImageCenter() const;
    FNPoint wallpaperRelativeImageCenter() const { return wallpaperRelativeImageCenter_; }
    void setWallpaperRelativeImageCenter(FNPoint center);

    // Hides the end view until the crossfade shows it.
    void prepareToCrossfade();
    // Runs inside the caller's rotation animation.
    void crossfadeWithDuration(double duration);
    // Gives both views back to the map; the destructor does it too.
    void recycleViews();

private:
    void _setUpViews(const std::shared_ptr<HTIcon>& startIcon, const std::shared_ptr<HTIcon>& endIcon);
    std::shared_ptr<HTIconView> _extraViewLike(const std::shared_ptr<HTIcon>& icon) const;

    const HTIconCoordinate coordinate_;
    const std::shared_ptr<HTIconViewMap> viewMap_;
    std::shared_ptr<HTIconView> startView_;
    std::shared_ptr<HTIconView> endView_;
    FNPoint wallpaperRelativeImageCenter_;
    const int location_;
};
