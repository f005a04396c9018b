#pragma once

// The friction of the toolkit's dynamic animations at its high level: the share of its speed a
// moving item loses each second, so it comes to rest quickly without a visible stop.
inline constexpr float _PWDynamicAnimationFrictionHigh = 0.8f;
