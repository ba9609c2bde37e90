#pragma once

#include <QDialog>
#include <QScrollArea>

#include "app/windows/PictureView.h"
#include "platform/forms/Container.h"
#include "platform/forms/ImageControl.h"

// The picture window: the whole source picture of the game, in its own scroll box. It shows
// the picture scaled down to fit; Ctrl+0 switches to the actual size and back.
class PictureWindow : public QDialog {
    Q_OBJECT
    platform::Container pictureBox_;  // first: Imag lives in it

public:
    explicit PictureWindow(QWidget* parent = nullptr);

    // The image whose picture is the source picture of the current game.
    platform::ImageControl& Imag;
    QScrollArea* scrollBox;
    PictureView* view() const { return view_; }

    // Shows a change of the picture.
    void refresh();
    void toggleActualSize();

protected:
    void showEvent(QShowEvent* event) override;

private:
    PictureView* view_;
};
