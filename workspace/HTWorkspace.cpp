/*
 * Supplies the shared part of a workspace: building transition requests, passing them on for
 * execution and collecting transactions from slaves. The requestTransition and executeTransition
 * methods all end in _executeTransitionRequestOptionsValidator, which, like
 * createRequestWithOptions and transactionForTransitionRequest, raises here and has to be
 * overridden. Slaves are kept in an optional table that exists only while it has members.
 */
#include "workspace/HTWorkspace.h"

#include "applications/HTActivationSettings.h"
#include "foundation/FNAssert.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceSlaving.h"
#include "workspace/HTWorkspaceTransaction.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <algorithm>

namespace {

// Being noreturn lets the value-returning methods below end without a return statement.
[[noreturn]] void subclassMustImplement(const char* operation)
{
    FNRaiseInternalInconsistency(FNFormat("%s must be implemented by a subclass", operation));
}

} // namespace

HTWorkspace::HTWorkspace(std::shared_ptr<SHSDisplay> display, std::shared_ptr<SHWorkspaceEventQueue> eventQueue)
    : display_(std::move(display)), eventQueue_(std::move(eventQueue))
{
    FN_PARAMETER_ASSERT(display_ != nullptr);
    FN_PARAMETER_ASSERT(eventQueue_ != nullptr);
}

std::shared_ptr<HTWorkspace> HTWorkspace::mainWorkspace()
{
    return HTMainWorkspace::sharedInstance();
}

std::shared_ptr<HTWorkspaceTransitionRequest> HTWorkspace::createRequestWithOptions(unsigned)
{
    subclassMustImplement("-[HTWorkspace createRequestWithOptions:]");
}

std::shared_ptr<HTWorkspaceTransaction> HTWorkspace::transactionForTransitionRequest(
    const std::shared_ptr<HTWorkspaceTransitionRequest>&)
{
    subclassMustImplement("-[HTWorkspace transactionForTransitionRequest:]");
}

bool HTWorkspace::_executeTransitionRequestOptionsValidator(const std::shared_ptr<HTWorkspaceTransitionRequest>&,
                                                            unsigned, const Validator&)
{
    subclassMustImplement("-[HTWorkspace _executeTransitionRequest:options:validator:]");
}

std::shared_ptr<HTWorkspaceTransitionRequest> HTWorkspace::createRequestForApplicationActivationOptions(
    const std::shared_ptr<HTWorkspaceApplication>& application, unsigned options)
{
    // A virtual call, so the request is of the kind the subclass makes; the label and context are
    // filled in on top.
    auto request = createRequestWithOptions(options);
    std::string label = "ActivateApplication = ";
    label += application ? std::string_view(application->bundleIdentifier()) : std::string_view("(null)");
    request->setEventLabel(std::move(label));
    request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
        // Only the background flag depends on having an application: a null one is still recorded
        // as the activating entity, and its request is labelled "ActivateApplication = (null)".
        if (application && application->boolForActivationSetting(HTActivationSettingSuspended))
            context.setBackground(true);
        context.setActivatingEntity(application);
    });
    return request;
}

bool HTWorkspace::requestTransitionWithBuilder(const Builder& builder)
{
    return requestTransitionWithOptionsBuilderValidator(0, builder, nullptr);
}

bool HTWorkspace::requestTransitionWithOptionsBuilderValidator(unsigned options, const Builder& builder,
                                                               const Validator& validator)
{
    // The same options shape the request and go on to its execution. The builder changes the
    // request before it is handed over together with the validator.
    auto request = createRequestWithOptions(options);
    if (builder)
        builder(request);
    return _executeTransitionRequestOptionsValidator(request, options, validator);
}

bool HTWorkspace::executeTransitionRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    return _executeTransitionRequestOptionsValidator(request, 0, nullptr);
}

bool HTWorkspace::executeTransitionRequestWithValidator(const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                                        const Validator& validator)
{
    return _executeTransitionRequestOptionsValidator(request, 0, validator);
}

void HTWorkspace::addSlave(const std::shared_ptr<HTWorkspaceSlaving>& slave)
{
    FN_PARAMETER_ASSERT(slave != nullptr);
    // Created on first use; removeSlave drops it again with the last member, so a table that
    // exists is not left empty.
    if (!slaves_)
        slaves_.emplace().reserve(1);
    // Adding a slave twice keeps one entry, so one removeSlave is enough to take it out.
    if (std::find(slaves_->begin(), slaves_->end(), slave) == slaves_->end())
        slaves_->push_back(slave);
}

void HTWorkspace::removeSlave(const std::shared_ptr<HTWorkspaceSlaving>& slave)
{
    FN_PARAMETER_ASSERT(slave != nullptr);
    if (!slaves_)
        return;
    std::erase(*slaves_, slave);
    if (slaves_->empty())
        slaves_.reset();
}

std::optional<std::vector<std::shared_ptr<HTWorkspaceTransaction>>> HTWorkspace::_slaveTransactionsForTransitionRequest(
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    if (!slaves_)
        return std::nullopt;
    // shared_from_this needs the workspace to be owned by a shared_ptr, so this cannot be reached
    // from a constructor.
    auto self = std::static_pointer_cast<HTWorkspace>(shared_from_this());
    // Keeps the order in which transactions are first seen: slaves answering {A, B} and {B, null,
    // C} give A, B, C.
    std::vector<std::shared_ptr<HTWorkspaceTransaction>> all;
    // A copy: a slave may leave while it answers.
    for (const auto& slave : std::vector(*slaves_))
        for (const auto& transaction : slave->masterSlaveTransactionsForTransitionRequest(self, request))
            if (transaction && std::find(all.begin(), all.end(), transaction) == all.end())
                all.push_back(transaction);
    // An empty union is reported as none, so a caller that gets a value has at least one
    // transaction.
    if (all.empty())
        return std::nullopt;
    return all;
}
