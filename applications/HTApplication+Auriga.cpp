/*
 * Logs the start and end of an application's activation and deactivation animations on an Auriga
 * screen. The end of a deactivation also flushes the snapshots of the application's car scene, if
 * it is really deactivated by then.
 */
#include "applications/HTApplication.h"

#include "car/HTAurigaScreenController.h"
#include "foundation/FNLog.h"

namespace {

void aurigaAnimationLog(const char* operation, const HTApplication& application,
                        const std::shared_ptr<HTAurigaScreenController>& controller)
{
    // The controller may be null, in which case the log shows "(none)" instead of a class name.
    FNLog("%s %@ on %@", operation, application.bundleIdentifier(), controller ? controller->className() : std::string("(none)"));
}

} // namespace

void HTApplication::willAnimateActivationOnAurigaScreenController(const std::shared_ptr<HTAurigaScreenController>& controller)
{
    aurigaAnimationLog("-[HTApplication willAnimateActivationOnAurigaScreenController:]", *this, controller);
}

void HTApplication::didAnimateActivationOnAurigaScreenController(const std::shared_ptr<HTAurigaScreenController>& controller)
{
    aurigaAnimationLog("-[HTApplication didAnimateActivationOnAurigaScreenController:]", *this, controller);
}

void HTApplication::willAnimateDeactivationOnAurigaScreenController(const std::shared_ptr<HTAurigaScreenController>& controller)
{
    aurigaAnimationLog("-[HTApplication willAnimateDeactivationOnAurigaScreenController:]", *this, controller);
}

void HTApplication::didAnimateDeactivationOnAurigaScreenController(const std::shared_ptr<HTAurigaScreenController>& controller)
{
    aurigaAnimationLog("-[HTApplication didAnimateDeactivationOnAurigaScreenController:]", *this, controller);
    const auto state = activationState();
    // In any other state, for instance when the application was activated again during the
    // animation, the snapshots are kept.
    if (state != HTActivationStateDeactivatedEventsOnly && state != HTActivationStateDeactivated)
        return;
    if (!controller || !controller->screen())
        return;
    // Without a car scene identifier there is nothing to flush.
    if (const auto sceneID = carSceneID())
        flushSnapshotsForSceneID(*sceneID);
}
