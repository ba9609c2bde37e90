// "Картинка": the whole picture, scaled down to fit and never enlarged; Ctrl+0 for the actual
// size with scroll bars; a modal window that can be resized and maximised.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QScrollBar>
#include <QtTest/QTest>
#include <cstdlib>

#include "WindowsFixture.h"
#include "app/ProgramWindows.h"
#include "app/windows/MainWindow.h"
#include "app/windows/PictureWindow.h"
#include "platform/pictures/BmpCodec.h"
#include "support/ModalAnswer.h"

namespace {

class PictureWindowTest : public testing_support::WindowsFixture {
protected:
    void loadPicture(int width, int height) {
        const std::string path = folder.file("picture.bmp");
        testkit::writeFile(path, platform::encodeBmp24(platform::Bitmap(width, height, 0x3366CC)));
        form->runFileDialog = [&](QFileDialog&) { return QString::fromStdString(path); };
        dialogs.yesNoAnswers = {false};  // kept whole when larger than the screen
        form->onNewGame();
        ASSERT_TRUE(dialogs.messages.empty());
    }
    // Opens the window as "Картинка" does and runs `inside` while it is shown.
    void whileShown(const std::function<void()>& inside) {
        ModalAnswer answer([&](QWidget* modal) {
            EXPECT_EQ(modal, pictureWindow);
            EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
            inside();
            pictureWindow->close();
        });
        form->pictureAction->trigger();
        EXPECT_TRUE(answer.answered());
    }
    QScrollArea& box() const { return *pictureWindow->scrollBox; }
    // The picture's rectangle in the window's viewport.
    QRect shown() const {
        const PictureView& view = *pictureWindow->view();
        return QRect(view.mapTo(box().viewport(), view.pictureRect().topLeft()),
                     view.pictureRect().size());
    }
    // Whether the picture lies in the middle of the viewport along each side it does not fill.
    bool centred() const {
        const QRect picture = shown();
        const QRect room = box().viewport()->rect();
        const auto middle = [](int from, int length, int roomLength) {
            return length >= roomLength ? from <= 0 : std::abs(2 * from + length - roomLength) <= 1;
        };
        return middle(picture.left(), picture.width(), room.width()) &&
               middle(picture.top(), picture.height(), room.height());
    }
};

TEST_F(PictureWindowTest, ALargePictureIsShownWholeAndCtrlZeroTogglesItsActualSize) {
    loadPicture(1600, 1200);
    form->show();
    whileShown([&] {
        EXPECT_TRUE(pictureWindow->isModal());
        EXPECT_TRUE(pictureWindow->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        const QRect fitted = pictureWindow->view()->pictureRect();
        const QSize room = box().viewport()->size();
        EXPECT_TRUE(fitted.width() == room.width() || fitted.height() == room.height());
        EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(fitted));
        EXPECT_NEAR(double(fitted.width()) / fitted.height(), 4.0 / 3.0, 0.01);
        EXPECT_EQ(box().horizontalScrollBar()->maximum(), 0);
        EXPECT_TRUE(centred());

        QTest::keyClick(pictureWindow, Qt::Key_0, Qt::ControlModifier);
        EXPECT_EQ(pictureWindow->view()->pictureRect().size(), QSize(1600, 1200));
        EXPECT_EQ(box().horizontalScrollBar()->maximum(), 1600 - box().viewport()->width());
        EXPECT_EQ(box().verticalScrollBar()->maximum(), 1200 - box().viewport()->height());

        QTest::keyClick(pictureWindow, Qt::Key_0, Qt::ControlModifier);
        EXPECT_EQ(pictureWindow->view()->pictureRect(), fitted);
        // The window grows with its border, and the picture with it.
        pictureWindow->resize(pictureWindow->size() + QSize(200, 150));
        QCoreApplication::processEvents();
        EXPECT_GT(pictureWindow->view()->pictureRect().width(), fitted.width());
        EXPECT_TRUE(centred());
        // Taller than it is wide: the band beside the picture is shared on both sides.
        pictureWindow->resize(pictureWindow->width(), pictureWindow->width() * 2);
        QCoreApplication::processEvents();
        EXPECT_TRUE(centred());
    });
}

TEST_F(PictureWindowTest, ASmallPictureIsNeverEnlargedAndLiesInTheMiddle) {
    loadPicture(64, 48);
    form->show();
    whileShown([&] {
        EXPECT_EQ(shown().size(), QSize(64, 48));
        EXPECT_TRUE(centred());
        QTest::keyClick(pictureWindow, Qt::Key_0, Qt::ControlModifier);
        EXPECT_EQ(shown().size(), QSize(64, 48));
        EXPECT_TRUE(centred());
        // What is painted there is the picture, and around it the window.
        const QImage painted = box().viewport()->grab().toImage();
        EXPECT_EQ(painted.pixelColor(shown().center()), QColor(0x33, 0x66, 0xCC));
        EXPECT_NE(painted.pixelColor(shown().topLeft() - QPoint(2, 2)), QColor(0x33, 0x66, 0xCC));
    });
}

}  // namespace
