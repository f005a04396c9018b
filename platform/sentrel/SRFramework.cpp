/*
 * Holds the process to one order of calls: logging is configured for the helper or the daemon, and
 * each later entry point checks that mode before it acts. The helper queues a single launchpad
 * snapshot. The daemon creates one evaluator, attaches listeners to it and activates it by its
 * handle. Work that reads the table is posted to the main queue, so set-up returns first. Shutdown
 * ends all of this, and the stage does not go back.
 */
#include "sentrel/SRFramework.h"

#include "eventstreams/ESEventStreamCenter.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "sentrel/SRAnalyticsLaunchpad.h"
#include "sentrel/SRAnalyticsPortal.h"
#include "sentrel/SREvaluator.h"
#include "sentrel/SRSummaryLogger.h"
#include "sentrel/Sentrel.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kDefaultManagedEventStream = "com.varnel.sentrel.managed";

// An option of the given kind, or nothing (logged when it is there with another kind).
const FNValue* option(const FNValue* options, const char* key, FNValue::Type type)
{
    if (!options)
        return nullptr;
    // A key that is absent or null counts as not given and is not logged.
    const FNValue& value = (*options)[key];
    if (value.isNull())
        return nullptr;
    if (value.type() != type) {
        FNLogError("sentrel: option \"%s\" has the wrong type; using the default", key);
        return nullptr;
    }
    return &value;
}

// Whether the log file can be opened for appending (the log itself does not say).
bool canAppendTo(const std::string& path)
{
    // The probe creates the file if it is missing and leaves it there. O_NOFOLLOW makes the open
    // fail when the last part of the path is a symbolic link.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

std::shared_ptr<SRFramework> SRFramework::sharedInstance()
{
    // The environment is read on the first call; later changes to it do not reach these settings.
    static const auto framework = std::make_shared<SRFramework>(SRSettings::fromEnvironment());
    return framework;
}

SRFramework::SRFramework(SRSettings settings) : settings_(std::move(settings)) {}

void SRFramework::configureLogging(bool helper, std::function<void()> completion)
{
    if (stage_ != Stage::Unconfigured) {
        FNLogError("sentrel: logging is already configured");
        return;
    }
    // The stage moves on before the log file is tried, so a file that cannot be opened still
    // leaves the framework configured, with logPath_ empty.
    stage_ = Stage::Configured;
    helper_ = helper;
    if (const auto path = settings_.pathInDirectory(helper ? "sentreld-helper.log" : "sentreld.log")) {
        // An existing directory is as good as a new one. mkdir makes just the last component, so a
        // missing parent ends in the error branch, where errno still belongs to the call that
        // failed.
        if ((::mkdir(settings_.directory->c_str(), 0755) == 0 || errno == EEXIST) && canAppendTo(*path)) {
            FNLogSetFile(*path, kSRMaximumLogBytes);
            logPath_ = path;
        } else {
            FNLogError("sentrel: cannot open the log %s: %s", *path, std::strerror(errno));
        }
    }
    FNLog("sentrel: logging configured for the %s, %@", helper ? "helper" : "daemon",
          logPath_ ? "in " + *logPath_ : std::string("on standard error"));
    // The completion is dropped here without being called, though the framework is already
    // configured.
    if (settings_.holdsLoggingCompletionForTesting) {
        FNLog("sentrel: holding the logging completion for testing");
        return;
    }
    // The completion is posted, not called, so it does not run inside the caller's own set-up
    // call.
    if (completion)
        FNQueue::main()->async(std::move(completion));
}

bool SRFramework::requireMode(bool helper, const char* operation) const
{
    // Both the stage and the mode must match, so after shutdown the helper's and the daemon's
    // operations are refused alike.
    if (stage_ == Stage::Configured && helper_ == helper)
        return true;
    FNLogError("sentrel: %s refused: the framework is %s", operation,
               stage_ == Stage::Unconfigured ? "not configured"
               : stage_ == Stage::ShutDown   ? "shut down"
               : helper_                     ? "configured for the helper"
                                             : "configured for the daemon");
    return false;
}

bool SRFramework::requireEvaluator(const char* operation, bool alreadyOn) const
{
    if (!requireMode(false, operation))
        return false;
    // The already-on case picks the message first; otherwise the refusal means that
    // configureEvaluatorHandling has not made an evaluator yet.
    if (!evaluator_ || alreadyOn) {
        FNLogError("sentrel: %s refused: %s", operation, alreadyOn ? "it is on already" : "there is no evaluator");
        return false;
    }
    return true;
}

void SRFramework::configureAnalyticsLaunchpadForHelper()
{
    if (!requireMode(true, "launchpad set-up"))
        return;
    // The snapshot is taken once set-up has returned.
    FNQueue::main()->async([networkDevicesPath = settings_.networkDevicesPath,
                            path = settings_.pathInDirectory(SRAnalyticsLaunchpad::kFileName)] {
        SRAnalyticsLaunchpad::prepare(networkDevicesPath, path);
    });
}

std::shared_ptr<SREvaluator> SRFramework::configureEvaluatorHandling(std::uint64_t intervalMilliseconds,
                                                                     std::uint64_t flags)
{
    if (!requireMode(false, "evaluator set-up"))
        return nullptr;
    // A second evaluator is refused, since the listeners are attached to the first and its handle
    // is already with the caller.
    if (evaluator_) {
        FNLogError("sentrel: evaluator set-up refused: the evaluator exists already");
        return nullptr;
    }
    // Unknown bits are logged and dropped, and set-up goes on with the loopback bit alone.
    if (flags & ~kSREvaluatorIncludesLoopback)
        FNLogError("sentrel: unknown evaluator flags 0x%llx ignored", flags & ~kSREvaluatorIncludesLoopback);
    // Zero selects the interval from the settings. Any other value is turned into seconds and
    // raised to the minimum if it is below it: 2500 becomes 2.5, the division by 1000.0 keeping
    // the fraction.
    const double interval = intervalMilliseconds == 0
                                ? settings_.sampleInterval
                                : std::max(SRSettings::kMinimumSampleInterval, intervalMilliseconds / 1000.0);
    evaluator_ = std::make_shared<SREvaluator>(settings_.networkDevicesPath, interval,
                                               (flags & kSREvaluatorIncludesLoopback) != 0);
    return evaluator_;
}

void SRFramework::activateEvaluatorHandling(const std::shared_ptr<SREvaluator>& evaluator)
{
    if (!requireEvaluator("evaluator activation"))
        return;
    // The caller must hand back the pointer it got from configureEvaluatorHandling; a null handle
    // is refused here too, because evaluator_ is set by now.
    if (evaluator != evaluator_) {
        FNLogError("sentrel: evaluator activation refused: the handle is not this framework's evaluator");
        return;
    }
    // It takes its first sample once set-up has returned.
    FNQueue::main()->async([weakEvaluator = std::weak_ptr(evaluator_)] {
        // Shutdown may run between the post and this block, so the evaluator is checked again
        // here.
        if (auto evaluator = weakEvaluator.lock(); evaluator && !evaluator->isShutDown())
            evaluator->activate();
    });
}

bool SRFramework::initManagedEventListening(const FNValue* options)
{
    if (!requireEvaluator("managed-event listening"))
        return false;
    const FNValue* stream = option(options, "stream", FNValue::Type::String);
    const std::string name = stream ? std::string(*stream->asString()) : kDefaultManagedEventStream;
    std::weak_ptr<SRFramework> weakSelf = std::static_pointer_cast<SRFramework>(shared_from_this());
    if (!ESEventStreamCenter::sharedInstance()->setHandlerForStream(name, FNQueue::main(),
                                                                    [weakSelf](const std::string& eventName) {
                                                                        // The handler outlives this call, so it holds the
                                                                        // framework weakly and does nothing once the
                                                                        // framework is gone.
                                                                        if (auto self = weakSelf.lock())
                                                                            self->handleManagedEvent(eventName);
                                                                    }))
        return false;
    // The name is kept once the handler is in place, because shutdown takes a non-empty name as
    // the sign that there is a handler to remove.
    managedEventStream_ = name;
    FNLog("sentrel: listening for managed events on %@", name);
    return true;
}

void SRFramework::handleManagedEvent(const std::string& eventName)
{
    if (eventName != "evaluate") {
        FNLogError("sentrel: managed event \"%@\" is not one this framework knows; ignored", eventName);
        return;
    }
    // Activation is queued, so a request that arrives before it has run finds no timer and is
    // ignored.
    if (stage_ != Stage::Configured || !evaluator_ || !evaluator_->isActive()) {
        FNLogError("sentrel: managed event \"evaluate\" ignored: the evaluator is not running");
        return;
    }
    // This cuts the current interval short without moving the timer: a request 4 s into a 10 s
    // interval gives a summary of 4 s, and the timer's next one covers the remaining 6 s.
    evaluator_->evaluate();
}

bool SRFramework::initEvaluatorListening(const FNValue* options)
{
    if (!requireEvaluator("evaluator listening", summaryLogger_ != nullptr))
        return false;
    const FNValue* quiet = option(options, "quiet", FNValue::Type::Boolean);
    // A missing option, or one of the wrong type, means not quiet.
    summaryLogger_ = std::make_shared<SRSummaryLogger>(quiet && quiet->boolValue());
    // The evaluator holds listeners weakly, so summaryLogger_ is what keeps the logger alive;
    // analyticsPortal_ does the same for the portal.
    evaluator_->addListener(summaryLogger_);
    FNLog("sentrel: logging the evaluator's summaries%s", summaryLogger_->isQuiet() ? " with traffic" : "");
    return true;
}

bool SRFramework::initAnalyticsPortalListening(const FNValue* options)
{
    if (!requireEvaluator("analytics-portal listening", analyticsPortal_ != nullptr))
        return false;
    const FNValue* pathOption = option(options, "path", FNValue::Type::String);
    const auto path = pathOption ? std::optional(std::string(*pathOption->asString()))
                                 : settings_.pathInDirectory(SRAnalyticsPortal::kFileName);
    // Returning before the portal is created leaves analyticsPortal_ null, so a later call that
    // names a path can still succeed.
    if (!path) {
        FNLog("sentrel: analytics portal has no directory to publish in");
        return false;
    }
    analyticsPortal_ = std::make_shared<SRAnalyticsPortal>(*path);
    evaluator_->addListener(analyticsPortal_);
    FNLog("sentrel: analytics portal publishing in %@", *path);
    return true;
}

void SRFramework::shutdown()
{
    if (stage_ == Stage::ShutDown)
        return;
    // The handler goes first, so that no new request is taken while the evaluator is being
    // stopped.
    if (!managedEventStream_.empty())
        ESEventStreamCenter::sharedInstance()->removeHandlerForStream(managedEventStream_);
    if (evaluator_) {
        // The final summary goes to the listeners from inside this call, so they and the log file
        // must still be in place.
        evaluator_->shutdown();
        FNLog("sentrel: shut down after %zu evaluations", evaluator_->evaluations());
    } else {
        FNLog("sentrel: shut down%s", helper_ ? " the helper" : "");
    }
    stage_ = Stage::ShutDown;
    // The log file is changed last, after the final summary and the closing line have been logged.
    if (logPath_)
        FNLogSetFile("");
}
