/*
 * Extends Qt's own non-native file dialog with a fixed 200 x 200 preview label, added as a new
 * column of the dialog's grid layout. Each change of the current file, and each edit of the name
 * field, calls showPreview. It decodes the file with the platform's picture loader and shows the
 * result scaled to fit the label. A file that fails to decode shows a placeholder text.
 */
#include "app/PictureOpenDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>

#include "app/PieceImageCache.h"
#include "platform/PictureLoader.h"

namespace {

constexpr int kPreviewSide = 200;
// Files larger than this are not decoded just for a preview.
constexpr qint64 kMaxPreviewBytes = 64 * 1024 * 1024;

}  // namespace

PictureOpenDialog::PictureOpenDialog(QWidget* parent)
    : QFileDialog(parent), preview_(new QLabel(this)) {
    // Set first: only the widget-based dialog has the grid layout and the name field the preview
    // is attached to below.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::HideNameFilterDetails);
    setFileMode(QFileDialog::AnyFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilters({
        QStringLiteral(
            "Bitmaps (*.bmp), JPEG (*.jpg), JPEG (*.jpeg) (*.bmp *.jpg *.jpeg *.BMP *.JPG *.JPEG)"),
        QStringLiteral("JPEG Image File (*.jpg) (*.jpg *.JPG)"),
        QStringLiteral("JPEG Image File (*.jpeg) (*.jpeg *.JPEG)"),
        QStringLiteral("Bitmaps (*.bmp) (*.bmp *.BMP)"),
    });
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
    // A directory, a missing path or a file over 64 MiB leaves the label blank.
    if (!info.isFile() || info.size() > kMaxPreviewBytes) return;
    try {
        const QImage image = toQImage(platform::loadPicture(path.toStdString()), false);
        preview_->setPixmap(QPixmap::fromImage(image.scaled(
            kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    } catch (const std::exception&) {
        preview_->setText(QStringLiteral("Нет просмотра"));
    }
}
