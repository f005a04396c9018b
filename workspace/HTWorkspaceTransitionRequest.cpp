#include "workspace/HTWorkspaceTransitionRequest.h"

#include "foundation/FNAssert.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "layout/HTSceneLayoutViewController.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspace.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"

#include <cstdint>
#include <random>
#include <utility>

namespace {

// The value's low digits in upper-case hexadecimal, zero-padded; returns what follows them.
char* putHex(char* out, std::uint64_t value, int digits)
{
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        *out++ = "0123456789ABCDEF"[(value >> shift) & 0xF];
    return out;
}

// "XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX", a random (version 4) identifier. Two per launch: put
// together digit by digit in place, as even snprintf, or appending a digit at a time, costs more
// than the rest of the request.
std::string newUniqueID()
{
    static std::mt19937_64 generator{std::random_device{}()};
    const std::uint64_t high = generator(), low = generator();
    char text[36];
    char* out = putHex(text, high >> 32, 8);
    *out++ = '-';
    out = putHex(out, (high >> 16) & 0xFFFF, 4);
    *out++ = '-';
    out = putHex(out, 0x4000 | (high & 0x0FFF), 4);
    *out++ = '-';
    out = putHex(out, 0x8000 | ((low >> 48) & 0x3FFF), 4);
    *out++ = '-';
    out = putHex(out, low & 0xFFFFFFFFFFFFull, 12);
    return std::string(text, out);
}

template <typename Context>
void replaceContext(std::shared_ptr<Context>& slot, const std::shared_ptr<Context>& context,
                    const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    if (slot == context)
        return;
    if (slot)
        slot->setRequest(nullptr);
    slot = context;
    if (slot)
        slot->setRequest(request);
}

} // namespace

HTWorkspaceTransitionRequest::HTWorkspaceTransitionRequest(std::shared_ptr<HTWorkspace> workspace,
                                                           std::shared_ptr<SHSDisplay> display)
    : display_(std::move(display)), workspace_(std::move(workspace)), uniqueID_(newUniqueID())
{
    FN_PARAMETER_ASSERT(workspace_ != nullptr);
    FN_PARAMETER_ASSERT(display_ != nullptr);
}

const std::shared_ptr<HTSceneLayoutViewController>& HTWorkspaceTransitionRequest::appLayoutController()
{
    // Looked up when the layout is first asked for, so a request made before the display's
    // scene manager still finds its controller.
    if (!appLayoutController_)
        appLayoutController_ = HTSceneManagerCoordinator::sharedInstance()->layoutControllerForDisplay(display_);
    return appLayoutController_;
}

void HTWorkspaceTransitionRequest::_attachContexts()
{
    if (!applicationContext_)
        setApplicationContext(HTWorkspaceApplicationTransitionContext::context());
}

void HTWorkspaceTransitionRequest::setApplicationContext(
    const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& context)
{
    replaceContext(applicationContext_, context, self());
}

void HTWorkspaceTransitionRequest::setAlertContext(const std::shared_ptr<HTWorkspaceAlertTransitionContext>& context)
{
    replaceContext(alertContext_, context, self());
}

void HTWorkspaceTransitionRequest::modifyApplicationContext(
    const std::function<void(HTWorkspaceApplicationTransitionContext&)>& block)
{
    if (!block)
        return;
    if (!applicationContext_)
        setApplicationContext(HTWorkspaceApplicationTransitionContext::context());
    block(*applicationContext_);
}

void HTWorkspaceTransitionRequest::modifyAlertContext(const std::function<void(HTWorkspaceAlertTransitionContext&)>& block)
{
    if (!block)
        return;
    if (!alertContext_)
        setAlertContext(HTWorkspaceAlertTransitionContext::context());
    block(*alertContext_);
}

std::vector<std::shared_ptr<HTWorkspaceApplication>> HTWorkspaceTransitionRequest::activatingApps() const
{
    return applicationContext_ ? applicationContext_->applications() : std::vector<std::shared_ptr<HTWorkspaceApplication>>{};
}

std::vector<std::shared_ptr<HTWorkspaceApplication>> HTWorkspaceTransitionRequest::deactivatingApps() const
{
    return applicationContext_ ? applicationContext_->previousApplications()
                               : std::vector<std::shared_ptr<HTWorkspaceApplication>>{};
}

void HTWorkspaceTransitionRequest::finalize()
{
    if (finalized_)
        return;
    finalized_ = true;
    FN_ASSERT(display_ != nullptr, "must have a display");
    FN_ASSERT(workspace_ != nullptr, "must have a workspace");
    auto self = this->self();
    if (applicationContext_) {
        applicationContext_->setRequest(self);
        applicationContext_->finalize();
    }
    if (alertContext_)
        alertContext_->setRequest(self);
    _sendResult(true);
}

void HTWorkspaceTransitionRequest::declineWithReason(const std::string& reason)
{
    if (finalized_)
        return;
    SHWorkspaceLogger::sharedInstance()->logAtLevel(
        3, "", FNFormat("Transition request %@ was declined: %@", succinctDescription(), reason));
    if (applicationContext_)
        applicationContext_->sendActivationResultErrorCode(1);
    _sendResult(false);
}

void HTWorkspaceTransitionRequest::_sendResult(bool finished)
{
    if (!transitionCompletion_)
        return;
    if (!finished) {
        auto completion = std::move(transitionCompletion_);
        transitionCompletion_ = nullptr;
        completion(false);
        return;
    }
    // The event owns the block: the request may be gone by the time the queue reaches it.
    auto completion = std::move(transitionCompletion_);
    transitionCompletion_ = nullptr;
    workspace_->eventQueue()->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler(
        "execute post-transition tasks", [completion = std::move(completion)]() mutable {
            if (auto block = std::exchange(completion, nullptr))
                block(true);
        }));
}


std::shared_ptr<HTLayoutState> HTWorkspaceTransitionRequest::layoutStateForTransitionContext(
    const HTWorkspaceTransitionContext& context)
{
    const auto& controller = appLayoutController();
    return controller ? controller->layoutStateForTransitionContext(context) : nullptr;
}

std::shared_ptr<HTLayoutState> HTWorkspaceTransitionRequest::originalLayoutStateForTransitionContext(
    const HTWorkspaceTransitionContext& context)
{
    const auto& controller = appLayoutController();
    return controller ? controller->originalLayoutStateForTransitionContext(context) : nullptr;
}

FNRect HTWorkspaceTransitionRequest::transitionContextReferenceFrameForEntity(const HTWorkspaceTransitionContext& context,
                                                                              const std::shared_ptr<HTWorkspaceEntity>& entity)
{
    const auto& controller = appLayoutController();
    return controller ? controller->transitionContextReferenceFrameForEntity(context, entity) : FNRect{};
}

std::shared_ptr<GWDescriptionBuilder> HTWorkspaceTransitionRequest::succinctDescriptionBuilder() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    if (eventLabel_)
        builder->appendString(*eventLabel_, "eventLabel");
    builder->appendString(SHSDisplay::_nameForDisplayType(display_->type()), "display");
    return builder;
}

std::shared_ptr<GWDescriptionBuilder> HTWorkspaceTransitionRequest::descriptionBuilderWithMultilinePrefix(
    const std::string& prefix) const
{
    auto builder = succinctDescriptionBuilder();
    builder->appendBodySectionWithName("", prefix, [&] {
        builder->appendObject(applicationContext_, "applicationContext", true);
        builder->appendObject(alertContext_, "alertContext", true);
    });
    return builder;
}

std::string HTWorkspaceTransitionRequest::description() const
{
    return descriptionWithMultilinePrefix("");
}
