#pragma once

// The radios kept off while the device is too hot: cellular registration stops, and Wi-Fi, when
// it was on, goes off until the block ends. The block is kept in the security defaults, so it
// outlasts a restart of the shell.
bool HTIsRadioBlockedForThermalCondition();
void HTSetRadioBlockedForThermalCondition(bool blocked);
