#include "app/pictures/ForeignPictures.h"

#include <QImage>
#include <QImageReader>
#include <optional>

#include "app/pictures/HeifPicture.h"
#include "app/pictures/PngTransparentColour.h"
#include "app/pictures/QtPictureReading.h"
#include "platform/forms/PlatformError.h"
#include "platform/forms/Stream.h"
#include "platform/pictures/ExifOrientation.h"
#include "platform/pictures/Orientation.h"
#include "platform/pictures/OverWhite.h"
#include "platform/pictures/PictureChunks.h"

namespace {

// The row of a format this reader decodes: libheif's, or else Qt's image readers'. The formats
// the platform decodes itself never come here.
const platform::PictureFormatRow& rowOf(platform::PictureFormat format) {
    const platform::PictureFormatRow& row = platform::pictureFormatRow(format);
    if (row.decoder != platform::PictureDecoder::QtImageReader &&
        row.decoder != platform::PictureDecoder::Libheif)
        throw platform::pictureNotReadable(format);
    return row;
}

// The orientation the file carries where its row reads one; 1 where the reader turns the
// picture itself or the format has none.
int orientationOf(const platform::PictureFormatRow& row, platform::FileStream& file) {
    return row.orientation ? row.orientation(file) : 1;
}

// The size Qt's reader could not tell, from the PNG's own header: a picture too large or empty
// is refused with the reason; any other is damaged, as the reader says.
[[noreturn]] void refuseSize(const QImageReader& reader, platform::PictureFormat format,
                             platform::FileStream& file) {
    if (format == platform::PictureFormat::Png)
        if (const std::optional<platform::PngHeader> header = platform::readPngHeader(file))
            platform::checkPictureSize(header->width, header->height);
    refuseRead(reader, format);
}

platform::Bitmap overWhite(QImage image) {
    image.convertTo(QImage::Format_ARGB32);
    platform::Bitmap bitmap(image.width(), image.height(), platform::kUnfilled);
    for (int y = 0; y < image.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto target = bitmap.row(y);
        for (int x = 0; x < image.width(); ++x)
            target[std::size_t(x)] = platform::overWhite(qRed(source[x]), qGreen(source[x]),
                                                         qBlue(source[x]), qAlpha(source[x]));
    }
    return bitmap;
}

}  // namespace

platform::PictureInfo ForeignPictures::probe(const std::string& path,
                                             platform::PictureFormat format) {
    const platform::PictureFormatRow& row = rowOf(format);
    if (row.decoder == platform::PictureDecoder::Libheif) return probeHeifPicture(path, format);
    platform::FileStream file = platform::FileStream::openRead(path);
    QImageReader reader(QString::fromStdString(path));
    prepareReader(reader, row);
    QSize size = reader.size();
    if (!size.isValid()) refuseSize(reader, format, file);
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)) size.transpose();
    if (platform::orientationSwapsSides(orientationOf(row, file))) size.transpose();
    return {format, size.width(), size.height()};
}

platform::Bitmap ForeignPictures::decode(const std::string& path, platform::PictureFormat format) {
    const platform::PictureFormatRow& row = rowOf(format);
    if (row.decoder == platform::PictureDecoder::Libheif) return decodeHeifPicture(path, format);
    platform::FileStream file = platform::FileStream::openRead(path);
    const int orientation = orientationOf(row, file);
    if (format == platform::PictureFormat::Png) {
        const std::optional<platform::PngHeader> header = platform::readPngHeader(file);
        if (header && hasSixteenBitTransparentColour(*header))
            return platform::orientUpright(overWhite(readWithTransparentColour(path, *header)),
                                           orientation);
    }
    QImageReader reader(QString::fromStdString(path));
    prepareReader(reader, row);
    return platform::orientUpright(overWhite(readFirstImage(reader, format)), orientation);
}
