/*
 * Plays a plug-in from the values in its script, with the host on the other side. An event handled
 * while the plug-in is not visible becomes a request to the host for activation. Asked for a view
 * controller, it makes a new one and copies the script's orientations and window hiding into it.
 * That controller builds its sheet in code, writes its wish to hide other windows into the context
 * it is given, and keeps the environments it saw.
 */
#include "hearthui/HTUIScriptedPluginController.h"

#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWView.h"

void HTUIScriptedPluginViewController::loadView()
{
    const FNRect bounds = PWScreen::mainScreen()->bounds();
    auto sheet = std::make_shared<PWView>(bounds);
    sheet->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.04, 0.05, 0.09, 0.88));
    auto prompt = std::make_shared<PWLabel>(FNRect::make(16, bounds.size.height * 0.18, bounds.size.width - 32, 40));
    prompt->setText(std::string("What can I help you with?"));
    prompt->setFont(PWFont::systemFontOfSize(24));
    prompt->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    prompt->setTextAlignment(PWLabel::Alignment::Center);
    sheet->addSubview(prompt);
    // The listening orb near the bottom edge.
    const double orb = 64;
    // On a 320 by 480 screen the orb gets x 128 and y 368, which leaves 48 below it; the corner
    // radius of half its side makes the square a circle.
    auto listening = std::make_shared<PWView>(
        FNRect::make((bounds.size.width - orb) / 2, bounds.size.height - orb - 48, orb, orb));
    listening->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.35, 0.55, 1.0, 1));
    listening->layer()->setCornerRadius(orb / 2);
    sheet->addSubview(listening);
    setView(sheet);
}

void HTUIScriptedPluginViewController::animateAppearanceFromContext(const std::shared_ptr<HTUIPluginAppearanceContext>& context)
{
    appearanceEnvironments.push_back(context->uiEnvironment());
    // The flag is only raised here, so with hidesOtherWindows false the context keeps what it held
    // before.
    if (hidesOtherWindows)
        context->setHideOtherWindowsDuringAppearance(true);
}

void HTUIScriptedPluginViewController::animateDisappearanceFromContext(const std::shared_ptr<HTUIPluginAppearanceContext>& context)
{
    disappearanceEnvironments.push_back(context->uiEnvironment());
}

std::shared_ptr<HTUIPluginViewController> HTUIScriptedPluginController::viewControllerForActivationContext(
    const std::shared_ptr<HTUIPluginActivationContext>&)
{
    if (!script_.showsView)
        return nullptr;
    // Each activation replaces the remembered controller. The script is copied at this moment, so
    // later changes to it do not reach a controller already handed out. The early return above
    // leaves the previous one in place.
    viewController_ = std::make_shared<HTUIScriptedPluginViewController>();
    viewController_->orientations = script_.viewOrientations;
    viewController_->hidesOtherWindows = script_.hidesOtherWindows;
    return viewController_;
}

bool HTUIScriptedPluginController::handleActivationEventEventSourceContext(int event, int eventSource, const FNValue& context)
{
    handled_.push_back({event, eventSource, context});
    // Already showing: the plug-in takes the event itself, as the assistant's own bundle does.
    if (isVisible())
        return true;
    // With no host the answer is no, though the event is already recorded above.
    auto host = this->host();
    return host && host->uiPluginWantsActivationForEventCompletion(*this, event, nullptr);
}

void HTUIScriptedPluginController::setRunning(bool running)
{
    // A repeat of the current state stops here, so the host hears changes only. The field is set
    // before the call, so a host that asks isRunning() from inside it gets the new value.
    if (running == running_)
        return;
    running_ = running;
    if (auto host = this->host())
        host->uiPluginIsNowRunning(*this, running);
}

bool HTUIScriptedPluginController::wantsActivationEventEventSourceInterval(int, int, double* interval)
{
    if (script_.declinesActivationEvents)
        return false;
    // The cell is written only when the script sets an interval, so a caller should put its own
    // value there first.
    if (interval && script_.activationInterval)
        *interval = *script_.activationInterval;
    return true;
}

// On no, the completion is not called; on yes, it has already been called, with false, before this
// returns.
bool HTUIScriptedPluginController::handledPasscodeUnlockWithCompletion(std::function<void(bool)> completion)
{
    if (!script_.handlesPasscodeUnlock)
        return false;
    if (completion)
        completion(false);
    return true;
}
