#include "hearthui/HTLockScreenTimerDialView.h"

#include "toolkit/PWColor.h"
#include "toolkit/_PWLegibilitySettings.h"

void HTLockScreenTimerDialView::updateForChangedSettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    setOpaque(false);
    setBackgroundColor(settings ? settings->primaryColor() : nullptr);
}
