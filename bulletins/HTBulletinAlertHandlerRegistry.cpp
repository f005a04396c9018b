/*
 * Keeps one flag in step with the alert-items tunable: read at construction, then again whenever a
 * key of those settings changes.
 */
#include "bulletins/HTBulletinAlertHandlerRegistry.h"

#include "settings/HTAlertItemsSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"

HTBulletinAlertHandlerRegistry::HTBulletinAlertHandlerRegistry()
    : settings_(HTPrototypeController::sharedInstance()->rootSettings()->alertItemsSettings())
{
    if (!settings_)
        return;
    settingsForwarder_ = std::make_shared<_PWSettingsKeyObserverForwarder>(*this);
    settings_->addKeyObserver(settingsForwarder_);
    disabled_ = settings_->disablePOHandlers();
}

HTBulletinAlertHandlerRegistry::~HTBulletinAlertHandlerRegistry()
{
    // Without a forwarder the constructor found no settings, so settings_ is null and must not be
    // used below.
    if (!settingsForwarder_)
        return;
    settingsForwarder_->detach();
    settings_->removeKeyObserver(settingsForwarder_);
}

void HTBulletinAlertHandlerRegistry::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string&)
{
    disabled_ = settings_->disablePOHandlers();
}
