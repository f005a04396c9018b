#pragma once

#include "iconmodel/HTIconModelPropertyListFileStore.h"

// The shared store of the main home screen: "IconState.plist" and "DesiredIconState.plist" in the
// home's "Library/Hearth".
class HTDefaultIconModelStore : public HTIconModelPropertyListFileStore {
public:
    HTDefaultIconModelStore();
    static std::shared_ptr<HTDefaultIconModelStore> sharedInstance();

    FNValue loadCurrentIconState(HTIconModelStoreError* error) override;
    FNValue loadDesiredIconState(HTIconModelStoreError* error) override;
};
