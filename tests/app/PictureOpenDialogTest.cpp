/*
 * Tests the picture open dialog: the text of its name filters and which one is chosen at start,
 * that the all-pictures filter lists picture files whatever the case of their extensions and
 * leaves other files out, that choosing one filter narrows the listing, and that a picture sent
 * through currentChanged gets a preview as wide as its pane with its shape kept. The helper waits
 * for the dialog's file-system model to reach the expected row count before it reads the names.
 */
#include <gtest/gtest.h>

#include <QFileSystemModel>
#include <QImage>
#include <QtTest/QTest>
#include <algorithm>

#include "app/windows/PictureOpenDialog.h"
#include "testkit/TempDir.h"

namespace {

using testkit::TempDir;

// The names the dialog lists in `folder`, once as many as expected are there: its model reads
// the folder and filters it in the background.
QStringList listedNames(PictureOpenDialog& dialog, const std::string& folder, int expected) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    // No model gives an empty list, so the test's comparison fails instead of crashing.
    if (!model) return {};
    const QModelIndex root = model->index(QString::fromStdString(folder));
    // Waits up to 3000 ms for the asynchronous listing; a count that never matches gives an empty
    // list.
    if (!QTest::qWaitFor([&] { return model->rowCount(root) == expected; }, 3000)) return {};
    QStringList names;
    for (int row = 0; row < model->rowCount(root); ++row)
        names << model->index(row, 0, root).data().toString();
    // Sorting removes the model's own order, so "a.bmp", "B.JPG", "c.Jpeg" compare in that order.
    names.sort(Qt::CaseInsensitive);
    return names;
}

TEST(PictureOpenDialog, EveryPictureIsListedAtFirstWhateverTheCaseOfItsName) {
    PictureOpenDialog dialog;
    QStringList texts;
    for (const QString& filter : dialog.nameFilters())
        texts << filter.left(filter.lastIndexOf(QStringLiteral(" (")));
    EXPECT_EQ(texts, QStringList({
                         "Bitmaps (*.bmp), JPEG (*.jpg), JPEG (*.jpeg)",
                         "JPEG Image File (*.jpg)",
                         "JPEG Image File (*.jpeg)",
                         "Bitmaps (*.bmp)",
                         "Все картинки (*.bmp *.jpg *.jpeg *.png *.gif *.webp *.tif *.tiff *.heic)",
                     }));
    // The patterns that match in any case stay hidden: the player reads the entry's text.
    EXPECT_EQ(dialog.selectedNameFilter(), texts.constLast());

    TempDir folder;
    for (const char* name : {"a.bmp", "B.JPG", "c.Jpeg", "d.PNG", "e.gif", "f.WebP", "g.tif",
                             "h.TIFF", "i.Heic", "notes.txt", "photo.jpg.bak"})
        testkit::writeFile(folder.file(name), std::string("x"));
    dialog.setDirectory(QString::fromStdString(folder.path()));
    // Nine of the eleven files: "notes.txt" and "photo.jpg.bak" do not end in a picture extension.
    EXPECT_EQ(listedNames(dialog, folder.path(), 9),
              QStringList({"a.bmp", "B.JPG", "c.Jpeg", "d.PNG", "e.gif", "f.WebP", "g.tif",
                           "h.TIFF", "i.Heic"}));
    // Filter 1 is "JPEG Image File (*.jpg)", so "c.Jpeg" drops out and only "B.JPG" stays.
    dialog.selectNameFilter(dialog.nameFilters().at(1));
    EXPECT_EQ(listedNames(dialog, folder.path(), 1).join(',').toStdString(), "B.JPG");
}

// The preview is made near the pane's size, the picture's shape kept.
TEST(PictureOpenDialog, PreviewsAPictureWithinItsPane) {
    TempDir folder;
    const std::string path = folder.file("wide.jpg");
    QImage picture(1600, 400, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "JPG"));
    PictureOpenDialog dialog;
    // Emitting the signal directly makes the preview without any selection in the view.
    emit dialog.currentChanged(QString::fromStdString(path));
    const QPixmap shown = dialog.preview()->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_LE(shown.width(), dialog.preview()->width());
    EXPECT_GE(shown.width(), dialog.preview()->width() - 8);
    // The 1600 x 400 picture is 4:1, so the preview's height is its width divided by 4.
    EXPECT_EQ(shown.height(), shown.width() / 4);
}

}  // namespace
