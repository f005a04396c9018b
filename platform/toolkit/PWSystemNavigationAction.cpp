/*
 * Carries the ways back offered to an application and delivers its one answer. The factories fill
 * contexts and responses, the action looks destinations up by number, and sendResponse hands the
 * handler to the queue and closes the action.
 */
#include "toolkit/PWSystemNavigationAction.h"

#include "foundation/FNQueue.h"

std::shared_ptr<PWSystemNavigationActionDestinationContext>
PWSystemNavigationActionDestinationContext::systemNavigationActionContextWithTitleBundleId(std::optional<std::string> title,
                                                                                         std::string bundleId)
{
    auto context = std::make_shared<PWSystemNavigationActionDestinationContext>();
    context->title_ = std::move(title);
    context->bundleId_ = std::move(bundleId);
    return context;
}

std::shared_ptr<PWSystemNavigationActionDestinationContext>
PWSystemNavigationActionDestinationContext::systemNavigationActionContextWithURL(std::string url)
{
    auto context = std::make_shared<PWSystemNavigationActionDestinationContext>();
    context->url_ = std::move(url);
    return context;
}

std::shared_ptr<PWSystemNavigationActionResponse> PWSystemNavigationActionResponse::responseWithInfo(bool setting1, bool setting2)
{
    auto response = std::make_shared<PWSystemNavigationActionResponse>();
    response->setting1_ = setting1;
    response->setting2_ = setting2;
    return response;
}

std::shared_ptr<PWSystemNavigationActionResponse> PWSystemNavigationActionResponse::responseWithError(std::string error)
{
    auto response = std::make_shared<PWSystemNavigationActionResponse>();
    response->error_ = std::move(error);
    return response;
}

// Settings other than 1 and 2 read as false, as do both settings of an error response.
bool PWSystemNavigationActionResponse::boolForInfoSetting(int setting) const
{
    return setting == 1 ? setting1_ : setting == 2 ? setting2_ : false;
}

// Without a queue, the answer runs on the main queue.
PWSystemNavigationAction::PWSystemNavigationAction(Destinations destinations, std::shared_ptr<FNQueue> queue, Handler handler)
    : destinations_(std::move(destinations)), queue_(queue ? std::move(queue) : FNQueue::main()), handler_(std::move(handler))
{
}

// Gives nothing for an unknown destination, a null context or a context made from a URL.
std::optional<std::string> PWSystemNavigationAction::bundleIdForDestination(int destination) const
{
    auto found = destinations_.find(destination);
    return found != destinations_.end() && found->second ? found->second->bundleId() : std::nullopt;
}

std::optional<std::string> PWSystemNavigationAction::URLForDestination(int destination) const
{
    auto found = destinations_.find(destination);
    return found != destinations_.end() && found->second ? found->second->URL() : std::nullopt;
}

// Dropping the handler releases what it captured; an answer already queued holds its own handler
// and still runs.
void PWSystemNavigationAction::invalidate()
{
    valid_ = false;
    handler_ = nullptr;
}

bool PWSystemNavigationAction::sendResponse(const std::shared_ptr<PWSystemNavigationActionResponse>& response)
{
    // A null response is refused without using up the action, so a proper answer can still follow.
    if (!valid_ || !handler_ || !response)
        return false;
    // Closed before the handler is queued, so an answer sent from within the handler is refused.
    // True means the answer was queued, not that the handler has run.
    valid_ = false;
    queue_->async([handler = std::move(handler_), response] { handler(response); });
    handler_ = nullptr;
    return true;
}

std::string PWSystemNavigationAction::description() const
{
    std::string text = "<PWSystemNavigationAction";
    for (const auto& [destination, context] : destinations_) {
        text += " " + std::to_string(destination) + "=";
        // The bundle identifier wins over the URL. Destination 0 with identifier "a.b" and a null
        // destination 1 give "<PWSystemNavigationAction 0=a.b 1=none>".
        text += context && context->bundleId() ? *context->bundleId() : context && context->URL() ? *context->URL() : "none";
    }
    return text + (valid_ ? ">" : " invalid>");
}
