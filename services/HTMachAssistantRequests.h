#pragma once

class MPServerCall;

// Handlers of other processes' voice-assistant and displayed-date requests.
int _HTXXActivateAssistantWithContext(MPServerCall& call);
int _HTXXDeactivateAssistant(MPServerCall& call);
int _HTXXOverrideDisplayedDate(MPServerCall& call);
