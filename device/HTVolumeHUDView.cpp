/*
 * Derives the volume HUD's glyph, title, subtitle and warning colours from the mode, headphone
 * presence, progress and EU volume limit. The setters store a new value and refresh what depends
 * on it. A limit of exactly 1.0 turns the limit handling off. The static step functions shorten a
 * step that would jump over a block mark beside the limit, and the title uses the same arithmetic
 * to warn one step ahead.
 */
#include "device/HTVolumeHUDView.h"

#include "device/VolumeControl.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "telephony/HTTelephonyManager.h"

#include <cmath>

namespace {

// Before the deferred start-up makes the telephony manager, the device property it reads answers.
bool hasCellularTelephony()
{
    if (auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false))
        return telephony->hasCellularTelephony();
    return DQGetBoolAnswer("CellularTelephonyCapability");
}

} // namespace

namespace {

float baseStep()
{
    return static_cast<float>(HTHUDView::progressIndicatorStep());
}

// The highest block mark at or below the limit.
float markBelow(float limit)
{
    // With a step of 0.0625 and a limit of 0.8, the quotient 12.8 is cut to 12, giving the mark
    // 0.75.
    return baseStep() * std::trunc(limit / baseStep());
}

} // namespace

std::shared_ptr<HTVolumeHUDView> HTVolumeHUDView::volumeHUDView()
{
    auto view = make<HTVolumeHUDView>();
    view->_setUp();
    return view;
}

void HTVolumeHUDView::_setUp()
{
    setShowsProgress(true);
    _updateImage();
    _updateLabels();
}

float HTVolumeHUDView::volumeStepUpForCurrentVolumeEuVolumeLimit(float volume, float limit)
{
    if (limit == 1.0f)
        return baseStep();
    const float below = markBelow(limit);
    // With limit 0.8 and step 0.0625, volume 0.72 would reach 0.7825 and skip the mark 0.75, so
    // the step shrinks to 0.03. From 0.75 itself the step is full again.
    return volume < below && volume + baseStep() > below ? below - volume : baseStep();
}

float HTVolumeHUDView::volumeStepDownForCurrentVolumeEuVolumeLimit(float volume, float limit)
{
    if (limit == 1.0f)
        return baseStep();
    // For limit 0.8 this is 0.8125. A volume of 0.84 would fall to 0.7775, so it steps down by
    // only 0.0275.
    const float above = markBelow(limit) + baseStep();
    return volume > above && volume - baseStep() < above ? volume - above : baseStep();
}

bool HTVolumeHUDView::wouldShowAtLeastAYellowBlockForVolumeEuVolumeLimit(float volume, float limit)
{
    // For limit 0.8, volume 0.75 steps to 0.8125 and gives true; 0.70 is held to 0.75 and gives
    // false.
    return limit != 1.0f && volume + volumeStepUpForCurrentVolumeEuVolumeLimit(volume, limit) > limit;
}

void HTVolumeHUDView::setMode(int mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    _updateImage();
    _updateLabels();
}

void HTVolumeHUDView::setHeadphonesPresent(bool present)
{
    if (present == headphonesPresent_)
        return;
    headphonesPresent_ = present;
    _updateLabels();
}

void HTVolumeHUDView::setProgress(double progress)
{
    // The base class must take the value first, because the labels and image read it back through
    // progress().
    HTHUDView::setProgress(progress);
    _updateLabels();
    _updateImage();
}

void HTVolumeHUDView::setEUVolumeLimit(float limit)
{
    euVolumeLimit_ = limit;
    _updateLabels();
    _updateImage();
    setNeedsLayout();
}

bool HTVolumeHUDView::_belowOneStep() const
{
    // Measured against the volume control's own step, not the HUD's block size. It decides both
    // the mute glyph and the mute subtitle.
    return progress() < VolumeControl::sharedVolumeControl()->volumeStepUp();
}

void HTVolumeHUDView::_updateImage()
{
    std::string name;
    if (mode_ == 1) {
        name = "ringer";
    } else {
        name = _belowOneStep() ? "mute" : "speaker";
        if (PWApplication::userInterfaceLayoutDirection() == 1)
            name += "-RTL";
    }
    setImage(imageNamed(name));
}

void HTVolumeHUDView::_updateLabels()
{
    std::string title;
    if (mode_ == 1)
        title = hasCellularTelephony() ? "RINGER_VOLUME" : "SOUND_EFFECTS_VOLUME";
    else if (mode_ == 3)
        title = "BLUETOOTH_VOLUME";
    else
        title = "VOLUME_VOLUME";
    // Later checks override earlier ones: headphones replace the mode's title, and the high-volume
    // warning replaces either.
    if (headphonesPresent_)
        title = "HEADPHONES_VOLUME";
    const float shown = static_cast<float>(progress());
    if (euVolumeLimit_ != 1.0f && wouldShowAtLeastAYellowBlockForVolumeEuVolumeLimit(shown, euVolumeLimit_))
        title = "HIGH_VOLUME";
    setTitle(localizedString(title));
    setSubtitle(_belowOneStep() ? localizedString("MUTE_VOLUME") : std::string());
}

std::shared_ptr<PWColor> HTVolumeHUDView::_blockColorForValue(double value) const
{
    const double limit = euVolumeLimit_;
    // Blocks beyond the current progress keep the base class's colour, so the warning shows only
    // on filled ones.
    if (limit == 1.0 || value > progress())
        return HTHUDView::_blockColorForValue(value);
    // Yellow marks the block that contains the limit: for 0.8 and a step of 0.0625, the one at
    // 0.75. The one at 0.8125 is red.
    if (value <= limit && limit < value + progressIndicatorStep())
        return PWColor::colorWithRedGreenBlueAlpha(1, 0.8, 0, 1);
    if (value > limit)
        return PWColor::colorWithRedGreenBlueAlpha(1, 0.23, 0.19, 1);
    return HTHUDView::_blockColorForValue(value);
}
