/*
 * Builds a view from a snapshot's context and surface, both read once at creation.
 */
#include "stagehand/SHSceneSnapshotView.h"

#include "stagehand/SHSceneSnapshot.h"
#include "stagehand/SHSceneSnapshotContext.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWImageView.h"

// The snapshot and its context must exist. The base is initialised before the member, so the
// context is read before the pointer is moved; the frame's origin is dropped.
SHSceneSnapshotView::SHSceneSnapshotView(std::shared_ptr<SHSceneSnapshot> snapshot)
    : PWView(FNRect{{0, 0}, snapshot->context()->frame().size}), snapshot_(std::move(snapshot))
{
}

std::shared_ptr<SHSceneSnapshotView> SHSceneSnapshotView::withSceneSnapshot(std::shared_ptr<SHSceneSnapshot> snapshot)
{
    auto view = std::make_shared<SHSceneSnapshotView>(snapshot);
    auto imageView = std::make_shared<PWImageView>(
        PWBitmapImage::imageWithBitmap(snapshot->surface(), snapshot->context()->scale()));
    imageView->setFrame(view->bounds());
    view->addSubview(imageView);
    return view;
}
