#pragma once

// Logs the workspace's state and saves the recent log to a temporary file of the device.
void HTWorkspaceDumpDebugDescription();

// Whether the setup logo window is black: yes unless the device's colour-map policy is 1.
bool HTDeviceColorMapPolicyWantsBlackBackground();
