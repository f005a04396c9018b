#pragma once

#include "foundation/FNObject.h"

#include <memory>

// The keyboards that application processes show: the shell can only ask them to go away. It
// counts the requests, so that callers can tell whether the keyboard was sent away.
class _PWRemoteKeyboards : public FNObject {
public:
    static std::shared_ptr<_PWRemoteKeyboards> sharedRemoteKeyboards();

    void forceKeyboardAway() { ++forcedAwayCount_; }
    unsigned forcedAwayCount() const { return forcedAwayCount_; }

private:
    unsigned forcedAwayCount_ = 0;
};
