#pragma once

#include <QImage>
#include <string>

#include "platform/pictures/PictureChunks.h"

// A 16-bit colour PNG with a transparent colour (a tRNS chunk), which Qt's PNG reader garbles
// into coloured streaks (grey ones, and fewer bits, it reads right). Such a file is read
// without its tRNS chunk, which Qt reads right, and the pixels of exactly that colour are made
// transparent here, in 16 bits.
bool hasSixteenBitTransparentColour(const platform::PngHeader& header);

// The picture of such a file, of Format_RGBA64. Throws as readFirstImage does.
QImage readWithTransparentColour(const std::string& path, const platform::PngHeader& header);
