#include "app/pictures/QtPictureReading.h"

#include "platform/forms/Bitmap.h"
#include "platform/forms/PlatformError.h"

void prepareReader(QImageReader& reader, const platform::PictureFormatRow& row) {
    reader.setDecideFormatFromContent(true);
    // Where the row reads the orientation, the picture is turned once, by the platform.
    reader.setAutoTransform(row.orientation == nullptr);
    // The platform's own limits hold instead (checkBitmapSize), which are larger than Qt's.
    reader.setAllocationLimit(0);
}

QImage readFirstImage(QImageReader& reader, platform::PictureFormat format) {
    const QSize size = reader.size();
    if (size.isValid()) platform::checkBitmapSize(size.width(), size.height());
    QImage image = reader.read();
    if (image.isNull()) refuseRead(reader, format);
    return image;
}

void refuseRead(const QImageReader& reader, platform::PictureFormat format) {
    if (reader.error() == QImageReader::UnsupportedFormatError)
        throw platform::pictureNotReadable(format);
    throw platform::PlatformError(reader.errorString().toStdString());
}
