/*
 * Asks the content service for a host view controller and draws what it answers. Both request
 * functions hand the service a factory that builds their own class from the answer's size and
 * text, so one service call serves both. A host keeps its key and passes it back to the service
 * when it disconnects.
 */
#include "notificationui/NZContentHostViewController.h"

#include "notificationui/NZNotificationContentService.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWView.h"

#include <algorithm>
#include <utility>

void NZContentHostViewController::requestContentViewControllerWithNameBundleIdentifierContextCompletion(
    const std::string& name, const std::string& bundleIdentifier, const FNValue& context, Completion completion)
{
    NZNotificationContentService::sharedInstance()->_requestContentHost(
        name, bundleIdentifier, context,
        [](const std::string& key, const NZNotificationContentService::Answer& answer, const FNValue& context) {
            return std::make_shared<NZContentHostViewController>(key, FNSize{answer.width, answer.height}, answer.text, context);
        },
        std::move(completion));
}

void NZBannerAccessoryHostViewController::requestBannerAccessoryViewControllerWithNameBundleIdentifierContextCompletion(
    const std::string& name, const std::string& bundleIdentifier, const FNValue& context, Completion completion)
{
    NZNotificationContentService::sharedInstance()->_requestContentHost(
        name, bundleIdentifier, context,
        [](const std::string& key, const NZNotificationContentService::Answer& answer, const FNValue& context) {
            return std::make_shared<NZBannerAccessoryHostViewController>(key, FNSize{answer.width, answer.height}, answer.text,
                                                                        context);
        },
        [completion = std::move(completion)](const std::shared_ptr<NZContentHostViewController>& host) {
            // The wrapper is never empty, even around an empty completion, so the check has to be
            // made here. The static cast relies on the host coming from the factory above; a null
            // host stays null.
            if (completion)
                completion(std::static_pointer_cast<NZBannerAccessoryHostViewController>(host));
        });
}

NZContentHostViewController::NZContentHostViewController(std::string key, FNSize size, std::string text, FNValue context)
    : key_(std::move(key)), size_(size), text_(std::move(text)), context_(std::move(context))
{
    // Set on construction, so the size can be read before the view is loaded.
    setPreferredContentSize(size_);
}

void NZContentHostViewController::loadView()
{
    auto plate = std::make_shared<PWView>(FNRect{{0, 0}, size_});
    plate->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.85, 1));
    // Leaves a margin of 4 on each side: a 100 by 40 plate gets a 92 by 32 label. A plate smaller
    // than 8 would give a negative size, hence the floor of 0.
    auto label = std::make_shared<PWLabel>(FNRect{{4, 4}, {std::max(size_.width - 8, 0.0), std::max(size_.height - 8, 0.0)}});
    label->setText(text_);
    label->setFont(PWFont::systemFontOfSize(12));
    label->setTextColor(PWColor::blackColor());
    plate->addSubview(label);
    setView(plate);
}

void NZContentHostViewController::disconnect()
{
    if (!connected_)
        return;
    // Cleared before the service is told, so a repeated call, even one made during the notice,
    // does not report the key twice.
    connected_ = false;
    NZNotificationContentService::sharedInstance()->_noteDisconnected(key_);
}
