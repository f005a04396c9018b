#include "settings/HTIconAnimationSettings.h"

#include "settings/HTAnimationSettings.h"

void HTSetIconSpring(HTAnimationSettings& settings, float mass, float stiffness, float damping)
{
    settings.setAnimationType(HTAnimationSettings::kSpringAnimation);
    settings.setMass(mass);
    settings.setStiffness(stiffness);
    settings.setDamping(damping);
    settings.setCurve(kHTAnimationCurveCustom);
    settings.setControlPoint1({0.3825, 0.091});
    settings.setControlPoint2({0.98, 0.785});
}

HTIconAnimationSettings::HTIconAnimationSettings()
{
    declareChild<HTAnimationSettings>("centralAnimationSettings");
}

void HTIconAnimationSettings::setDefaultValues()
{
    HTSetIconSpring(*centralAnimationSettings(), 2.0f, 700.0f, 600.0f);
}

std::shared_ptr<HTAnimationSettings> HTIconAnimationSettings::centralAnimationSettings() const
{
    // Asked for by every step of an icon animation: the key is made once.
    static const std::string kKey = "centralAnimationSettings";
    return childForKey<HTAnimationSettings>(kKey);
}
