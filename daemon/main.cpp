#include "eventstreams/ESEventStreamCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopSource.h"
#include "foundation/FNSignalSource.h"
#include "sentrel/Sentrel.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

constexpr const char* kHelperPath = "/usr/libexec/sentreld-helper";

// Keeps the main run loop running: it is never signalled and has nothing to do.
std::shared_ptr<FNRunLoopSource> keepAliveSource;
std::shared_ptr<FNSignalSource> terminationSource;

void shutDownAndExit()
{
    sentrel_evaluator_shutdown();
    std::exit(0);
}

void continueAfterLogging(bool helper)
{
    if (helper) {
        configure_analytics_launchpad_for_helper();
    } else {
        // Receiving these is what lets the launch daemon start or keep us; the events need no work.
        const auto center = ESEventStreamCenter::sharedInstance();
        center->setHandlerForStream("com.varnel.notifyd.matching", FNQueue::main(), [](const std::string&) {});
        center->setHandlerForStream("com.varnel.distnoted.matching", FNQueue::main(), [](const std::string&) {});
        activate_sentrel_evaluator_handling(configure_sentrel_evaluator_handling(0, 0));
        init_managed_event_listening(nullptr);
        init_sentrel_evaluator_listening(nullptr);
        init_analytics_portal_listening(nullptr);
    }
    // From here on SIGTERM no longer kills outright: it shuts the framework down first.
    std::signal(SIGTERM, SIG_IGN);
    try {
        terminationSource = std::make_shared<FNSignalSource>(SIGTERM, FNQueue::main(), [](int) { shutDownAndExit(); });
        terminationSource->resume();
    } catch (const std::exception&) {
        // Without a source (no descriptors left, say) SIGTERM stays ignored and only another
        // signal ends the process.
        terminationSource.reset();
    }
}

// Descriptors 0 to 2 are taken before anything is opened, so that a file opened later never
// gets standard error's number and a log line never goes twice into one file.
void reserveStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

void setUp(int argc, char** argv)
{
    const bool helper = argc > 0 && argv[0] && std::strncmp(argv[0], kHelperPath, std::strlen(kHelperPath)) == 0;
    configure_sentrel_logging(helper, [helper] { continueAfterLogging(helper); });
}

constexpr const char* kUsage = "usage: sentreld\n"
                               "Runs the diagnostics daemon (as the helper when started as sentreld-helper) until "
                               "SIGTERM ends it. It takes no arguments.";

} // namespace

int main(int argc, char** argv)
{
    // No argument is taken: --help answers with the usage, anything else is refused before the
    // daemon starts.
    if (argc > 1 && argv[1]) {
        const std::string_view argument = argv[1];
        if (argument == "--help" || argument == "-h") {
            std::printf("%s\n", kUsage);
            return 0;
        }
        std::fprintf(stderr, "sentreld: unknown argument '%s'\n%s\n", argv[1], kUsage);
        return 2;
    }
    reserveStandardDescriptors();
    // A reader of standard error that goes away costs log lines, never the process.
    std::signal(SIGPIPE, SIG_IGN);
    FNQueue::main()->async([argc, argv] { setUp(argc, argv); });
    if (!keepAliveSource) {
        try {
            keepAliveSource = std::make_shared<FNRunLoopSource>(0, [] {});
        } catch (const std::bad_alloc&) {
            // Without the source the main queue alone keeps the main thread, for good.
            for (;;)
                FNRunLoop::main()->run();
        }
    }
    FNRunLoop::main()->addSourceForMode(keepAliveSource, kFNRunLoopCommonModes);
    FNRunLoop::main()->run();
    return 0;
}
