/*
 * Keeps one reduced copy of each control's display image, keyed by the control's address and
 * tagged with the picture version, transparency and scale it was made for. entryFor rejects an
 * entry whose version or transparency no longer match. current also demands the same scale, while
 * stale accepts any scale. make overwrites the single entry, and dropHidden prunes entries of
 * hidden, pictureless or changed controls.
 */
#include "app/board/ZoomedImageCache.h"

#include <algorithm>
#include <cmath>

const ZoomedImageCache::Entry* ZoomedImageCache::entryFor(
    const platform::ImageControl& control) const {
    const auto it = entries_.find(&control);
    if (it == entries_.end() || it->second.version != control.pictureVersion() ||
        it->second.transparent != control.transparent())
        return nullptr;
    return &it->second;
}

const QImage* ZoomedImageCache::current(const platform::ImageControl& control, double scale) const {
    const Entry* entry = entryFor(control);
    // Scales are compared exactly, so the caller gets a hit only by passing the same double it
    // gave make.
    return entry && entry->scale == scale ? &entry->image : nullptr;
}

const QImage* ZoomedImageCache::stale(const platform::ImageControl& control) const {
    const Entry* entry = entryFor(control);
    return entry ? &entry->image : nullptr;
}

const QImage& ZoomedImageCache::make(const platform::ImageControl& control, const QImage& display,
                                     double scale, qreal ratio) {
    Entry& entry = entries_[&control];
    entry.image = QImage();  // the old one goes first, so two never live at once
    // Rounded to whole pixels and at least 1: a display image 3 pixels wide at scale 0.125 gives
    // lround(0.375) = 0, which is raised to 1.
    const int width = std::max(1, int(std::lround(display.width() * scale)));
    const int height = std::max(1, int(std::lround(display.height() * scale)));
    // Averaged over the source pixels of each target pixel, with premultiplied alpha, so the
    // see-through white around a piece leaves no fringe at its outline.
    entry.image = display.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    entry.image.setDevicePixelRatio(ratio);
    entry.version = control.pictureVersion();
    entry.transparent = control.transparent();
    entry.scale = scale;
    return entry.image;
}

void ZoomedImageCache::dropHidden() {
    std::erase_if(entries_, [](const auto& item) {
        return !item.first->visible() || !item.first->hasPicture() ||
               item.second.version != item.first->pictureVersion();
    });
}

std::size_t ZoomedImageCache::bytes() const {
    std::size_t total = 0;
    for (const auto& item : entries_) total += std::size_t(item.second.image.sizeInBytes());
    return total;
}
