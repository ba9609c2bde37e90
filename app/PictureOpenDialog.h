#pragma once

#include <QFileDialog>
#include <QLabel>

// The open dialog for pictures, with a preview of the file selected.
class PictureOpenDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit PictureOpenDialog(QWidget* parent = nullptr);

    QLabel* preview() const { return preview_; }

private:
    void showPreview(const QString& path);

    QLabel* preview_;
};
