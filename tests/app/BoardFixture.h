// The main window shown with a game on its board, and where the board view shows the pieces:
// what the tests of the board view share.
#pragma once

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QTest>
#include <cstdint>
#include <string>
#include <vector>

#include "WindowsFixture.h"
#include "app/board/BoardView.h"
#include "app/windows/MainWindow.h"
#include "engine/Game.h"
#include "engine/Random.h"

namespace testing_support {

// A picture of soft colours, none of them white, as a BMP file.
inline std::string writePicture(const std::string& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb(60 + x * 150 / width, 90 + y * 100 / height,
                                200 - (x + y) * 120 / (width + height)));
    EXPECT_TRUE(image.save(QString::fromStdString(path), "BMP"));
    return path;
}

class BoardFixture : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        view = form->boardView();
    }

    // A new game of a picture of this size at this level.
    void newGame(int width, int height, int level, std::uint32_t seed) {
        const std::string path = writePicture(folder.file("picture.bmp"), width, height);
        form->runFileDialog = [&](QFileDialog&) { return QString::fromStdString(path); };
        dialogs.yesNoAnswers = {false};  // kept whole when larger than the screen
        form->onNewGame();
        Game.Level = level;
        RandSeed(seed);
        form->onRestartGame();
        ASSERT_EQ(form->menuState(), kMenuPlaying);
    }

    QWidget* viewport() const { return form->scrollBox->viewport(); }
    // Where a board point is on the viewport.
    QPoint onViewport(platform::Point board) const {
        return view->mapTo(viewport(), view->toWidget(board));
    }
    platform::Point underViewportPoint(QPoint point) const {
        return view->toBoard(view->mapFrom(viewport(), point));
    }
    static QRect pieceRect(const platform::ImageControl& piece) {
        return QRect(piece.left(), piece.top(), piece.width(), piece.height());
    }
    // A piece's rectangle on the viewport.
    QRect onViewport(const platform::ImageControl& piece) const {
        const QPoint topLeft = onViewport({piece.left(), piece.top()});
        const QPoint end = onViewport({piece.left() + piece.width(), piece.top() + piece.height()});
        return QRect(topLeft, end - QPoint(1, 1));
    }
    std::vector<const platform::ImageControl*> shownPieces() const {
        std::vector<const platform::ImageControl*> pieces;
        for (const platform::ImageControl* piece : form->board().stackingOrder())
            if (piece->visible()) pieces.push_back(piece);
        return pieces;
    }
    // The tags of the shown pieces that do not lie wholly inside the viewport.
    std::vector<int> piecesOutOfSight() const {
        std::vector<int> out;
        for (const platform::ImageControl* piece : shownPieces())
            if (!viewport()->rect().contains(onViewport(*piece))) out.push_back(piece->tag());
        return out;
    }
    // The rectangle on the viewport that the shown pieces cover.
    QRect piecesOnViewport() const {
        QRect box;
        for (const platform::ImageControl* piece : shownPieces()) box |= onViewport(*piece);
        return box;
    }
    QPoint scrolled() const {
        return {form->scrollBox->horizontalScrollBar()->value(),
                form->scrollBox->verticalScrollBar()->value()};
    }
    // Makes the main window's scroll box this large.
    void resizeBoard(QSize size) {
        form->resize(form->size() + size - form->scrollBox->size());
        QCoreApplication::processEvents();
        ASSERT_EQ(form->scrollBox->size(), size);
    }

    BoardView* view = nullptr;
};

}  // namespace testing_support
