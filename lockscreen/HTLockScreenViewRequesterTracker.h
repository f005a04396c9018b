#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <set>
#include <string>

// Who has taken over one element's geometry from the lock-screen view: the view leaves the
// element alone while any requester holds it. An empty reason requests nothing.
class HTLockScreenViewRequesterTracker : public FNObject {
public:
    void addRequester(const std::string& requester);
    void removeRequester(const std::string& requester);
    void setRequestedForRequester(bool requested, const std::string& requester)
    {
        requested ? addRequester(requester) : removeRequester(requester);
    }
    bool hasRequesters() const { return requesters_ && !requesters_->empty(); }

    std::string description() const override;

private:
    // Made with the first requester and dropped with the last.
    std::unique_ptr<std::set<std::string>> requesters_;
};
