#pragma once

#include "animations/HTUIAnimationControllerTransitionContextProvider.h"
#include "foundation/FNFormat.h"
#include "foundation/FNObject.h"
#include "groundwork/GWDescriptionProviding.h"
#include "workspace/HTWorkspaceTransitionLayoutDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GWAuditToken;
class HTSceneLayoutViewController;
class HTWorkspace;
class HTWorkspaceAlertTransitionContext;
class HTWorkspaceApplication;
class HTWorkspaceApplicationTransitionContext;
class SHSDisplay;

// One change of what a display shows: the display, the workspace that runs it, the entities by
// layout role (application context), the alert to bring up or take away (alert context), the name
// of the workspace event that runs it, the completion and the requesting process's audit token.
// Once its transaction exists it is finalized and can no longer be declined. Main thread only.
class HTWorkspaceTransitionRequest : public FNObject,
                                     public HTWorkspaceTransitionLayoutDelegate,
                                     public HTUIAnimationControllerTransitionContextProvider,
                                     public GWDescriptionProviding {
public:
    using Completion = std::function<void(bool finished)>;

    // Both are required. Made through a workspace's createRequestWithOptions.
    HTWorkspaceTransitionRequest(std::shared_ptr<HTWorkspace> workspace, std::shared_ptr<SHSDisplay> display);
    // Attaches the application context; call once the object is owned by a shared_ptr.
    void _attachContexts();

    const std::shared_ptr<SHSDisplay>& display() const { return display_; }
    std::shared_ptr<HTWorkspace> workspace() const { return workspace_; }
    const std::string& uniqueID() const { return uniqueID_; }
    const std::optional<std::string>& eventLabel() const { return eventLabel_; }
    void setEventLabel(std::optional<std::string> label) { eventLabel_ = std::move(label); }
    template <typename... Args> void setEventLabelWithFormat(std::string_view format, const Args&... args)
    {
        eventLabel_ = FNFormat(format, args...);
    }
    const std::shared_ptr<GWAuditToken>& auditToken() const { return auditToken_; }
    void setAuditToken(std::shared_ptr<GWAuditToken> token) { auditToken_ = std::move(token); }
    const Completion& transitionCompletion() const { return transitionCompletion_; }
    void setTransitionCompletion(Completion completion) { transitionCompletion_ = std::move(completion); }

    const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& applicationContext() const { return applicationContext_; }
    void setApplicationContext(const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& context);
    // Makes the context on first use; a nil block does nothing.
    void modifyApplicationContext(const std::function<void(HTWorkspaceApplicationTransitionContext&)>& block);
    const std::shared_ptr<HTWorkspaceAlertTransitionContext>& alertContext() const { return alertContext_; }
    void setAlertContext(const std::shared_ptr<HTWorkspaceAlertTransitionContext>& context);
    void modifyAlertContext(const std::function<void(HTWorkspaceAlertTransitionContext&)>& block);
    // HTUIAnimationControllerTransitionContextProvider
    std::vector<std::shared_ptr<HTWorkspaceApplication>> activatingApps() const override;
    std::vector<std::shared_ptr<HTWorkspaceApplication>> deactivatingApps() const override;

    // Freezes the request (once) and queues its completion with YES.
    void finalize();
    bool isFinalized() const { return finalized_; }
    // Refuses a request not yet finalized: error code 1 to the requester, completion NO.
    virtual void declineWithReason(const std::string& reason);
    virtual bool isMainWorkspaceTransitionRequest() const { return false; }

    // HTWorkspaceTransitionLayoutDelegate: what the display's layout controller answers.
    std::shared_ptr<HTLayoutState> layoutStateForTransitionContext(const HTWorkspaceTransitionContext& context) override;
    std::shared_ptr<HTLayoutState> originalLayoutStateForTransitionContext(const HTWorkspaceTransitionContext& context) override;
    FNRect transitionContextReferenceFrameForEntity(const HTWorkspaceTransitionContext& context,
                                                    const std::shared_ptr<HTWorkspaceEntity>& entity) override;

    // GWDescriptionProviding
    std::shared_ptr<GWDescriptionBuilder> succinctDescriptionBuilder() const override;
    std::shared_ptr<GWDescriptionBuilder> descriptionBuilderWithMultilinePrefix(const std::string& prefix) const override;
    std::string description() const override;

protected:
    void _sendResult(bool finished);

private:
    // The scene layout view controller of the display.
    const std::shared_ptr<HTSceneLayoutViewController>& appLayoutController();
    std::shared_ptr<HTWorkspaceTransitionRequest> self()
    {
        return std::static_pointer_cast<HTWorkspaceTransitionRequest>(shared_from_this());
    }

    const std::shared_ptr<SHSDisplay> display_;
    const std::shared_ptr<HTWorkspace> workspace_;
    const std::string uniqueID_;
    std::shared_ptr<HTSceneLayoutViewController> appLayoutController_;
    std::optional<std::string> eventLabel_;
    Completion transitionCompletion_;
    bool finalized_ = false;
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> applicationContext_;
    std::shared_ptr<HTWorkspaceAlertTransitionContext> alertContext_;
    std::shared_ptr<GWAuditToken> auditToken_;
};
