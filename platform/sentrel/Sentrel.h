#pragma once

#include "foundation/FNValue.h"

#include <cstdint>
#include <functional>
#include <memory>

class SREvaluator;

// The network-diagnostics framework's entry points. Logging comes first; the daemon then
// configures, activates and listens, the helper prepares its launchpad; shut-down ends both.
// Everything runs on the main thread, and the framework's deferred work goes to the main queue.

// Evaluator flags: count the loopback interface too.
inline constexpr std::uint64_t kSREvaluatorIncludesLoopback = 1;

// Sets up the log of the mode (in SENTREL_DIRECTORY as "sentreld.log" or "sentreld-helper.log",
// besides standard error) and then runs the completion on the main queue. Once per process.
void configure_sentrel_logging(bool helper, std::function<void()> completion);
// Helper mode: publishes a snapshot of every interface's totals as "analytics-launchpad", on the main queue.
void configure_analytics_launchpad_for_helper();
// Daemon mode: the evaluator, sampling every intervalMilliseconds (0: SENTREL_SAMPLE_INTERVAL)
// with the given flags; nullptr (logged) when logging is not configured for the daemon or an
// evaluator exists already.
std::shared_ptr<SREvaluator> configure_sentrel_evaluator_handling(std::uint64_t intervalMilliseconds,
                                                                  std::uint64_t flags);
// Starts the evaluator configured above on the main queue; any other handle is refused.
void activate_sentrel_evaluator_handling(const std::shared_ptr<SREvaluator>& evaluator);
// Listens for managed requests on an event stream ("evaluate": evaluate now). Options (null: the
// defaults): "stream", the stream to listen on ("com.varnel.sentrel.managed").
bool init_managed_event_listening(const FNValue* options);
// Logs every interval's summary. Options: "quiet", true to leave out intervals without traffic.
bool init_sentrel_evaluator_listening(const FNValue* options);
// Publishes every interval's summary as "analytics-portal". Options: "path", another file to publish in.
bool init_analytics_portal_listening(const FNValue* options);
// Evaluates the last partial interval, stops the evaluator and the listeners and closes the log.
void sentrel_evaluator_shutdown();
