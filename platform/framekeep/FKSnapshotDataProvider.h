#pragma once

#include "foundation/FNObject.h"

#include <memory>

class TZBitmap;

// How the image a data provider hands over is to be kept: its pixel scale and whether it covers
// everything behind it.
class FKSnapshotDataProviderContext : public FNObject {
public:
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

private:
    double scale_ = 1;
    bool opaque_ = true;
};

// What gives the service the pixels of a snapshot it is asked to generate. The service reads the
// context before it fetches the image; either may be asked on any thread.
class FKSnapshotDataProvider {
public:
    virtual ~FKSnapshotDataProvider() = default;
    virtual std::shared_ptr<FKSnapshotDataProviderContext> context() const = 0;
    virtual std::shared_ptr<TZBitmap> fetchImage() = 0;
    // Whether every pixel of the fetched image is known opaque already, so the service need not
    // read them all to find out; asked after fetchImage.
    virtual bool fetchedImageIsKnownOpaque() const { return false; }
};
