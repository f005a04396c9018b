#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, every write that would grow a file fails with EFBIG (a file size limit of nothing,
// its signal ignored): how a test shows a full disk without leaving the device (tests only).
class FNWritesFailForTesting {
public:
    FNWritesFailForTesting()
    {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = previous_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FNWritesFailForTesting()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FNWritesFailForTesting(const FNWritesFailForTesting&) = delete;
    FNWritesFailForTesting& operator=(const FNWritesFailForTesting&) = delete;

private:
    rlimit previous_ {};
    void (*previousHandler_)(int) = SIG_DFL;
};
