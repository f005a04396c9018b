#pragma once

#include "iconmodel/HTIconModelPropertyListFileStore.h"

// The shared store of the main home screen: "IconState.plist" and "DesiredIconState.plist" in the
// home's "Library/Hearth". A layout an older shell left in the local defaults is adopted as the
// desired one, and cleared from the defaults once a desired layout is saved or deleted.
class HTDefaultIconModelStore : public HTIconModelPropertyListFileStore {
public:
    HTDefaultIconModelStore();
    static std::shared_ptr<HTDefaultIconModelStore> sharedInstance();

    FNValue loadCurrentIconState(HTIconModelStoreError* error) override;
    FNValue loadDesiredIconState(HTIconModelStoreError* error) override;
    bool saveDesiredIconState(const FNValue& state, HTIconModelStoreError* error) override;
    bool deleteDesiredIconState(HTIconModelStoreError* error) override;
    void _deleteLegacyState();
};
