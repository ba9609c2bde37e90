#include "app/pictures/ForeignPictures.h"

#include <libheif/heif.h>

#include <QImage>
#include <QImageReader>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/pictures/HeifPicture.h"
#include "app/pictures/OverWhite.h"
#include "platform/forms/PlatformError.h"

namespace {

// The format the file's first bytes tell; the name is never asked.
platform::PictureFormat formatOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> head(64);
    file.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    head.resize(std::size_t(file.gcount()));
    return platform::detectPictureFormat(head);
}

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
        throw platform::PictureNotReadable(
            std::string("формат ") + platform::pictureFormatName(format) + " не поддерживается");
    throw platform::PlatformError(reader.errorString().toStdString());
}

}  // namespace

ForeignPictures::ForeignPictures() {
    heif_init(nullptr);
}

ForeignPictures::~ForeignPictures() {
    heif_deinit();
}

platform::PictureInfo ForeignPictures::probe(const std::string& path) {
    const platform::PictureFormat format = formatOf(path);
    if (format == platform::PictureFormat::Heif) return probeHeifPicture(path);
    QImageReader reader(QString::fromStdString(path));
    prepare(reader);
    QSize size = reader.size();
    if (!size.isValid()) refuse(reader, format);
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)) size.transpose();
    return {format, size.width(), size.height()};
}

platform::Bitmap ForeignPictures::decode(const std::string& path) {
    const platform::PictureFormat format = formatOf(path);
    if (format == platform::PictureFormat::Heif) return decodeHeifPicture(path);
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
