#include "homescreen/HTIconView.h"

#include "iconmodel/HTIconSupport.h"
#include "toolkit/PWIconImages.h"

#include <array>
#include <mutex>
#include <optional>

FNSize HTIconView::defaultIconImageSize()
{
    return HTIconImageSizeForFormat(kHTIconImageFormatHomeScreen);
}

FNSize HTIconImageSizeForFormat(int format)
{
    if (format < 0 || format >= kHTIconImageFormatCount)
        return {};
    static std::mutex mutex;
    static std::array<std::optional<FNSize>, kHTIconImageFormatCount> sizes;
    std::lock_guard lock(mutex);
    std::optional<FNSize>& size = sizes[std::size_t(format)];
    if (!size) {
        double scale = HTIconMainScreenScale();
        const TZIconVariant variant = PWIconVariantForImageFormat(format, &scale);
        size = FNSize{variant.pointSize, variant.pointSize};
    }
    return *size;
}
