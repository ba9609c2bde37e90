#include "app/pictures/ForeignPictures.h"

#include <libheif/heif.h>

#include <QImage>
#include <QImageReader>

#include "app/pictures/HeifPicture.h"
#include "app/pictures/OverWhite.h"
#include "platform/forms/PlatformError.h"

namespace {

// A reader of the file, told its format by its content and turning it upright as it reads.
void prepare(QImageReader& reader) {
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    // The platform's own limits hold instead (checkBitmapSize), which are larger than Qt's.
    reader.setAllocationLimit(0);
}

// A kind Qt has no reader for here is refused by name; a damaged file with its reader's words.
[[noreturn]] void refuse(const QImageReader& reader, platform::PictureFormat format) {
    if (reader.error() == QImageReader::UnsupportedFormatError)
        throw platform::pictureNotReadable(format);
    throw platform::PlatformError(reader.errorString().toStdString());
}

// The reader the format's row names: libheif, or else Qt's image readers. The formats the
// platform decodes itself never come here.
platform::PictureDecoder decoderOf(platform::PictureFormat format) {
    const platform::PictureDecoder decoder = platform::pictureFormatRow(format).decoder;
    if (decoder != platform::PictureDecoder::QtImageReader &&
        decoder != platform::PictureDecoder::Libheif)
        throw platform::pictureNotReadable(format);
    return decoder;
}

}  // namespace

ForeignPictures::ForeignPictures() {
    heif_init(nullptr);
}

ForeignPictures::~ForeignPictures() {
    heif_deinit();
}

platform::PictureInfo ForeignPictures::probe(const std::string& path,
                                             platform::PictureFormat format) {
    if (decoderOf(format) == platform::PictureDecoder::Libheif)
        return probeHeifPicture(path, format);
    QImageReader reader(QString::fromStdString(path));
    prepare(reader);
    QSize size = reader.size();
    if (!size.isValid()) refuse(reader, format);
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)) size.transpose();
    return {format, size.width(), size.height()};
}

platform::Bitmap ForeignPictures::decode(const std::string& path, platform::PictureFormat format) {
    if (decoderOf(format) == platform::PictureDecoder::Libheif) return decodeHeifPicture(path);
    QImageReader reader(QString::fromStdString(path));
    prepare(reader);
    const QSize size = reader.size();
    if (size.isValid()) platform::checkBitmapSize(size.width(), size.height());
    // The first image of the file: for an animation, its first frame.
    QImage image = reader.read();
    if (image.isNull()) refuse(reader, format);
    image.convertTo(QImage::Format_ARGB32);
    platform::Bitmap bitmap(image.width(), image.height(), platform::kUnfilled);
    for (int y = 0; y < image.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto target = bitmap.row(y);
        for (int x = 0; x < image.width(); ++x)
            target[std::size_t(x)] =
                overWhite(qRed(source[x]), qGreen(source[x]), qBlue(source[x]), qAlpha(source[x]));
    }
    return bitmap;
}
