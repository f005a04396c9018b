#pragma once

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <set>

class SHScene;

// A token that keeps scenes marked backgrounded for as long as it is valid; its owner must
// invalidate it, which hands the scenes back once to the handler that undoes the backgrounding.
class HTSceneBackgroundedStatusAssertion : public FNObject {
public:
    using Scenes = std::set<std::shared_ptr<SHScene>>;
    using InvalidationHandler = std::function<void(const Scenes&)>;

    HTSceneBackgroundedStatusAssertion(Scenes scenes, InvalidationHandler invalidationHandler);
    // Going away while still valid is a programming error; it is logged, as a destructor may not throw.
    ~HTSceneBackgroundedStatusAssertion() override;

    const Scenes& scenes() const { return scenes_; }
    bool isValid() const { return static_cast<bool>(invalidationHandler_); }
    // Main thread only; the first call runs the handler, later ones do nothing.
    void invalidate();

private:
    void _reportHolds(FNHoldReport& report) const;

    const Scenes scenes_;
    InvalidationHandler invalidationHandler_;
    const std::shared_ptr<FNHoldSource> holdSource_ = FNHoldRegistry::addSource(
        "HTSceneBackgroundedStatusAssertion", [this](FNHoldReport& report) { _reportHolds(report); });
};
