#include "car/HTAurigaScreenFocusController.h"

#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "keelson/KLSEventFocusManager.h"
#include "stagehand/SHSystemApp.h"
#include "toolkit/PWFocusSystem.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"

#include <algorithm>
#include <unistd.h>

HTAurigaScreenFocusAssertion::HTAurigaScreenFocusAssertion(std::string name, std::int32_t type, float priority,
                                                           const std::shared_ptr<PWWindow>& window, std::string bundleID,
                                                           std::int32_t pid)
    : name_(std::move(name)), type_(type), priority_(priority), window_(window), bundleID_(std::move(bundleID)), pid_(pid)
{
    if (name_.empty())
        FNRaiseInternalInconsistency("must supply a focus assertion name");
}

std::string HTAurigaScreenFocusAssertion::description() const
{
    auto window = window_.lock();
    return FNFormat("<%@:%p type=%@ priority=%f name=%@ window=%@ bundleID=%@ pid=%d>", "HTAurigaScreenFocusAssertion",
                    static_cast<const void*>(this), type_ == kTypeSuspend ? "suspend" : "take", priority_, name_,
                    window ? window->description() : std::string("(null)"), bundleID_, static_cast<int>(pid_));
}

HTAurigaScreenFocusController::HTAurigaScreenFocusController(std::shared_ptr<PWScreen> screen)
    : screen_(std::move(screen)), displayID_(screen_ ? screen_->identifier() : std::string())
{
}

HTAurigaScreenFocusController::~HTAurigaScreenFocusController()
{
    invalidate();
}

void HTAurigaScreenFocusController::takeWithPriorityReasonForWindowBundleIdentifierPid(
    float priority, const std::string& reason, const std::shared_ptr<PWWindow>& window,
    const std::string& bundleIdentifier, std::int32_t pid)
{
    _applyAssertion(std::make_shared<HTAurigaScreenFocusAssertion>(reason, HTAurigaScreenFocusAssertion::kTypeTake,
                                                                   priority, window, bundleIdentifier, pid));
}

void HTAurigaScreenFocusController::dropReason(const std::string& reason)
{
    if (reason.empty())
        FNRaiseInternalInconsistency("must supply a focus assertion reason");
    const auto removed = std::erase_if(assertions_, [&reason](const auto& held) { return held->name() == reason; });
    if (removed)
        _updateEventFocus();
}

void HTAurigaScreenFocusController::_applyAssertion(const std::shared_ptr<HTAurigaScreenFocusAssertion>& assertion)
{
    if (!assertion)
        FNRaiseInternalInconsistency("must supply a focus assertion");
    if (invalidated_)
        return;
    std::erase_if(assertions_, [&assertion](const auto& held) { return held->name() == assertion->name(); });
    // Above every claim of equal priority: the newest of equals wins.
    auto position = std::find_if(assertions_.begin(), assertions_.end(),
                                 [&assertion](const auto& held) { return held->priority() > assertion->priority(); });
    assertions_.insert(position, assertion);
    _updateEventFocus();
}

std::shared_ptr<KLSEventFocusDeferralProperties> HTAurigaScreenFocusController::shellSourceProperties() const
{
    return KLSEventFocusDeferralProperties::propertiesWithClientIDPidDisplayUUIDContextID(
        kSHSystemApplicationBundleIdentifier, static_cast<std::int32_t>(::getpid()), displayID_, 0);
}

void HTAurigaScreenFocusController::_updateEventFocus()
{
    if (invalidated_)
        return;
    std::shared_ptr<HTAurigaScreenFocusAssertion> top = assertions_.empty() ? nullptr : assertions_.back();
    if (top != lastFocusAssertion_) {
        lastFocusAssertion_ = top;
        auto window = top ? top->window() : nullptr;
        std::shared_ptr<KLSEventFocusDeferralProperties> target =
            KLSEventFocusDeferralProperties::propertiesWithClientIDPidDisplayUUIDContextID(
                top ? top->bundleID() : std::string(), top ? top->pid() : 0, displayID_, window ? window->_contextId() : 0);
        // The shell's own window without a context of its own: the shell keeps the events.
        if (target->clientID() == kSHSystemApplicationBundleIdentifier && target->contextID() == 0)
            target = nullptr;
        KLSEventFocusManager::sharedInstance()->deferEventsForClientWithPropertiesToClientWithProperties(
            shellSourceProperties(), target);
    }
    auto window = top ? top->window() : nullptr;
    if (window != focusWindow_.lock())
        setFocusWindow(window);
}

void HTAurigaScreenFocusController::setFocusWindow(const std::shared_ptr<PWWindow>& window)
{
    focusWindow_ = window;
    // The toolkit looks for the preferred focused view of the new window.
    if (auto focus = PWFocusSystem::focusSystemForScreen(screen_))
        focus->setFocusWindow(window);
}

void HTAurigaScreenFocusController::invalidate()
{
    if (invalidated_)
        return;
    KLSEventFocusManager::sharedInstance()->deferEventsForClientWithPropertiesToClientWithProperties(shellSourceProperties(),
                                                                                                     nullptr);
    invalidated_ = true;
    assertions_.clear();
    lastFocusAssertion_ = nullptr;
    if (focusWindow_.lock())
        setFocusWindow(nullptr);
}

std::string HTAurigaScreenFocusController::description() const
{
    std::string list = "(";
    for (const auto& assertion : assertions_)
        list += (list.size() > 1 ? ", " : "") + assertion->description();
    return FNFormat("<%@:%p> -> %@", "HTAurigaScreenFocusController", static_cast<const void*>(this), list + ")");
}
