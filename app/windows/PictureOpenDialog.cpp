#include "app/windows/PictureOpenDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>

#include "app/board/PieceImageCache.h"
#include "platform/pictures/PictureLoader.h"

namespace {

constexpr int kPreviewSide = 200;
// Files larger than this are not decoded just for a preview.
constexpr qint64 kMaxPreviewBytes = 64 * 1024 * 1024;

// A name pattern that matches in any case: "*.bmp" becomes "*.[bB][mM][pP]". The dialog's own
// matching follows the file system, which on Linux tells the cases apart.
QString anyCase(const QString& pattern) {
    QString result;
    for (const QChar c : pattern) {
        if (c.isLetter())
            result += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            result += c;
    }
    return result;
}

// An entry of the filter: its text as the player reads it, then the patterns, which the
// dialog hides.
QString filterEntry(const QString& text, const QStringList& patterns) {
    QStringList matched;
    for (const QString& pattern : patterns) matched << anyCase(pattern);
    return text + QStringLiteral(" (") + matched.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// Every kind the game reads, from the formats table, so that a player's PNGs and phone
// photographs are seen.
QString everyPictureEntry() {
    QStringList patterns;
    for (const platform::PictureFormatRow& row : platform::pictureFormats())
        patterns << QString::fromLatin1(row.patterns).split(QLatin1Char(' '));
    return filterEntry(
        QStringLiteral("Все картинки (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'),
        patterns);
}

}  // namespace

QStringList PictureOpenDialog::pictureFilters() {
    return {
        filterEntry(QStringLiteral("Bitmaps (*.bmp), JPEG (*.jpg), JPEG (*.jpeg)"),
                    {QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}),
        filterEntry(QStringLiteral("JPEG Image File (*.jpg)"), {QStringLiteral("*.jpg")}),
        filterEntry(QStringLiteral("JPEG Image File (*.jpeg)"), {QStringLiteral("*.jpeg")}),
        filterEntry(QStringLiteral("Bitmaps (*.bmp)"), {QStringLiteral("*.bmp")}),
        everyPictureEntry(),
    };
}

PictureOpenDialog::PictureOpenDialog(QWidget* parent)
    : QFileDialog(parent), preview_(new QLabel(this)) {
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::HideNameFilterDetails);
    setFileMode(QFileDialog::AnyFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilters(pictureFilters());
    selectNameFilter(nameFilters().constLast());
    preview_->setFixedSize(kPreviewSide, kPreviewSide);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(preview_, 0, grid->columnCount(), grid->rowCount(), 1);
    connect(this, &QFileDialog::currentChanged, this, &PictureOpenDialog::showPreview);
    // A name typed or completed in the name field is previewed too.
    if (auto* nameField = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(nameField, &QLineEdit::textChanged, this, [this](const QString& name) {
            showPreview(QDir(directory()).absoluteFilePath(name));
        });
    resize(860, 520);
}

void PictureOpenDialog::showPreview(const QString& path) {
    preview_->clear();
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxPreviewBytes) return;
    try {
        // Decoded near the pane's size (a JPEG at a reduced scale) and upright.
        const int side = preview_->contentsRect().width();
        const std::string file = path.toStdString();
        const platform::PictureFormat format = platform::detectPictureFileFormat(file);
        preview_->setPixmap(QPixmap::fromImage(
            toQImage(platform::loadPreviewPicture(file, format, side, side), false)));
    } catch (const std::exception&) {
        preview_->setText(QStringLiteral("Нет просмотра"));
    }
}
