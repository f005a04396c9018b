#pragma once

#include "foundation/FNObject.h"
#include "iconmodel/HTIconModel.h"

// Keeps a model's current and desired layouts in memory: for a layout managed configuration
// enforces, the car display's model and layout forecasts, none of which may touch the user's files.
class HTIconModelMemoryStore : public FNObject, public HTIconModelStore {
public:
    HTIconModelMemoryStore() = default;
    HTIconModelMemoryStore(FNValue currentState, FNValue desiredState)
        : currentState_(std::move(currentState)), desiredState_(std::move(desiredState))
    {
    }
    // The current state from a layout in the sync form; no desired state.
    static std::shared_ptr<HTIconModelMemoryStore> withMelodeonRepresentation(const FNValue& representation);

    const FNValue& currentState() const { return currentState_; }
    const FNValue& desiredState() const { return desiredState_; }

    // HTIconModelStore
    bool saveCurrentIconState(const FNValue& state, HTIconModelStoreError*) override { currentState_ = state; return true; }
    bool saveDesiredIconState(const FNValue& state, HTIconModelStoreError*) override { desiredState_ = state; return true; }
    bool deleteCurrentIconState(HTIconModelStoreError*) override { currentState_ = FNValue(); return true; }
    bool deleteDesiredIconState(HTIconModelStoreError*) override { desiredState_ = FNValue(); return true; }
    FNValue loadCurrentIconState(HTIconModelStoreError*) override { return currentState_; }
    FNValue loadDesiredIconState(HTIconModelStoreError*) override { return desiredState_; }

private:
    FNValue currentState_;
    FNValue desiredState_;
};
