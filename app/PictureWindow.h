#pragma once

#include <QDialog>
#include <QScrollArea>

#include "app/BoardView.h"
#include "platform/Container.h"
#include "platform/ImageControl.h"

// The picture window: the whole source picture of the game, in its own scroll box.
class PictureWindow : public QDialog {
    Q_OBJECT
    platform::Container pictureBox_;  // first: Imag lives in it

public:
    explicit PictureWindow(QWidget* parent = nullptr);

    // The image whose picture is the source picture of the current game.
    platform::ImageControl& Imag;
    QScrollArea* scrollBox;

    // Shows a change of the picture.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    BoardView* view_;
};
