#pragma once

#include "foundation/FNObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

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
// alerts; asked in the order they were added. Main thread only.
class HTBulletinAlertHandlerRegistry : public FNObject {
public:
    void addAlertHandlerForSection(const std::shared_ptr<HTBulletinAlertHandler>& handler, const std::string& section)
    {
        if (handler)
            handlersBySection_[section].push_back(handler);
    }
    // Empty when none was added for the section.
    std::vector<std::shared_ptr<HTBulletinAlertHandler>> alertHandlersForSection(const std::string& section) const
    {
        const auto found = handlersBySection_.find(section);
        return found == handlersBySection_.end() ? std::vector<std::shared_ptr<HTBulletinAlertHandler>>{} : found->second;
    }

private:
    std::map<std::string, std::vector<std::shared_ptr<HTBulletinAlertHandler>>> handlersBySection_;
};
