#pragma once

class MPServerCall;

// Handlers of other processes' voice-assistant and displayed-date requests, and the recognition
// inputs the assistant's testing hooks take.
int _HTXXActivateAssistantWithContext(MPServerCall& call);
int _HTXXDeactivateAssistant(MPServerCall& call);
int _HTXXOverrideDisplayedDate(MPServerCall& call);
int _HTXXSetNextVoiceRecognitionAudioInputPaths(MPServerCall& call);
int _HTXXSetAssistantRecognitionStrings(MPServerCall& call);
