#pragma once

#include "foundation/FNObject.h"

// A damped spring released from rest at a starting displacement, sampled once per step in
// increasing time; its spring constant and mass drift by their decay factors before every sample,
// so each instance serves one spring-back. 32-bit arithmetic throughout.
class HTHarmonicOscillator : public FNObject {
public:
    HTHarmonicOscillator() { updateParameters(); }

    void updateParameters();
    void setSpringConstant(float k)
    {
        k_ = k;
        updateParameters();
    }
    void setMass(float m)
    {
        m_ = m;
        updateParameters();
    }
    // The displacement at the time, after the spring has drifted once more.
    float amplitudeForElapsedTime(double seconds);

    float startingAmplitude() const { return A_; }
    void setStartingAmplitude(float amplitude) { A_ = amplitude; }
    float endingAmplitude() const { return Z_; }
    void setEndingAmplitude(float amplitude) { Z_ = amplitude; }
    float springStrength() const { return k_; }
    void setSpringStrength(float k) { k_ = k; }
    float springDecay() const { return dk_; }
    void setSpringDecay(float decay) { dk_ = decay; }
    float minimumSpringStrength() const { return mink_; }
    void setMinimumSpringStrength(float k) { mink_ = k; }
    float mass() const { return m_; }
    float massDecay() const { return dm_; }
    void setMassDecay(float decay) { dm_ = decay; }
    float minimumMass() const { return minm_; }
    void setMinimumMass(float m) { minm_ = m; }

private:
    float A_ = 100.0f;
    float Z_ = 1.0f;
    float k_ = 1500.0f;
    float dk_ = 1.0f;
    float mink_ = 300.0f;
    float m_ = 4.0f;
    float dm_ = 0.975f;
    float minm_ = 0.001f;
    float psi_n_ = 0;
    float psi_d_ = 0;
    float zeta_ = 0.18f;
};
