#pragma once

#include <QFileDialog>
#include <QLabel>

// The open dialog for pictures, with a preview of the file selected.
class PictureOpenDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit PictureOpenDialog(QWidget* parent = nullptr);

    QLabel* preview() const { return preview_; }

    // The filter's entries in their order: the four of BMP and JPEG, then every kind of
    // picture the game reads (the patterns of the formats table, platform/pictures/
    // PictureFormats.cpp), which is the one selected at first. Names match in any case.
    static QStringList pictureFilters();

private:
    void showPreview(const QString& path);

    QLabel* preview_;
};
