#include "app/windows/ProgramIcon.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>

// The resources live in a static library: naming them here keeps the linker from dropping them.
static void loadIconResources() {
    Q_INIT_RESOURCE(icons);
}

const QIcon& programIcon() {
    static const QIcon icon = [] {
        loadIconResources();
        QIcon sizes;
        // Read as the PNG files they are: left to find the format, Qt's image reader would load
        // every image plugin to ask each whether it reads them.
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            QImageReader reader(QStringLiteral(":/icons/vexlo-puzzle-%1.png").arg(size), "png");
            reader.setAutoDetectImageFormat(false);
            sizes.addPixmap(QPixmap::fromImage(reader.read()));
        }
        return sizes;
    }();
    return icon;
}
