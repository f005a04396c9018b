#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"

#include <functional>
#include <memory>
#include <vector>

class HTUIBannerContext;
class HTUIBannerItem;
class HTUIBannerTargetBase;
class PWView;

// What gives banners to targets: the next item (peeked, or taken), the view of a context it made,
// and what became of that view.
class HTUIBannerSource {
public:
    virtual ~HTUIBannerSource() = default;
    virtual std::shared_ptr<HTUIBannerItem> peekNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&) = 0;
    virtual std::shared_ptr<HTUIBannerItem>
    dequeueNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&) = 0;
    virtual std::shared_ptr<PWView> newBannerViewForContext(const std::shared_ptr<HTUIBannerContext>& context) = 0;
    virtual void bannerViewWillAppear(const std::shared_ptr<PWView>&) {}
    virtual void bannerViewDidAppear(const std::shared_ptr<PWView>&) {}
    virtual void bannerViewWillDismissForReason(const std::shared_ptr<PWView>&, int) {}
    virtual void bannerViewDidDismissForReason(const std::shared_ptr<PWView>&, int) {}
};

// A place banners show, as sources see it.
class HTUIBannerTargetBase {
public:
    virtual ~HTUIBannerTargetBase() = default;
    virtual void registerSource(const std::shared_ptr<HTUIBannerSource>& source) = 0;
    virtual void unregisterSource(const std::shared_ptr<HTUIBannerSource>& source) = 0;
    virtual void signalSource(const std::shared_ptr<HTUIBannerSource>& source) = 0;
    virtual void modallyPresentBannerWithContext(const std::shared_ptr<HTUIBannerContext>& context) = 0;
    virtual bool isShowingModalBanner() const = 0;
    virtual std::shared_ptr<HTUIBannerContext> currentBannerContextForSource(const std::shared_ptr<HTUIBannerSource>&) = 0;
    virtual void dismissCurrentBannerContextForSource(const std::shared_ptr<HTUIBannerSource>& source) = 0;
    virtual void cacheBannerForContextWithCompletion(const std::shared_ptr<HTUIBannerContext>& context,
                                                     std::function<void()> completion) = 0;
    virtual void removeCachedBannerForContext(const std::shared_ptr<HTUIBannerContext>& context) = 0;
    virtual const void* bannerTargetIdentifier() const = 0;
    // 0 is the main screen.
    virtual int bannerTargetIdiom() const = 0;
};

// What a target registers with the manager.
class HTUIBannerTargetImplementation : public HTUIBannerTargetBase {};

class HTUIBannerTargetManager;

// Told when targets come and go, so a source can register with the ones it serves.
class HTUIBannerTargetManagerObserver {
public:
    virtual ~HTUIBannerTargetManagerObserver() = default;
    virtual void bannerTargetManagerDidAddTarget(HTUIBannerTargetManager&, const std::shared_ptr<HTUIBannerTargetBase>&) {}
    virtual void bannerTargetManagerDidRemoveTarget(HTUIBannerTargetManager&,
                                                    const std::shared_ptr<HTUIBannerTargetBase>&) {}
};

// The targets of the process, and the sources watching for them. Main thread only.
class HTUIBannerTargetManager : public FNObject {
public:
    static std::shared_ptr<HTUIBannerTargetManager> sharedInstance();

    // Registering twice keeps one entry; targets are held weakly.
    void registerTargetImplementation(const std::shared_ptr<HTUIBannerTargetImplementation>& target);
    void unregisterTargetImplementation(const std::shared_ptr<HTUIBannerTargetImplementation>& target);
    std::vector<std::shared_ptr<HTUIBannerTargetBase>> targets() const;
    // Held weakly.
    void addObserver(const std::shared_ptr<HTUIBannerTargetManagerObserver>& observer) { observers_.add(observer); }
    void removeObserver(const HTUIBannerTargetManagerObserver* observer) { observers_.remove(observer); }

private:
    FNWeakCollection<HTUIBannerTargetImplementation> targets_;
    FNWeakCollection<HTUIBannerTargetManagerObserver> observers_;
};

// A context for the next item of one of the sources that the check accepts, that item taken from
// its source; nullptr when none. Of several sources' items the earliest by sort date wins, then
// the source listed first.
using HTUIBannerItemCheck = std::function<bool(const std::shared_ptr<HTUIBannerTargetBase>&,
                                               const std::shared_ptr<HTUIBannerSource>&,
                                               const std::shared_ptr<HTUIBannerItem>&)>;
std::shared_ptr<HTUIBannerContext>
HTUIBannerTargetDequeueContextFromSourcesWithCheck(const std::shared_ptr<HTUIBannerTargetBase>& target,
                                                   const std::vector<std::shared_ptr<HTUIBannerSource>>& sources,
                                                   const HTUIBannerItemCheck& check);

// The height of a banner at rest for a target idiom, in points: 64 on the main screen, 80 on a
// car screen.
double HTUIBannerViewHeightForTargetIdiom(int idiom);
