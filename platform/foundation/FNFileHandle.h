#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <stdexcept>
#include <string>

// Thrown by a file handle whose write or seek failed; the text says why.
class FNFileHandleOperationException : public std::runtime_error {
public:
    explicit FNFileHandleOperationException(const std::string& reason) : std::runtime_error(reason) {}
};

// An open file for appending records to an existing file, such as a log kept by someone else.
// Unlike FNDataWriteToFile it writes in place: a record is appended, never the whole file
// replaced. It never creates the file.
class FNFileHandle : public FNObject {
public:
    ~FNFileHandle() override;

    // The file at the device path opened for writing; nullptr when it does not exist or cannot
    // be opened (a directory, a path outside the device, no permission).
    static std::shared_ptr<FNFileHandle> fileHandleForWritingAtPath(const std::string& devicePath);

    // Both throw FNFileHandleOperationException on failure.
    void seekToEndOfFile();
    void writeData(const FNData& data);
    // Later writes and seeks throw.
    void closeFile();

    std::string description() const override;

private:
    FNFileHandle(int descriptor, std::string devicePath);

    int descriptor_;
    const std::string devicePath_;
};
