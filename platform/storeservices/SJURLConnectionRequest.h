#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNObject.h"

#include <string>

// Whether the store services load the URL themselves ("store:" and "stores:" pages of the store).
bool SJIsStoreServicesURL(const std::string& url);

// A request the store services load for a URL: the store opens its page over whatever shows. The
// simulated store records each started request ("start", the URL) and shows nothing.
class SJURLConnectionRequest : public FNObject {
public:
    explicit SJURLConnectionRequest(std::string url) : url_(std::move(url)) {}

    const std::string& url() const { return url_; }
    void start();

    static FNCallRecorder& recorder();

private:
    const std::string url_;
};
