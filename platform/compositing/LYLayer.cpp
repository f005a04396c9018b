#include "compositing/LYLayer.h"

void LYLayer::setRasterizationScale(double scale)
{
    rasterizationScale_ = scale;
}

void LYLayer::setShouldRasterize(bool flag)
{
    shouldRasterize_ = flag;
}
