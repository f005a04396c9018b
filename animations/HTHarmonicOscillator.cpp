/*
 * Samples a damped spring in closed form, recomputing both frequencies from the drifted constants
 * before each sample.
 */
#include "animations/HTHarmonicOscillator.h"

#include <algorithm>
#include <cmath>

void HTHarmonicOscillator::updateParameters()
{
    psi_n_ = std::sqrt(k_ / m_);
    // zeta_ has to stay below 1: at 1 amplitudeForElapsedTime divides by zero.
    psi_d_ = psi_n_ * std::sqrt(1.0f - zeta_ * zeta_);
}

float HTHarmonicOscillator::amplitudeForElapsedTime(double seconds)
{
    k_ = std::max(mink_, k_ * dk_);
    m_ = std::max(minm_, m_ * dm_);
    updateParameters();
    const float angle = static_cast<float>(psi_d_ * seconds);
    const float decay = std::pow(2.7182817f, static_cast<float>(-zeta_ * psi_n_ * seconds));
    return A_ * decay * (std::cos(angle) + (zeta_ * psi_n_ / psi_d_) * std::sin(angle));
}
