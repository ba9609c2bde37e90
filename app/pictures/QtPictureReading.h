#pragma once

#include <QImage>
#include <QImageReader>

#include "platform/pictures/PictureFormats.h"

// Qt's image readers as the foreign pictures use them.

// Tells the reader the format by the file's content, lets the platform's size limits hold
// instead of Qt's, and lets it turn the picture upright itself where the format's row reads
// no orientation of its own (TIFF).
void prepareReader(QImageReader& reader, const platform::PictureFormatRow& row);

// The first image of the file (of an animation, its first frame), once its size is within what
// the game holds. Throws PictureNotReadable for a kind Qt has no reader for here, and
// PlatformError with the reader's own words for a damaged file.
QImage readFirstImage(QImageReader& reader, platform::PictureFormat format);

// The refusal of what `reader` could not read, as readFirstImage throws it.
[[noreturn]] void refuseRead(const QImageReader& reader, platform::PictureFormat format);
