#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/forms/ImageControl.h"

// Each control's display image reduced for a zoom below 1, smoothly filtered, so that a drag
// at that zoom draws small images without scaling them. A control keeps one reduced image:
// the one of the zoom it was last drawn at. After a zoom step that image is stale; the view
// draws it scaled until it has made the new one, which replaces it. So the cache never holds
// more than one zoom's worth of every piece, which is less than the pieces' own bytes.
class ZoomedImageCache {
public:
    // The image made for `scale` (device pixels per board pixel), or null.
    const QImage* current(const platform::ImageControl& control, double scale) const;
    // The image made for another scale from the control's present picture, or null.
    const QImage* stale(const platform::ImageControl& control) const;

    // Makes the control's image for `scale` from its display image, dropping the one it had.
    // The image carries the device pixel ratio `ratio`, so it is drawn at its logical size.
    const QImage& make(const platform::ImageControl& control, const QImage& display, double scale,
                       qreal ratio);

    // Drops the images of controls that are hidden or show no picture.
    void dropHidden();
    void clear() { entries_.clear(); }
    std::size_t bytes() const;

private:
    struct Entry {
        std::uint64_t version = 0;
        bool transparent = false;
        double scale = 0;
        QImage image;
    };
    const Entry* entryFor(const platform::ImageControl& control) const;

    std::unordered_map<const platform::ImageControl*, Entry> entries_;
};
