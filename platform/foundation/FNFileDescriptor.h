#pragma once

#include <unistd.h>
#include <utility>

// An owned POSIX file descriptor, closed when it goes out of scope.
class FNFileDescriptor {
public:
    FNFileDescriptor() = default;
    explicit FNFileDescriptor(int fd) : fd_(fd) {}
    ~FNFileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FNFileDescriptor(FNFileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FNFileDescriptor& operator=(FNFileDescriptor&& other) noexcept
    {
        if (this != &other) {
            if (fd_ >= 0)
                ::close(fd_);
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FNFileDescriptor(const FNFileDescriptor&) = delete;
    FNFileDescriptor& operator=(const FNFileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    explicit operator bool() const { return valid(); }
    // Hands the descriptor over; it is no longer closed here.
    int release() { return std::exchange(fd_, -1); }
    // Closes now and gives what close gives, which for a written file can be the write's error.
    int close() { return fd_ < 0 ? 0 : ::close(std::exchange(fd_, -1)); }

private:
    int fd_ = -1;
};
