#pragma once

class MPServerCall;

// Handlers of status-bar indicators that other processes hold for as long as they run.
int _HTXXSetShowsProgress(MPServerCall& call);
int _HTXXSetApplicationShowsProgress(MPServerCall& call);
int _HTXXSetAllApplicationsShowProgress(MPServerCall& call);
int _HTXXSetShowsSyncIndicator(MPServerCall& call);
int _HTXXSetShowsOverridesForRecording(MPServerCall& call);
