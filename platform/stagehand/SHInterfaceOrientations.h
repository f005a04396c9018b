#pragma once

#include "foundation/FNValue.h"

#include <cstdint>

// The orientations a bundle's information names: the interface orientations it supports
// ("PWSupportedInterfaceOrientations", a list of orientation names) and the one it launches in
// ("PWInterfaceOrientation", one name). Names are the toolkit's orientation names; others are
// ignored, so a list of none but unknown names reads as absent.
inline constexpr const char* kSHInterfaceOrientationKey = "PWInterfaceOrientation";
// Every orientation: portrait, upside down and both landscapes.
inline constexpr std::uint32_t kSHAllInterfaceOrientations = 30;

// One bit (1 << orientation) per supported orientation; portrait alone (2) when the information
// names none it knows.
std::uint32_t SHSupportedInterfaceOrientationsOfInfo(const FNValue& infoDictionary);
// The launch orientation the information names; portrait (1) when it names none it knows.
int SHLaunchInterfaceOrientationOfInfo(const FNValue& infoDictionary);
