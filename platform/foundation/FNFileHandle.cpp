/*
 * Writes in place to a file that already exists, through a descriptor the handle owns. A new
 * handle stands at offset 0, so seekToEndOfFile has to come before writeData for the data to be
 * appended. A descriptor of -1 marks a closed handle, on which both calls throw.
 */
#include "foundation/FNFileHandle.h"

#include "foundation/FNDevice.h"
#include "foundation/FNFormat.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

std::string errnoText(int number)
{
    return std::system_category().message(number);
}

} // namespace

FNFileHandle::FNFileHandle(int descriptor, std::string devicePath)
    : descriptor_(descriptor), devicePath_(std::move(devicePath))
{
}

FNFileHandle::~FNFileHandle()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::shared_ptr<FNFileHandle> FNFileHandle::fileHandleForWritingAtPath(const std::string& devicePath)
{
    // No O_CREAT: a missing file stays missing. Non-blocking so a FIFO at the path cannot hang us.
    const int descriptor = FNDevice::open(devicePath, O_WRONLY | O_NOCTTY | O_NONBLOCK).release();
    if (descriptor < 0)
        return nullptr;
    struct stat status {};
    // Checked on the open descriptor, not the path, so the answer is about the very file that will
    // be written.
    if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode) || S_ISFIFO(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    return std::shared_ptr<FNFileHandle>(new FNFileHandle(descriptor, devicePath));
}

void FNFileHandle::seekToEndOfFile()
{
    if (descriptor_ < 0)
        throw FNFileHandleOperationException(FNFormat("%s is closed", devicePath_));
    if (::lseek(descriptor_, 0, SEEK_END) < 0)
        throw FNFileHandleOperationException(FNFormat("Could not seek in %s: %s", devicePath_, errnoText(errno)));
}

void FNFileHandle::writeData(const FNData& data)
{
    if (descriptor_ < 0)
        throw FNFileHandleOperationException(FNFormat("%s is closed", devicePath_));
    std::size_t written = 0;
    // One write may take less than asked: if it takes 60 of 100 bytes, the next pass offers the
    // other 40. When a later pass fails, the bytes already written stay in the file.
    while (written < data.size()) {
        const ssize_t count = ::write(descriptor_, data.data() + written, data.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throw FNFileHandleOperationException(FNFormat("Could not write %s: %s", devicePath_, errnoText(errno)));
        }
        written += static_cast<std::size_t>(count);
    }
}

void FNFileHandle::closeFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    // Keeps the destructor or a second call from closing a number the system may have reused.
    descriptor_ = -1;
}

std::string FNFileHandle::description() const
{
    return FNFormat("<%s: %p; path = %s>", className(), static_cast<const void*>(this), devicePath_);
}
