#pragma once

#include "foundation/FNObject.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class SHApplicationLibrary;

// One installed application as the registry answers questions about it.
class ARApplicationProxy : public FNObject {
public:
    explicit ARApplicationProxy(std::string applicationIdentifier) : applicationIdentifier_(std::move(applicationIdentifier)) {}
    const std::string& applicationIdentifier() const { return applicationIdentifier_; }
    std::string description() const override;

private:
    const std::string applicationIdentifier_;
};

// The system's registry of which installed application handles which URL scheme, read from the
// URL types the applications declare ("FCBundleURLTypes", each with its "FCBundleURLSchemes").
// Schemes compare without regard to case. Any thread.
class ARApplicationWorkspace : public FNObject {
public:
    // Over the scene server's shared application library.
    static std::shared_ptr<ARApplicationWorkspace> defaultWorkspace();
    explicit ARApplicationWorkspace(std::shared_ptr<SHApplicationLibrary> library);

    // System applications first (a scheme the system handles stays theirs whatever else claims it),
    // then the others, each in the library's order of applications.
    std::vector<std::shared_ptr<ARApplicationProxy>> applicationsAvailableForHandlingURLScheme(const std::string& scheme) const;
    // The schemes system applications declare.
    std::set<std::string> publicURLSchemes() const;
    // The URL a request for this one is to open instead; the URL itself unless an override is set.
    std::string URLOverrideForURL(const std::string& url) const;
    void setURLOverrideForURL(const std::string& override, const std::string& url);

private:
    const std::shared_ptr<SHApplicationLibrary> library_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> overrides_;
};
