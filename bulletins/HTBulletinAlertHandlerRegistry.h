#pragma once

#include "foundation/FNObject.h"
#include "toolkit/_PWSettings.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class HTAlertItemsSettings;
class HTBulletinAlertHandlerRegistry;
class POBulletin;

// Takes modal alerts of the bulletins it binds: told of their add (0), modify (1) and remove (2).
class HTBulletinAlertHandler {
public:
    enum Event : int { Add = 0, Modify = 1, Remove = 2 };

    virtual ~HTBulletinAlertHandler() = default;
    virtual bool bindBulletinForRegistry(const std::shared_ptr<POBulletin>& bulletin,
                                         const std::shared_ptr<HTBulletinAlertHandlerRegistry>& registry) = 0;
    virtual void handleEventWithBulletinForRegistry(int event, const std::shared_ptr<POBulletin>& bulletin,
                                                    const std::shared_ptr<HTBulletinAlertHandlerRegistry>& registry) = 0;
};

// Where handlers of modal bulletin alerts register by section, for the user agent's modal
// alerts; asked in the order they were added. The alert-items tunable can switch every handler
// off at run time (none is forgotten meanwhile). Main thread only.
class HTBulletinAlertHandlerRegistry : public FNObject, public _PWSettingsKeyObserver {
public:
    HTBulletinAlertHandlerRegistry();
    ~HTBulletinAlertHandlerRegistry() override;

    void addAlertHandlerForSection(const std::shared_ptr<HTBulletinAlertHandler>& handler, const std::string& section)
    {
        if (handler)
            handlersBySection_[section].push_back(handler);
    }
    // Empty when none was added for the section, or while the handlers are switched off.
    std::vector<std::shared_ptr<HTBulletinAlertHandler>> alertHandlersForSection(const std::string& section) const
    {
        const auto found = handlersBySection_.find(section);
        if (disabled_ || found == handlersBySection_.end())
            return {};
        return found->second;
    }

    // _PWSettingsKeyObserver
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;

private:
    std::map<std::string, std::vector<std::shared_ptr<HTBulletinAlertHandler>>> handlersBySection_;
    std::shared_ptr<HTAlertItemsSettings> settings_;
    std::shared_ptr<_PWSettingsKeyObserverForwarder> settingsForwarder_;
    bool disabled_ = false;
};
