/*
 * Keeps each of the two layouts in its own FNSavedFile and routes the six store calls through
 * three shared helpers, _load, _save and _delete. The archiver supplies both the check that
 * decides whether a file's content is a layout at all and the mender that drops single bad cells.
 * A failure comes back as a null value or false, with the reason in the error when the caller
 * passed one.
 */
#include "iconmodel/HTIconModelPropertyListFileStore.h"

#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "iconmodel/HTIconStateArchiver.h"

HTIconModelPropertyListFileStore::HTIconModelPropertyListFileStore(std::string currentIconStatePath,
                                                                   std::string desiredIconStatePath)
    : current_(std::move(currentIconStatePath), "Icon state", kFNDataDefaultMaxBytes,
               HTIconStateArchiver::damageOfRootArchiveShape),
      desired_(std::move(desiredIconStatePath), "Desired icon state", kFNDataDefaultMaxBytes,
               HTIconStateArchiver::damageOfRootArchiveShape)
{
    // One cell of the wrong kind costs that cell, never the layout around it.
    const auto mend = [](FNValue& state) {
        // An empty list means that nothing was dropped, and state is then the archive as it came.
        std::vector<std::string> dropped;
        state = HTIconStateArchiver::rootArchiveWithoutBadCells(state, &dropped);
        return dropped;
    };
    // Both menders are set during construction, before a load can read either file.
    current_.setMender(mend);
    desired_.setMender(mend);
}

FNValue HTIconModelPropertyListFileStore::_load(FNSavedFile& file, HTIconModelStoreError* error)
{
    FNSavedFile::Reading reading = file.read();
    // The reading is local to this call, so its value is moved out rather than copied.
    if (reading.hasValue())
        return std::move(reading.value);
    if (error) {
        // A missing file has its own code, so a caller can tell it from one that is there but
        // cannot be read.
        error->code = reading.state == FNSavedFileState::Missing ? HTIconModelStoreErrorNoSuchFile : HTIconModelStoreErrorOther;
        error->description = reading.state == FNSavedFileState::Missing
                                 ? FNFormat("no such file: %@", file.path())
                                 : FNFormat("%@ holds no layout that can be read", file.path());
    }
    return {};
}

bool HTIconModelPropertyListFileStore::_delete(FNSavedFile& file, HTIconModelStoreError* error)
{
    std::string reason;
    if (file.remove(&reason))
        return true;
    // The error is optional; the false result reports the failure either way.
    if (error)
        *error = {HTIconModelStoreErrorOther, reason};
    return false;
}

bool HTIconModelPropertyListFileStore::_save(const FNValue& state, FNSavedFile& file, HTIconModelStoreError* error)
{
    std::string reason;
    if (file.write(state, FNPropertyListFormat::Binary, &reason))
        return true;
    if (error)
        *error = {HTIconModelStoreErrorOther, reason};
    return false;
}

bool HTIconModelPropertyListFileStore::saveCurrentIconState(const FNValue& state, HTIconModelStoreError* error)
{
    return _save(state, current_, error);
}

bool HTIconModelPropertyListFileStore::saveDesiredIconState(const FNValue& state, HTIconModelStoreError* error)
{
    return _save(state, desired_, error);
}

bool HTIconModelPropertyListFileStore::deleteCurrentIconState(HTIconModelStoreError* error)
{
    return _delete(current_, error);
}

bool HTIconModelPropertyListFileStore::deleteDesiredIconState(HTIconModelStoreError* error)
{
    return _delete(desired_, error);
}

FNValue HTIconModelPropertyListFileStore::loadCurrentIconState(HTIconModelStoreError* error)
{
    return _load(current_, error);
}

FNValue HTIconModelPropertyListFileStore::loadDesiredIconState(HTIconModelStoreError* error)
{
    return _load(desired_, error);
}

std::string HTIconModelPropertyListFileStore::description() const
{
    return FNFormat("<%s: %p> %@", className(), static_cast<const void*>(this), current_.path());
}
