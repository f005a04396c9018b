/*
 * Answers requests for hosted notification content from a table of scripted answers, and lets a
 * caller play the messages a service would send. A request goes through _answerRequest, which
 * records it and delivers the answer later on the main queue; the host is then built, noted weakly
 * under its key and given to the completion. The send methods look up noted hosts by that key and
 * speak to their delegates. A remote host draws its answer as a plain labelled plate and reports
 * its disconnection back to the service.
 */
#include "notificationui/NZNotificationContentService.h"

#include "foundation/FNCancellable.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "notificationui/NZContentHostViewController.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWView.h"

#include <algorithm>

std::shared_ptr<NZNotificationContentService> NZNotificationContentService::sharedInstance()
{
    // Process-wide: a new world (a test's new shell) starts with no scripted answers or requests.
    static FNProcessWide<NZNotificationContentService> service;
    return service.get();
}

void NZNotificationContentService::setAnswerForBundleIdentifierName(const std::string& bundleIdentifier,
                                                                    const std::string& name, Answer answer)
{
    // Bundle "a.b" and name "C" give the key "a.b/C". The request methods build the same form, and
    // the two must stay alike or no answer is found. A second answer for a key replaces the first.
    answers_[bundleIdentifier + "/" + name] = std::move(answer);
}

void NZNotificationContentService::_answerRequest(const std::string& key,
                                                  std::function<void(const std::optional<Answer>&)> deliver)
{
    // Recorded before the lookup, so requests that find no answer are listed too.
    requests_.push_back(key);
    const auto found = answers_.find(key);
    // An unknown service answers with nothing, as a service that is not installed does.
    const Answer answer = found != answers_.end() ? found->second : Answer{0, false, 0, {}, 320, {}, {}};
    // The job carries its own copy of the answer, so changing the table afterwards does not alter
    // a request already under way.
    auto job = [answer, deliver = std::move(deliver)] { deliver(answer.provides ? std::optional<Answer>(answer) : std::nullopt); };
    // Without a delay the job is still queued rather than run here, so callers get their answer
    // after the request call in either case.
    if (answer.delay > 0) {
        std::erase_if(pending_, [](const std::shared_ptr<FNCancellable>& pending) { return !pending || pending->isCancelled(); });
        pending_.push_back(FNQueue::main()->asyncAfter(answer.delay, std::move(job)));
    } else {
        FNQueue::main()->async(std::move(job));
    }
}

void NZNotificationContentService::_requestHost(const std::string& name, const std::string& bundleIdentifier,
                                                const FNValue& context,
                                                NZInteractiveNotificationHostViewController::Completion completion)
{
    const std::string key = bundleIdentifier + "/" + name;
    // The service may be gone by the time a delayed answer arrives. The completion still gets its
    // host then; the host is just not noted anywhere.
    std::weak_ptr<NZNotificationContentService> weakSelf = std::static_pointer_cast<NZNotificationContentService>(shared_from_this());
    _answerRequest(key, [weakSelf, key, context, completion = std::move(completion)](const std::optional<Answer>& answer) {
        if (!completion)
            return;
        if (!answer) {
            completion(nullptr);
            return;
        }
        auto host = std::make_shared<NZRemoteInteractiveNotificationViewController>(key, *answer, context);
        if (auto self = weakSelf.lock()) {
            // The list holds hosts weakly, so whoever receives a host must keep it alive. Clearing
            // expired entries at each addition stops the list from growing with dead ones.
            std::erase_if(self->hosts_, [](const auto& weak) { return weak.expired(); });
            // Noted before the completion runs, so a message sent by key from inside the
            // completion already finds this host.
            self->hosts_.push_back(host);
        }
        completion(host);
    });
}

void NZNotificationContentService::_requestContentHost(
    const std::string& name, const std::string& bundleIdentifier, const FNValue& context, ContentHostMaker make,
    std::function<void(const std::shared_ptr<NZContentHostViewController>&)> completion)
{
    const std::string key = bundleIdentifier + "/" + name;
    std::weak_ptr<NZNotificationContentService> weakSelf = std::static_pointer_cast<NZNotificationContentService>(shared_from_this());
    _answerRequest(key, [weakSelf, key, context, make = std::move(make),
                         completion = std::move(completion)](const std::optional<Answer>& answer) {
        // The maker decides which kind of host is built, and must not be empty when the answer
        // provides something. Unlike in _requestHost, it runs even when there is no completion. A
        // null result is not noted and reaches the completion as null.
        auto host = answer ? make(key, *answer, context) : nullptr;
        if (auto self = weakSelf.lock(); self && host) {
            std::erase_if(self->contentHosts_, [](const auto& weak) { return weak.expired(); });
            self->contentHosts_.push_back(host);
        }
        if (completion)
            completion(host);
    });
}

bool NZNotificationContentService::_tellConnectedHostsOfKey(
    const std::string& key, const std::function<void(NZInteractiveNotificationHostViewController&, NZHostViewControllerDelegate&)>& tell)
{
    bool found = false;
    // A copy is walked because the delegates called below may lead to changes in hosts_, which
    // would invalidate the loop. The lock in each round keeps the host alive through its
    // delegate's call.
    const auto hosts = hosts_;
    for (const auto& weak : hosts) {
        auto host = weak.lock();
        if (!host || host->key() != key || !host->isConnected())
            continue;
        if (auto delegate = host->delegate())
            tell(*host, *delegate);
        // Set even when the host has no delegate: true means that a connected host has this key,
        // not that anyone heard the message. With several such hosts, all are told.
        found = true;
    }
    return found;
}

bool NZNotificationContentService::sendStickyRequestForKey(const std::string& key, bool sticky)
{
    return _tellConnectedHostsOfKey(key, [sticky](auto& host, auto& delegate) { delegate.hostViewControllerDidRequestSticky(host, sticky); });
}

bool NZNotificationContentService::sendAccessoryStickyRequestForKey(const std::string& key)
{
    bool found = false;
    const auto hosts = contentHosts_;
    for (const auto& weak : hosts) {
        // contentHosts_ mixes kinds of host. The cast gives null for those that are not banner
        // accessories as well as for expired entries, and both are skipped.
        auto accessory = std::dynamic_pointer_cast<NZBannerAccessoryHostViewController>(weak.lock());
        if (!accessory || accessory->key() != key || !accessory->isConnected())
            continue;
        if (auto delegate = accessory->delegate())
            delegate->bannerAccessoryHostViewControllerDidRequestSticky(*accessory);
        found = true;
    }
    return found;
}

bool NZNotificationContentService::sendDismissalEnabledForKey(const std::string& key, bool enabled)
{
    return _tellConnectedHostsOfKey(
        key, [enabled](auto& host, auto& delegate) { delegate.hostViewControllerServiceRequestedDismissalEnabled(host, enabled); });
}

void NZInteractiveNotificationHostViewController::requestInteractiveNotificationControllerWithNameBundleIdentifierContextCompletion(
    const std::string& name, const std::string& bundleIdentifier, const FNValue& context, Completion completion)
{
    NZNotificationContentService::sharedInstance()->_requestHost(name, bundleIdentifier, context, std::move(completion));
}

NZRemoteInteractiveNotificationViewController::NZRemoteInteractiveNotificationViewController(
    std::string key, NZNotificationContentService::Answer answer, FNValue context)
    : key_(std::move(key)), answer_(std::move(answer)), context_(std::move(context))
{
    // Set from the answer at construction, so the holder can make room before the view is loaded.
    setPreferredContentSize({0, answer_.height});
}

void NZRemoteInteractiveNotificationViewController::loadView()
{
    auto plate = std::make_shared<PWView>(FNRect{{0, 0}, {320, answer_.height}});
    plate->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.92, 1));
    // Inset by 12 on both sides of the 320 wide plate, which leaves 296 for the text.
    auto label = std::make_shared<PWLabel>(FNRect{{12, 8}, {296, 20}});
    label->setText(answer_.text);
    label->setFont(PWFont::systemFontOfSize(15));
    label->setTextColor(PWColor::blackColor());
    plate->addSubview(label);
    setView(plate);
}

std::optional<NZInlayViewService> NZRemoteInteractiveNotificationViewController::inlayViewService() const
{
    // Only when both names are empty is there no inlay. With just one given, a service is returned
    // whose isValid() is false, so callers need to check that as well as the optional.
    if (answer_.inlayBundleIdentifier.empty() && answer_.inlayName.empty())
        return std::nullopt;
    return NZInlayViewService(answer_.inlayName, answer_.inlayBundleIdentifier);
}

void NZRemoteInteractiveNotificationViewController::disconnect()
{
    // A repeated call does nothing, so the service notes a disconnection once.
    if (!connected_)
        return;
    // Cleared before the service is told, so the host already counts as disconnected in
    // _noteDisconnected and a nested call returns at once. From here on the send methods pass this
    // host over, even while it is still held.
    connected_ = false;
    NZNotificationContentService::sharedInstance()->_noteDisconnected(key_);
}
