#pragma once

#include <QImage>
#include <cstdint>
#include <unordered_map>

#include "platform/forms/ImageControl.h"

// The display image of each control's picture, made once and kept until the picture changes.
// A transparent control's white pixels become fully transparent.
class PieceImageCache {
public:
    const QImage& imageFor(const platform::ImageControl& control);
    // Lets go of the images of controls now hidden or whose picture has changed since: they
    // would be made anew before being shown again. Without this, every game would add the
    // images of the pieces it happened to show to those of the games before it.
    void dropStale();
    void clear() { cache_.clear(); }
    std::size_t size() const { return cache_.size(); }

private:
    struct Entry {
        std::uint64_t version = 0;
        bool transparent = false;
        QImage image;
    };
    std::unordered_map<const platform::ImageControl*, Entry> cache_;
};

// A platform bitmap as a Qt image; white is see-through when `whiteIsTransparent`.
QImage toQImage(const platform::Bitmap& bitmap, bool whiteIsTransparent);
