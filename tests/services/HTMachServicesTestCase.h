#pragma once

#include "homescreen/HTHomeScreenAtRestTestCase.h"

#include "groundwork/GWAuditToken.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTIcon.h"
#include "ports/MPClient.h"
#include "services/HTServicePeers.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"

#include <optional>
#include <string>

// The booted demo phone at rest, with simulated peers that talk to its named services.
class HTMachServicesTestCase : public HTHomeScreenAtRestTestCase {
protected:
    // A running daemon of the scene server with the entitlements (true each).
    std::shared_ptr<GWAuditToken> daemon(const std::string& bundleIdentifier, const std::vector<std::string>& entitlements = {})
    {
        return HTStartEntitledDaemon(bundleIdentifier, entitlements)->auditToken();
    }
    // Sends and waits for the reply, turning the main run loop meanwhile (its services answer as it
    // turns; the service threads hand main-thread work to it).
    std::optional<MPReply> call(const std::string& service, MPMessage request, const std::shared_ptr<GWAuditToken>& sender)
    {
        auto pending = MPClient(sender).send(service, std::move(request));
        EXPECT_EQ(pending.sendResult, kMPSuccess) << service;
        for (int turn = 0; turn < 2000 && pending.replyPort; ++turn) {
            runUntilIdle();
            if (auto reply = pending.wait(turn ? 0.005 : 0))
                return reply;
        }
        return std::nullopt;
    }
    // The first application icon of the current home-screen page, and its view.
    std::shared_ptr<HTIconView> firstApplicationIconView()
    {
        for (const auto& icon : root()->currentIconListView()->icons())
            if (icon->isApplicationIcon())
                return icons->homescreenIconViewMap()->mappedIconViewForIcon(icon);
        return nullptr;
    }

    std::shared_ptr<GWAuditToken> stranger_ = GWAuditToken::tokenWithFields({.pid = 4242});
};
