#pragma once

// Logs the workspace's state and saves the recent log to a temporary file of the device.
void HTWorkspaceDumpDebugDescription();
