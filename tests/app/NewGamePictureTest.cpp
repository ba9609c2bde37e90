// "Новая игра..." with pictures larger than the screen: the question, "Да" and "Нет", on a
// small screen given through the main window's screen room, with real picture files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileDialog>
#include <QImage>

#include "WindowsFixture.h"
#include "app/windows/MainWindow.h"
#include "app/windows/PictureWindow.h"
#include "engine/Game.h"
#include "platform/forms/ComponentStream.h"
#include "platform/forms/Stream.h"
#include "platform/pictures/BmpCodec.h"
#include "platform/pictures/PictureLoader.h"
#include "storage/BoardFile.h"
#include "support/EngineFixture.h"

namespace {

// A screen smaller than the main window: every picture larger than the window's own area is
// offered at that area's size, which keeps the fixtures small.
constexpr platform::Size kSmallRoom{640, 480};

class NewGamePictureTest : public testing_support::WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        form->screenRoom = [] { return kSmallRoom; };
    }

    void choosePicture(const std::string& path) {
        form->runFileDialog = [path](QFileDialog&) { return QString::fromStdString(path); };
        form->onNewGame();
    }

    // A picture of `width` x `height` whose every pixel tells where it is, as a 24-bit BMP.
    std::string writePicture(const std::string& name, int width, int height) {
        const std::string path = folder.file(name);
        testkit::writeFile(
            path, platform::encodeBmp24(testing_support::CoordinatePicture(width, height)));
        return path;
    }

    // A game in play that a refused picture must leave alone.
    void startGameOf(const std::string& path) {
        choosePicture(path);
        ASSERT_TRUE(form->restartAction->isEnabled());
        form->onRestartGame();
        ASSERT_EQ(form->menuState(), kMenuPlaying);
        ASSERT_TRUE(form->playClock.isActive());
    }

    const platform::Bitmap& gamePicture() const { return pictureWindow->Imag.picture(); }
};

TEST_F(NewGamePictureTest, APictureThatFitsIsTakenAsItIsWithoutAQuestion) {
    // 640 x 480 fits the room; 795 x 565, the main window's own area, fits on any screen.
    for (const platform::Size size : {platform::Size{640, 480}, platform::Size{795, 565}}) {
        const std::string path = writePicture("fits.bmp", size.width, size.height);
        choosePicture(path);
        EXPECT_TRUE(dialogs.questions.empty()) << dialogs.questions.front();
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(gamePicture(), platform::loadPicture(path));
        EXPECT_EQ(form->menuState(), kMenuIdle);
    }
}

TEST_F(NewGamePictureTest, AnsweringNoKeepsEveryPixel) {
    const std::string path = writePicture("large.bmp", 1000, 750);
    dialogs.yesNoAnswers = {false};
    choosePicture(path);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0],
              "Картинка 1000 × 750 больше экрана. Уменьшить её до 752 × 565?");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(gamePicture(), testing_support::CoordinatePicture(1000, 750));
    EXPECT_EQ(form->menuState(), kMenuIdle);
}

// "Да" makes the reduced picture the game's: "Картинка" shows it, the pieces are cut from it
// and a saved game holds it.
TEST_F(NewGamePictureTest, AnsweringYesReducesThePictureThatTheGameCutsAndSaves) {
    const std::string path = writePicture("large.bmp", 1000, 750);
    choosePicture(path);  // "Да" is the default answer
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(gamePicture().width(), 752);
    ASSERT_EQ(gamePicture().height(), 565);
    // The loader's own area average of the whole picture to exactly that size.
    EXPECT_EQ(gamePicture(), platform::loadReducedPicture(path, 752, 565));

    form->onRestartGame();
    EXPECT_EQ(Game.PicWidth, 752);
    EXPECT_EQ(Game.PicHeight, 565);
    const std::string saved = folder.file("reduced.pzl");
    form->runFileDialog = [&](QFileDialog&) { return QString::fromStdString(saved); };
    form->onSaveGame();
    ASSERT_TRUE(dialogs.messages.empty());

    platform::FileStream file = platform::FileStream::openRead(saved);
    storage::BoardFile board = storage::readBoardFile(file);
    platform::ImageControl picture("Imag");
    platform::applyImageRecord(std::move(board.Picture), picture);
    EXPECT_EQ(picture.picture(), gamePicture());
}

TEST_F(NewGamePictureTest, NoForAPictureTooLargeToHoldWholeIsRefusedWithTheReason) {
    startGameOf(writePicture("playing.bmp", 120, 90));
    const std::uint64_t version = pictureWindow->Imag.pictureVersion();

    // A JPEG whose header says 8200 x 8200 (67 megapixels): the answer is given from the header
    // alone, before any pixel is decoded.
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(small.save(&buffer, "JPG"));
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(frame, 0);
    for (const qsizetype at : {frame + 5, frame + 7}) {  // height, then width
        jpeg[at] = char(8200 >> 8);
        jpeg[at + 1] = char(8200 & 0xFF);
    }
    const std::string path = folder.file("huge.jpg");
    testkit::writeFile(path, jpeg.toStdString());

    dialogs.yesNoAnswers = {false};
    choosePicture(path);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].rfind("Картинка 8200 × 8200 больше экрана. Уменьшить её до ", 0),
              0u);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(
        dialogs.messages[0].rfind("Ошибка загрузки изображения\n\nКартинка слишком велика", 0), 0u)
        << dialogs.messages[0];
    EXPECT_EQ(pictureWindow->Imag.pictureVersion(), version);
    EXPECT_EQ(form->menuState(), kMenuPlaying);
    EXPECT_TRUE(form->playClock.isActive());
    EXPECT_TRUE(Game.Pieces[1][1]->visible());
}

}  // namespace
