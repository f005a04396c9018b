/*
 * Hands the screen to the base window, keeps name, scene and attachment unchanged for life, then
 * sets the frame.
 */
#include "stagehand/SHWindow.h"

#include "stagehand/SHScene.h"

SHWindow::SHWindow(std::shared_ptr<PWScreen> screen, const FNRect& frame, std::string debugName,
                   std::shared_ptr<SHScene> scene, bool attached)
    : PWWindow(std::move(screen)), debugName_(std::move(debugName)), scene_(std::move(scene)), attached_(attached)
{
    PWView::setFrame(frame);
}
