#pragma once

// What the side switch is set to do, as the sibling services keep it for every process and across
// restarts: true when it locks the rotation, false when it mutes the ringer (the default).
bool HTSGetSideSwitchPreference();
void HTSSetSideSwitchPreference(bool locksRotation);
