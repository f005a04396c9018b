#pragma once

// The device's class as the device-property service names it ("phone", "tablet", ...).
bool HTDeviceIsTablet();
bool HTDeviceIsPhone();
bool HTDeviceIsMediaPlayer();
