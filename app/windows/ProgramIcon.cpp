#include "app/windows/ProgramIcon.h"

#include <QString>

// The resources live in a static library: naming them here keeps the linker from dropping them.
static void loadIconResources() {
    Q_INIT_RESOURCE(icons);
}

const QIcon& programIcon() {
    static const QIcon icon = [] {
        loadIconResources();
        QIcon sizes;
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            sizes.addFile(QStringLiteral(":/icons/vexlo-puzzle-%1.png").arg(size),
                          QSize(size, size));
        return sizes;
    }();
    return icon;
}
