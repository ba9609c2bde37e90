/*
 * Turns each control's platform bitmap into a Qt image and keeps it per control, keyed by the
 * control's address. imageFor rebuilds an entry only when it is empty or when the picture version
 * or the transparency flag has changed. dropStale removes the entries of hidden controls and those
 * the next imageFor would rebuild anyway.
 */
#include "app/board/PieceImageCache.h"

QImage toQImage(const platform::Bitmap& bitmap, bool whiteIsTransparent) {
    QImage image(bitmap.width(), bitmap.height(),
                 whiteIsTransparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height(); ++y) {
        const auto source = bitmap.row(y);
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (whiteIsTransparent) {
            // A pixel equal to platform::kWhite becomes 0, which is transparent black and valid
            // premultiplied; every other pixel is made opaque by setting its alpha to 0xFF.
            for (std::size_t x = 0; x < source.size(); ++x)
                target[x] = source[x] == platform::kWhite ? 0u : 0xFF000000u | source[x];
        } else {
            for (std::size_t x = 0; x < source.size(); ++x) target[x] = 0xFF000000u | source[x];
        }
    }
    return image;
}

const QImage& PieceImageCache::imageFor(const platform::ImageControl& control) {
    // For a new control, operator[] inserts an empty entry, and its null image forces the build
    // below.
    Entry& entry = cache_[&control];
    if (entry.image.isNull() || entry.version != control.pictureVersion() ||
        entry.transparent != control.transparent()) {
        entry.version = control.pictureVersion();
        entry.transparent = control.transparent();
        entry.image = toQImage(control.picture(), control.transparent());
    }
    return entry.image;
}

void PieceImageCache::dropStale() {
    std::erase_if(cache_, [](const auto& item) {
        const platform::ImageControl& control = *item.first;
        return !control.visible() || item.second.version != control.pictureVersion();
    });
}
