#pragma once

#include "foundation/FNRunLoopSource.h"

#include <memory>

class MPPort;
class MPServerTable;

// A run-loop source serving a table on a port: each message is received into a buffer sized for
// the table's largest message plus the audit trailer, served, and answered on its reply right; a
// message too big for the buffer is answered as malformed unread. One message per perform, so a
// run that returns after a handled source returns after each message. Made on any thread; it
// performs on the thread whose loop it is added to.
class MPServerSource : public FNRunLoopSource {
public:
    static std::shared_ptr<MPServerSource> make(std::shared_ptr<const MPServerTable> table, std::shared_ptr<MPPort> port,
                                                std::int64_t order);

    const std::shared_ptr<MPPort>& port() const { return port_; }

private:
    MPServerSource(std::shared_ptr<const MPServerTable> table, std::shared_ptr<MPPort> port, std::int64_t order);
    void serveOne();

    const std::shared_ptr<const MPServerTable> table_;
    const std::shared_ptr<MPPort> port_;
};
