#include "foundation/FNSavedFile.h"

#include "foundation/FNDevice.h"
#include "foundation/FNFileExchange.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

std::string FNSavedFile::requireDictionary(const FNValue& value)
{
    return value.isDictionary() ? std::string() : "it holds no dictionary";
}

FNSavedFile::FNSavedFile(std::string devicePath, std::string what, std::size_t maxBytes, Validator validator,
                         std::string previousDevicePath)
    : path_(std::move(devicePath)),
      previousPath_(previousDevicePath.empty() ? path_ + ".previous" : std::move(previousDevicePath)),
      what_(std::move(what)), maxBytes_(maxBytes), validator_(std::move(validator))
{
}

FNSavedFile::Outcome FNSavedFile::readOne(const std::string& path, FNValue& value, std::string& reason)
{
    // One open decides: a missing file is told apart from one that cannot be read by the error.
    std::optional<FNData> data = FNDataWithContentsOfFile(path, &reason, maxBytes_);
    if (!data) {
        const int number = errno;
        // A link planted at the file is no state of the store's: it is set aside like a bad file.
        if (number == EXDEV || number == ELOOP)
            return Outcome::Bad;
        // A dangling link counts as nothing: a write replaces it and never follows it.
        return number == ENOENT ? Outcome::Missing : Outcome::Unreadable;
    }
    std::optional<FNValue> propertyList = FNPropertyListSerialization::propertyListWithData(*data, nullptr, &reason);
    if (!propertyList)
        return Outcome::Bad;
    if (validator_)
        reason = validator_(*propertyList);
    if (!reason.empty())
        return Outcome::Bad;
    const std::vector<std::string> dropped = mender_ ? mender_(*propertyList) : std::vector<std::string>();
    value = std::move(*propertyList);
    if (dropped.empty())
        return Outcome::Good;
    for (const std::string& part : dropped)
        FNLogError("%@ %@ holds %@; it is dropped", what_, path, part);
    // The parts dropped are no longer in what is read, so the file as it came is kept: a later write
    // may replace it.
    if (!keepCopyAside(path, *data)) {
        writable_ = false;
        reason = "no copy of it could be kept";
    }
    return Outcome::Mended;
}

bool FNSavedFile::keepCopyAside(const std::string& path, const FNData& data)
{
    const std::shared_ptr<FNFileManager> files = FNFileManager::defaultManager();
    // The names moveItemAsideAtPath would choose; a copy kept by an earlier read is not made again.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        const std::string aside = path + ".corrupt" + (attempt == 0 ? std::string() : "-" + std::to_string(attempt));
        if (files->fileExistsAtPath(aside)) {
            if (FNDataWithContentsOfFile(aside, nullptr, maxBytes_) == data)
                return true;
            continue;
        }
        std::string error;
        if (FNDataWriteToFile(data, aside, &error)) {
            FNLog("%@ %@ is kept as it came in %@", what_, path, aside);
            return true;
        }
        FNLogError("%@ %@ cannot be kept as it came: %@", what_, path, error);
        return false;
    }
    FNLogError("%@ %@ cannot be kept as it came: every name is taken", what_, path);
    return false;
}

bool FNSavedFile::setAside(const std::string& path, const std::string& reason)
{
    FNError moveError;
    if (auto aside = FNFileManager::defaultManager()->moveItemAsideAtPath(path, ".corrupt", &moveError)) {
        FNLogError("%@ %@ is corrupt and was moved to %@: %@", what_, path, *aside, FNLogQuoted(reason));
        return true;
    }
    FNLogError("%@ %@ is corrupt and could not be moved aside (%@): %@", what_, path, moveError.description,
               FNLogQuoted(reason));
    writable_ = false;
    return false;
}

FNSavedFile::Reading FNSavedFile::read()
{
    readOnce_ = true;
    writable_ = true;
    currentIsGood_ = false;
    Reading reading;
    std::string reason;
    switch (readOne(path_, reading.value, reason)) {
    case Outcome::Good:
        reading.state = FNSavedFileState::Read;
        currentIsGood_ = true;
        return reading;
    case Outcome::Mended:
        // What is read is not the file: a write replaces it without keeping it as the previous one.
        reading.state = FNSavedFileState::Read;
        return reading;
    case Outcome::Missing: reading.state = FNSavedFileState::Missing; break;
    case Outcome::Bad:
        reading.state = setAside(path_, reason) ? FNSavedFileState::Corrupt : FNSavedFileState::Unreadable;
        break;
    case Outcome::Unreadable:
        FNLogError("%@ %@ cannot be read and is left as it is: %@", what_, path_, FNLogQuoted(reason));
        reading.state = FNSavedFileState::Unreadable;
        writable_ = false;
        break;
    }
    // The current file is gone or no good: the previous one holds the last good state.
    const std::string& previous = previousPath();
    FNValue value;
    switch (readOne(previous, value, reason)) {
    case Outcome::Good:
    case Outcome::Mended:
        FNLog("%@ %@ was read from its previous file %@", what_, path_, previous);
        reading.value = std::move(value);
        reading.fromPrevious = true;
        break;
    case Outcome::Missing: break;
    case Outcome::Bad: setAside(previous, reason); break;
    case Outcome::Unreadable:
        FNLogError("%@ %@ cannot be read and is left as it is: %@", what_, previous, FNLogQuoted(reason));
        writable_ = false;
        break;
    }
    return reading;
}

void FNSavedFile::noteCurrentFileReadElsewhere()
{
    readOnce_ = true;
    writable_ = true;
    currentIsGood_ = true;
}

void FNSavedFile::noteFilesKnownMissing()
{
    readOnce_ = true;
    writable_ = true;
    currentIsGood_ = false;
}

bool FNSavedFile::keepPrevious()
{
    const std::string previousDirectory = FNPathByDeletingLastComponent(previousPath());
    if (previousDirectory != FNPathByDeletingLastComponent(path_))
        FNFileManager::defaultManager()->createDirectoryAtPath(previousDirectory, true);
    std::optional<FNDeviceEntry> current = FNDevice::openEntry(path_);
    std::optional<FNDeviceEntry> previous = current ? FNDevice::openEntry(previousPath()) : std::nullopt;
    if (current && previous) {
        // A second link to the current file becomes the previous one, so the current file stays
        // where it is until the new one replaces it: no moment leaves the store without it.
        const std::string staging = "." + previous->name + ".keep";
        ::unlinkat(previous->directory.get(), staging.c_str(), 0);
        if (::linkat(current->directory.get(), current->name.c_str(), previous->directory.get(), staging.c_str(), 0) == 0) {
            if (::renameat(previous->directory.get(), staging.c_str(), previous->directory.get(),
                           previous->name.c_str()) == 0)
                return true;
            ::unlinkat(previous->directory.get(), staging.c_str(), 0);
        }
        // Where links cannot be made, the current file moves; a read meanwhile falls back to it.
        if (::renameat(current->directory.get(), current->name.c_str(), previous->directory.get(),
                       previous->name.c_str()) == 0)
            return true;
    }
    FNLogError("%@ %@ cannot keep its previous file: %s", what_, path_, std::strerror(errno));
    return false;
}

bool FNSavedFile::mayReplace(const char* change, std::string* error)
{
    if (!readOnce_)
        read();
    if (writable_)
        return true;
    FNLogError("%@ %@ is not %s: a file of it could not be read and may hold what is good", what_, path_, change);
    if (error)
        *error = FNFormat("%@ could not be read", path_);
    return false;
}

bool FNSavedFile::write(const FNValue& value, FNPropertyListFormat format, std::string* error)
{
    if (!mayReplace("written", error))
        return false;
    FNError directoryError;
    if (!FNFileManager::defaultManager()->createDirectoryAtPath(FNPathByDeletingLastComponent(path_), true,
                                                               &directoryError)) {
        FNLogError("%@ %@ cannot be written: %@", what_, path_, directoryError.description);
        if (error)
            *error = directoryError.description;
        return false;
    }
    std::optional<FNData> data = FNPropertyListSerialization::dataWithPropertyList(value, format, error);
    if (!data) {
        FNLogError("%@ %@ cannot be written: %@", what_, path_, error ? *error : std::string());
        return false;
    }
    // The good file it replaces becomes the previous one only once the new one is whole on disk, so
    // a write that fails (a full disk) changes nothing.
    const bool keep = currentIsGood_;
    // The previous file, written over and traded for the current one, keeps the same two files
    // without making a new one each time (a store written at every change of a setting).
    if (keep && FNDataWriteOverSpareAndExchange(*data, path_, previousPath())) {
        currentIsGood_ = true;
        return true;
    }
    std::string reason;
    if (!FNDataWriteToFileReplacing(*data, path_, [&] {
            if (keep)
                keepPrevious();
        }, &reason)) {
        FNLogError("%@ %@ cannot be written: %@", what_, path_, reason);
        if (error)
            *error = reason;
        return false;
    }
    currentIsGood_ = true;
    return true;
}

bool FNSavedFile::remove(std::string* error)
{
    if (!mayReplace("removed", error))
        return false;
    const std::shared_ptr<FNFileManager> manager = FNFileManager::defaultManager();
    for (const std::string& path : {path_, previousPath()}) {
        if (!manager->fileExistsAtPath(path))
            continue;
        FNError removeError;
        if (!manager->removeItemAtPath(path, &removeError)) {
            FNLogError("%@ %@ cannot be removed: %@", what_, path, removeError.description);
            if (error)
                *error = removeError.description;
            return false;
        }
    }
    currentIsGood_ = false;
    return true;
}

void FNSavedFile::keepAsPrevious(const FNValue& value)
{
    FNValue held;
    std::string reason;
    if (readOne(previousPath(), held, reason) == Outcome::Good && held == value)
        return;
    std::string error;
    if (!FNPropertyListSerialization::writePropertyListToFile(value, previousPath(), FNPropertyListFormat::Binary,
                                                              &error))
        FNLogError("%@ %@ cannot keep its last good copy: %@", what_, path_, error);
}

std::string FNSavedFile::description() const
{
    return FNFormat("<%s: %p> %@", className(), static_cast<const void*>(this), path_);
}
