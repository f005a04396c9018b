#pragma once

#include <functional>
#include <memory>
#include <string>

class POBulletin;
class PWViewController;

// Custom content a bulletin's application shows under its row. Applications that draw such
// content offer it per section; a bulletin without custom content gets none at once.
class HTBulletinListUtilities {
public:
    using Completion = std::function<void(const std::shared_ptr<PWViewController>&)>;
    // Answers the content for a bulletin through the completion, when it has it (maybe never).
    using Provider = std::function<void(const std::shared_ptr<POBulletin>&, Completion)>;

    static void requestSecondaryContentViewControllerForBulletinCompletion(const std::shared_ptr<POBulletin>& bulletin,
                                                                           Completion completion);
    // An application's content for its section; none takes it away.
    static void setSecondaryContentProviderForSectionID(Provider provider, const std::string& sectionID);
};
