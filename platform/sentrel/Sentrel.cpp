/*
 * Forwards each free function to the one shared SRFramework instance. No state is kept and no
 * argument checked here, so the order of calls, the refusals and the results are all the
 * framework's to decide.
 */
#include "sentrel/Sentrel.h"

#include "sentrel/SRFramework.h"

void configure_sentrel_logging(bool helper, std::function<void()> completion)
{
    SRFramework::sharedInstance()->configureLogging(helper, std::move(completion));
}

void configure_analytics_launchpad_for_helper()
{
    SRFramework::sharedInstance()->configureAnalyticsLaunchpadForHelper();
}

std::shared_ptr<SREvaluator> configure_sentrel_evaluator_handling(std::uint64_t intervalMilliseconds,
                                                                  std::uint64_t flags)
{
    // The caller must keep this handle, since activation takes it back as its argument.
    return SRFramework::sharedInstance()->configureEvaluatorHandling(intervalMilliseconds, flags);
}

void activate_sentrel_evaluator_handling(const std::shared_ptr<SREvaluator>& evaluator)
{
    SRFramework::sharedInstance()->activateEvaluatorHandling(evaluator);
}

// A null options pointer is passed on as it is, here and in the two functions below, leaving the
// defaults to the framework.
bool init_managed_event_listening(const FNValue* options)
{
    return SRFramework::sharedInstance()->initManagedEventListening(options);
}

bool init_sentrel_evaluator_listening(const FNValue* options)
{
    return SRFramework::sharedInstance()->initEvaluatorListening(options);
}

bool init_analytics_portal_listening(const FNValue* options)
{
    return SRFramework::sharedInstance()->initAnalyticsPortalListening(options);
}

void sentrel_evaluator_shutdown()
{
    SRFramework::sharedInstance()->shutdown();
}
