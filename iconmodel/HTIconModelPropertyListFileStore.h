#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNSavedFile.h"
#include "iconmodel/HTIconModel.h"

#include <memory>
#include <string>

// Keeps a model's current and desired layouts in two property-list files, each the one way saved
// files are kept: written atomically as binary property lists, the previous good file kept beside
// it, a damaged file (no property list, or no layout: pages or dock of the wrong kind, or no good
// cell) set aside and the previous one read instead, cells of the wrong kind dropped from a layout
// (a copy of the file kept as it came), and never written or deleted while a file of it could not
// be read.
class HTIconModelPropertyListFileStore : public FNObject, public HTIconModelStore {
public:
    HTIconModelPropertyListFileStore(std::string currentIconStatePath, std::string desiredIconStatePath);

    const std::string& currentIconStateURL() const { return current_.path(); }
    const std::string& desiredIconStateURL() const { return desired_.path(); }

    // HTIconModelStore
    bool saveCurrentIconState(const FNValue& state, HTIconModelStoreError* error) override;
    bool saveDesiredIconState(const FNValue& state, HTIconModelStoreError* error) override;
    bool deleteCurrentIconState(HTIconModelStoreError* error) override;
    bool deleteDesiredIconState(HTIconModelStoreError* error) override;
    FNValue loadCurrentIconState(HTIconModelStoreError* error) override;
    FNValue loadDesiredIconState(HTIconModelStoreError* error) override;

    std::string description() const override;

protected:
    static FNValue _load(FNSavedFile& file, HTIconModelStoreError* error);
    static bool _delete(FNSavedFile& file, HTIconModelStoreError* error);
    static bool _save(const FNValue& state, FNSavedFile& file, HTIconModelStoreError* error);

private:
    FNSavedFile current_;
    FNSavedFile desired_;
};
