#pragma once

#include "foundation/FNObject.h"

struct GRKeyEvent;

// The base of full-screen alerts, which the main workspace stacks above what the display shows;
// an alert says how the idle timer and the proximity sensor treat the device while it is active.
class HTAlert : public FNObject {
public:
    // Idle times the alert asks for, in seconds: 0 for no preference, -1 for never.
    virtual double autoDimTime() const { return 0; }
    virtual double autoLockTime() const { return 0; }
    // Whether the user is expected to hold the device to the face (touches near the ear are then
    // rejected), upright and in landscape.
    virtual bool expectsFaceContact() const { return false; }
    virtual bool expectsFaceContactInLandscape() const { return false; }
    // The status-bar style overrides this alert hides while it is up.
    virtual unsigned statusBarStyleOverridesToCancel() const { return 0; }
    // Whether bringing the alert up takes the app switcher away.
    virtual bool _shouldDismissSwitcherOnActivation() const { return false; }
    // True only for the remote alert of the in-call user-interface service.
    virtual bool matchesInCallUIService() const { return false; }
    // A home press while the alert is on top.
    virtual void handleMenuButtonTap() {}
    // Whether the alert's display takes the volume buttons, and a press or release given to it.
    virtual bool handlesVolumeEvents() const { return false; }
    virtual void handleVolumeEvent(const GRKeyEvent&) {}
    // The orientation of the alert's window, 0 when it has none; whether it wants device-orientation events.
    virtual int interfaceOrientation() const { return 0; }
    virtual bool orientationChangedEventsEnabled() const { return false; }
    // Whether the voice assistant may not start while the alert is on top.
    virtual bool suppressesVesper() const { return false; }
};
