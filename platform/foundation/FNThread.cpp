#include "foundation/FNThread.h"

#include <cstdlib>
#include <execinfo.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>

std::thread FNStartThread(const std::string& name, std::function<void()> body)
{
    // The new thread inherits the mask in force while it is created.
    sigset_t blocked;
    sigfillset(&blocked);
    for (int synchronous : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS})
        sigdelset(&blocked, synchronous);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    std::thread thread([name, body = std::move(body)] {
        pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
        // A fixed real-time priority belongs to the thread that asked for it (the main thread),
        // not to every thread it starts.
        int policy = SCHED_OTHER;
        sched_param parameters{};
        if (pthread_getschedparam(pthread_self(), &policy, &parameters) == 0 && policy != SCHED_OTHER) {
            const sched_param ordinary{};
            pthread_setschedparam(pthread_self(), SCHED_OTHER, &ordinary);
        }
        body();
    });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
}

std::vector<std::string> FNThreadCallStackSymbols()
{
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    std::vector<std::string> symbols;
    if (char** names = ::backtrace_symbols(frames, count)) {
        symbols.assign(names, names + count);
        std::free(names);
    }
    return symbols;
}
