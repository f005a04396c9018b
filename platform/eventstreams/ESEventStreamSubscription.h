#pragma once

#include "foundation/FNFileDescriptor.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>
#include <vector>

class ESEventStreamDirectory;

// This process's socket on one event stream: it exists while the subscription lives.
class ESEventStreamSubscription : public FNObject {
public:
    // Binds the process's socket on the stream (replacing one a dead process with the same id left);
    // nullptr with a log line when the stream name is bad, its folder is a link or the socket cannot
    // be made.
    static std::shared_ptr<ESEventStreamSubscription> subscribe(const ESEventStreamDirectory& directory,
                                                                const std::string& stream);
    ~ESEventStreamSubscription() override;

    const std::string& stream() const { return stream_; }
    // Readable when events wait; never blocks a reader.
    int fileDescriptor() const { return socket_; }
    // The events that arrived, oldest first; malformed ones are dropped with a log line.
    std::vector<std::string> receiveEvents();

    ESEventStreamSubscription(std::string stream, FNFileDescriptor folder, std::string socketName, int socket);

private:
    std::string stream_;
    // The stream's folder as it was when the socket was bound in it.
    FNFileDescriptor folder_;
    std::string socketName_;
    int socket_;
};
