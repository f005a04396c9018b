#pragma once

#include "foundation/FNFileIO.h"
#include "foundation/FNObject.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNValue.h"

#include <functional>
#include <string>
#include <vector>

// One file of saved state (defaults, settings archives, application data, managed settings, lock
// state, layouts, wallpapers) kept the one way every store keeps its file, so nothing the user had
// is lost because a newer file was bad:
// - a write is atomic, and the file it replaces, when it was good, becomes the previous file
//   ("<path>.previous" unless the store names another, where its own names could collide);
// - a current file that is damaged (not a property list, or not what the store holds) is set aside as
//   "<path>.corrupt" under the first free name ("-1", "-2", ...), and the previous file is read
//   instead; a missing current file (a write stopped half way) also falls back to the previous one;
// - a file that holds what the store keeps but with parts of the wrong kind (a store that can mend
//   them names them) is mended: each part dropped is logged, the value without them is read, and a
//   copy of the file as it came is kept as "<path>.corrupt" (under a free name, once per content);
// - a file that cannot be read at all (no permission, too large, a folder in its place) is left as it
//   is, and the store is not written while it lives, so what may be good is never replaced;
// - each of these is logged as "<what> <path> ...".
// A store (the layout and wallpaper stores to come included) holds one per file, takes its values
// from read() (the value, or nothing to start from), saves them with write(), and never writes its
// file any other way. Not thread-safe: each store calls it under its own lock.
class FNSavedFile : public FNObject {
public:
    // Why a value is not what the store holds; empty when it is.
    using Validator = std::function<std::string(const FNValue&)>;
    // Holds a dictionary.
    static std::string requireDictionary(const FNValue& value);
    // Drops the parts of a good value that are of the wrong kind, answering what each was; nothing
    // when the value holds none.
    using Mender = std::function<std::vector<std::string>(FNValue&)>;

    struct Reading {
        // Of the current file: Read, Missing, Corrupt (set aside) or Unreadable (left as it is).
        FNSavedFileState state = FNSavedFileState::Missing;
        // What was read, from the current file or, when it was not good, from the previous one; null when
        // neither held anything good.
        FNValue value;
        bool fromPrevious = false;
        bool hasValue() const { return !value.isNull(); }
    };

    FNSavedFile(std::string devicePath, std::string what, std::size_t maxBytes = kFNDataDefaultMaxBytes,
                Validator validator = requireDictionary, std::string previousDevicePath = {});

    // Mends what the validator lets through before it is read (see above).
    void setMender(Mender mender) { mender_ = std::move(mender); }

    const std::string& path() const { return path_; }
    const std::string& previousPath() const { return previousPath_; }

    Reading read();
    // Takes the current file as read and good without reading it, for a store that knows by other
    // means (its file unchanged since it last read or wrote it whole) what it holds.
    void noteCurrentFileReadElsewhere();
    // Takes the file and its previous one as read and missing, for a store that knows by other
    // means (its directory is not there) that neither exists.
    void noteFilesKnownMissing();
    // Writes the value atomically in the format, making the directory; once the new file is whole on
    // disk, the replaced one becomes the previous one when it was good, so a write that fails changes
    // nothing. Refused (false, logged) while a file could not be read. Reads the file first when it
    // was never read.
    bool write(const FNValue& value, FNPropertyListFormat format = FNPropertyListFormat::Binary,
               std::string* error = nullptr);
    // Removes the file and its previous copy, so a later read cannot bring back what was removed.
    // Refused (false, logged) while a file could not be read, as a write is.
    bool remove(std::string* error = nullptr);
    // For a file another program writes: keeps a good value just read as the previous file (when it
    // differs from what that holds), so a later damaged file falls back to it.
    void keepAsPrevious(const FNValue& value);
    // False once a file could not be read: writing could replace something good.
    bool isWritable() const { return writable_; }

    std::string description() const override;

private:
    enum class Outcome { Missing, Good, Mended, Bad, Unreadable };
    Outcome readOne(const std::string& path, FNValue& value, std::string& reason);
    // Keeps the file's bytes as they came beside it, unless a copy aside holds them already; false
    // (logged) when no copy could be kept.
    bool keepCopyAside(const std::string& path, const FNData& data);
    // Sets a bad file aside; false (and not writable) when it cannot be moved.
    bool setAside(const std::string& path, const std::string& reason);
    bool keepPrevious();
    // Reads the file when it was never read; false (logged) while a file of it could not be read.
    bool mayReplace(const char* change, std::string* error);

    const std::string path_;
    const std::string previousPath_;
    const std::string what_;
    const std::size_t maxBytes_;
    const Validator validator_;
    Mender mender_;
    bool readOnce_ = false;
    bool writable_ = true;
    // The current file is one this store read or wrote whole.
    bool currentIsGood_ = false;
};
