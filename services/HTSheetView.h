#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <string>

class HTApplication;
class HTProxyRemoteView;

// One sheet: a full-screen panel holding the proxy view of an application's remote view.
class HTSheetView : public PWView {
public:
    // The sheet with the identifier's proxy view filling it.
    static std::shared_ptr<HTSheetView> withIdentifier(const std::string& identifier, std::shared_ptr<HTApplication> application,
                                                       bool animated);
    HTSheetView(std::shared_ptr<HTApplication> application, bool animated);

    const std::shared_ptr<HTProxyRemoteView>& remoteProxyView() const { return remoteProxyView_; }
    const std::shared_ptr<HTApplication>& app() const { return app_; }
    bool wasPresentedAnimated() const { return wasPresentedAnimated_; }
    const std::string& remoteViewIdentifier() const;
    // Gives the proxy view back to the registry.
    void noteSheetDidEnd();

private:
    std::shared_ptr<HTProxyRemoteView> remoteProxyView_;
    const std::shared_ptr<HTApplication> app_;
    const bool wasPresentedAnimated_;
};
