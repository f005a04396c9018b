#pragma once

#include "toolkit/PWView.h"

#include <functional>
#include <memory>
#include <string>

class GWUIAnimationFactory;

// Holds one picture of an application over another and cross-fades from the first to the
// second, once: a launch goes from the launch image to the live view this way, the switcher and
// application views between snapshots, icons and live content.
class HTZoomableCrossfadeView : public PWView {
public:
    static std::shared_ptr<HTZoomableCrossfadeView>
    crossfadeViewWithStartViewEndViewTranslucent(std::shared_ptr<PWView> startView, std::shared_ptr<PWView> endView,
                                                 bool translucent);

    // Use the class operation; the views are added there.
    HTZoomableCrossfadeView(std::shared_ptr<PWView> startView, std::shared_ptr<PWView> endView, bool translucent);

    static bool _shouldAnimatePropertyWithKey(const std::string& key) { return key == "zPosition"; }

    void layoutSubviews() override;
    // A second call does nothing and never calls its completion.
    void crossfadeWithCompletion(std::function<void()> completion);

    const std::shared_ptr<GWUIAnimationFactory>& animationFactory() const { return animationFactory_; }
    void setAnimationFactory(std::shared_ptr<GWUIAnimationFactory> factory) { animationFactory_ = std::move(factory); }
    bool allowsGroupOpacityDuringCrossfade() const { return allowsGroupOpacityDuringCrossfade_; }
    void setAllowsGroupOpacityDuringCrossfade(bool flag) { allowsGroupOpacityDuringCrossfade_ = flag; }
    bool adaptsAnimationFactoryTimingFunction() const { return adaptsAnimationFactoryTimingFunction_; }
    void setAdaptsAnimationFactoryTimingFunction(bool flag) { adaptsAnimationFactoryTimingFunction_ = flag; }
    const std::shared_ptr<PWView>& startView() const { return startView_; }
    const std::shared_ptr<PWView>& endView() const { return endView_; }
    bool isTranslucent() const { return translucent_; }
    bool hasCrossfaded() const { return crossfaded_; }

private:
    std::shared_ptr<GWUIAnimationFactory> animationFactory_;
    const std::shared_ptr<PWView> startView_;
    const std::shared_ptr<PWView> endView_;
    const bool translucent_;
    bool crossfaded_ = false;
    bool allowsGroupOpacityDuringCrossfade_ = true;
    bool adaptsAnimationFactoryTimingFunction_ = true;
};
