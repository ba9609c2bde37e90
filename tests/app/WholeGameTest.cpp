#include <gtest/gtest.h>
#include <iconv.h>

#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QtTest/QTest>
#include <memory>

#include "WindowsFixture.h"
#include "app/ProgramWindows.h"
#include "app/windows/ChampionsWindow.h"
#include "app/windows/MainWindow.h"
#include "app/windows/SettingsDialog.h"
#include "engine/Game.h"
#include "engine/Random.h"
#include "platform/system/ProgramFolder.h"
#include "support/BoardPlayer.h"
#include "support/ModalAnswer.h"
#include "support/RecordingHost.h"

namespace platform {
void PrintTo(const Point& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ")";
}
}  // namespace platform

namespace {

using testing_support::BoardPlayer;

// The picture: 240 x 180, cut in 3 rows of 4 pieces of 60 pixels (easy) or 6 rows of 8 pieces
// of 30 (medium, hard). Soft colours, none of them white, as in a photograph.
constexpr int kPictureWidth = 240;
constexpr int kPictureHeight = 180;

std::string writeLandscape(const std::string& path) {
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            image.setPixel(x, y,
                           qRgb(60 + x * 150 / kPictureWidth, 90 + y * 100 / kPictureHeight,
                                200 - (x + y) * 120 / (kPictureWidth + kPictureHeight)));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 110, 50));
    painter.drawEllipse(QPoint(70, 190), 120, 70);
    painter.setBrush(QColor(220, 180, 40));
    painter.drawEllipse(QPoint(190, 40), 22, 22);
    painter.end();
    EXPECT_TRUE(image.save(QString::fromStdString(path), "JPG", 90));
    return path;
}

// UTF-8 text in the Windows Cyrillic code page, by the C library's converter.
std::string cp1251(const std::string& utf8) {
    iconv_t convert = iconv_open("CP1251", "UTF-8");
    EXPECT_NE(convert, iconv_t(-1));
    std::string in = utf8, out(utf8.size(), '\0');
    char* inAt = in.data();
    char* outAt = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    EXPECT_NE(iconv(convert, &inAt, &inLeft, &outAt, &outLeft), std::size_t(-1));
    iconv_close(convert);
    out.resize(out.size() - outLeft);
    return out;
}

// The program's windows shown on the offscreen platform.
class WholeGameFixture : public testing_support::WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }

    // "Новая игра..." with the picture chosen in its dialog.
    void loadPicture(const std::string& path) {
        form->runFileDialog = [&](QFileDialog&) { return QString::fromStdString(path); };
        form->onNewGame();
        ASSERT_TRUE(dialogs.messages.empty());
        ASSERT_EQ(form->menuState(), kMenuIdle);
    }

    // Chooses the level in the settings dialog and leaves it with OK.
    void chooseLevel(int level) {
        ModalAnswer answer([&](QWidget* modal) {
            ASSERT_EQ(modal, settingsDialog);
            QRadioButton* item = settingsDialog->levelButtons[std::size_t(level)];
            QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
            QTest::mouseClick(settingsDialog->okButton, Qt::LeftButton);
        });
        form->onSettings();
        ASSERT_TRUE(answer.answered());
        ASSERT_EQ(Game.Level, level);
        ASSERT_EQ(Game.SnapDistance, 20);
    }

    // A player whose picture goes together right of where the pieces were dealt (they lie
    // within the picture's size plus a piece from the board's origin), and who sets pieces
    // aside below them: all of it inside the window.
    BoardPlayer makePlayer() const {
        const int side = BoardPlayer::piece(1).width();
        const QSize room = form->scrollBox->viewport()->size();
        const int dealtRight = Game.PicWidth + side, dealtBottom = Game.PicHeight + side;
        return BoardPlayer(
            *form->boardView(), *form->scrollBox, {dealtRight + 30, 20},
            QRect(10, dealtBottom + 30, room.width() - 20, room.height() - dealtBottom - 40));
    }

    // The board rectangle the view covers.
    QRect viewOnBoard() const {
        const platform::Point origin = form->boardView()->toBoard(QPoint(0, 0));
        return QRect(QPoint(origin.x, origin.y), form->boardView()->size());
    }
    static QRect pieceRect(int index) {
        const platform::ImageControl& piece = BoardPlayer::piece(index);
        return QRect(piece.left(), piece.top(), piece.width(), piece.height());
    }
};

struct WholeGameCase {
    const char* label;
    int level;
    std::uint32_t seed;
    int pieces;
    int elapsed;       // the play time at the last drop
    const char* line;  // what the champions table then holds for the level
    const char* name;

    friend void PrintTo(const WholeGameCase& game, std::ostream* out) { *out << game.label; }
};

class WholeGameTest : public WholeGameFixture,
                      public ::testing::WithParamInterface<WholeGameCase> {};

TEST_P(WholeGameTest, IsPlayedFromRestartToTheEndWithTheMouse) {
    const WholeGameCase& game = GetParam();
    loadPicture(writeLandscape(folder.file("landscape.jpg")));
    chooseLevel(game.level);
    dialogs.answers = {game.name};
    RandSeed(game.seed);
    form->restartAction->trigger();
    ASSERT_EQ(Game.Count, game.pieces);
    ASSERT_EQ(form->menuState(), kMenuPlaying);
    ASSERT_TRUE(form->playClock.isActive());
    int turned = 0;
    for (int index = 1; index <= Game.Count; ++index) turned += BoardPlayer::rotation(index) != 1;
    if (game.level == 2) {
        EXPECT_GT(turned, 0) << "the hard game of this seed must turn pieces";
    } else {
        EXPECT_EQ(turned, 0);
    }

    BoardPlayer player = makePlayer();
    ASSERT_TRUE(player.placeAnchor());
    ASSERT_EQ(BoardPlayer::rotation(1), 1);
    for (int placed = 1; placed < Game.Count;) {
        const std::vector<int> before = BoardPlayer::groupOf(1);
        placed = int(before.size());
        if (placed == Game.Count) break;
        Game.Elapsed = game.elapsed;  // the clock does not tick while the mouse is busy
        const int index = player.placeNext();
        ASSERT_GT(index, 0) << "no piece could be pressed with " << placed << " in place";
        // It was released a few pixels off and snapped into place beside every neighbour
        // already there, upright.
        EXPECT_EQ(BoardPlayer::position(index), BoardPlayer::targetOf(index)) << index;
        EXPECT_EQ(BoardPlayer::rotation(index), 1) << index;
        for (int other : BoardPlayer::neighbours(index)) {
            if (BoardPlayer::contains(before, other)) {
                EXPECT_EQ(Game.Links[index][other], 1) << index << " beside " << other;
            }
        }
        ASSERT_TRUE(BoardPlayer::contains(BoardPlayer::groupOf(1), index));
        // The picture goes together where the player sees it.
        EXPECT_TRUE(viewOnBoard().contains(pieceRect(index))) << index;
    }
    // Every piece lies at its place in the picture, one step apart.
    for (int index = 1; index <= Game.Count; ++index)
        EXPECT_EQ(BoardPlayer::position(index), BoardPlayer::targetOf(index)) << index;

    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Игра завершена"});
    EXPECT_EQ(dialogs.inputCaptions, std::vector<std::string>{"Новый чемпион!"});
    EXPECT_FALSE(form->playClock.isActive());
    EXPECT_TRUE(Game.Stopped);
    EXPECT_EQ(Game.Elapsed, 0);
    EXPECT_EQ(form->menuState(), kMenuIdle);

    // The champions window shows the new line in the row of the level the next time it opens.
    const std::string unknown = " 24:59:59 Неизвестный солдат";
    QStringList shown;
    ModalAnswer answer([&](QWidget* modal) {
        ASSERT_EQ(modal, championsWindow);
        for (int row = 1; row <= 3; ++row) shown << championsWindow->cellText(1, row);
        QTest::mouseClick(championsWindow->closeButton, Qt::LeftButton);
    });
    form->onChampions();
    ASSERT_TRUE(answer.answered());
    QStringList expected;
    for (int level = 0; level < 3; ++level)
        expected << QString::fromStdString(level == game.level ? game.line : unknown);
    EXPECT_EQ(shown, expected);

    // result.txt, in Windows-1251 with CR LF.
    std::string file;
    for (int level = 0; level < 3; ++level)
        file += level == game.level ? std::to_string(game.elapsed) + cp1251(game.line) + "\r\n"
                                    : "86400" + cp1251(unknown) + "\r\n";
    const std::vector<std::uint8_t> bytes = testkit::readFile(folder.file("result.txt"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), file);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, WholeGameTest,
    ::testing::Values(WholeGameCase{"Easy", 0, 11, 12, 754, " 00:12:34 Игрок", "Игрок"},
                      WholeGameCase{"Medium", 1, 12, 48, 3661, " 01:01:01 Ёжик", "Ёжик"},
                      WholeGameCase{"Hard", 2, 13, 48, 86399, " 23:59:59 Мастер Юля",
                                    "Мастер Юля"}),
    [](const ::testing::TestParamInfo<WholeGameCase>& test) { return test.param.label; });

// The pointer leaves the window while it drags a group: Qt keeps the mouse with the board view
// that took the press, the view keeps the group with the pointer, and it grows to take the
// group in, wherever it went, so the player can scroll to it and take it again. The events go
// to the window, as the system's do, so that Qt's own routing of a pressed mouse is used.
TEST_F(WholeGameFixture, AGroupDraggedOutOfTheViewFollowsThePointerAndStaysWithinReach) {
    loadPicture(writeLandscape(folder.file("landscape.jpg")));
    RandSeed(5);
    form->onRestartGame();
    BoardPlayer player = makePlayer();
    ASSERT_TRUE(player.placeAnchor());
    ASSERT_GT(player.placeNext(), 0);
    const std::vector<int> group = BoardPlayer::groupOf(1);
    ASSERT_GE(group.size(), 2u);
    std::vector<QPoint> offsets;  // of each piece of the group from piece 1
    for (int index : group) offsets.push_back(pieceRect(index).topLeft() - pieceRect(1).topLeft());

    BoardView& view = *form->boardView();
    QWindow* window = form->windowHandle();
    // The window point of a board point, and back, as the view stands now.
    auto toWindow = [&](platform::Point board) { return view.mapTo(form, view.toWidget(board)); };
    auto toBoard = [&](QPoint windowPoint) {
        const platform::Point board = view.toBoard(view.mapFrom(form, windowPoint));
        return QPoint(board.x, board.y);
    };
    const auto pressAt = player.pressPoint(1, false);
    ASSERT_TRUE(pressAt);
    const QPoint grab = QPoint(pressAt->x, pressAt->y) - pieceRect(1).topLeft();
    QTest::mousePress(window, Qt::LeftButton, {}, toWindow(*pressAt));

    const QPoint outside[] = {
        {-500, -350}, {form->width() + 600, form->height() + 400}, {form->width() / 2, -700}};
    for (const QPoint& pointer : outside) {
        const QPoint board = toBoard(pointer);
        QTest::mouseMove(window, pointer);
        EXPECT_EQ(pieceRect(1).topLeft(), board - grab) << pointer.x() << ", " << pointer.y();
        for (std::size_t i = 0; i < group.size(); ++i) {
            EXPECT_EQ(pieceRect(group[i]).topLeft() - pieceRect(1).topLeft(), offsets[i]);
            EXPECT_TRUE(viewOnBoard().contains(pieceRect(group[i])))
                << group[i] << " after the pointer went to " << pointer.x() << ", " << pointer.y();
        }
        // What the player saw stays where it was: the pointer still shows the same board point.
        EXPECT_EQ(toBoard(pointer), board);
    }
    const QPoint releasedAt = toBoard(outside[2]);
    QTest::mouseRelease(window, Qt::LeftButton, {}, outside[2]);
    EXPECT_EQ(pieceRect(1).topLeft(), releasedAt - grab);
    EXPECT_EQ(BoardPlayer::groupOf(1), group);

    // Scrolled into sight, the group is taken again with a press in the window and follows.
    const auto again = player.pressPoint(1, false);
    ASSERT_TRUE(again);
    const QPoint widgetPoint = view.toWidget(*again);
    form->scrollBox->ensureVisible(widgetPoint.x(), widgetPoint.y(), 20, 20);
    const QPoint seen = toWindow(*again);
    ASSERT_TRUE(
        form->scrollBox->viewport()->geometry().contains(form->scrollBox->mapFrom(form, seen)));
    QTest::mousePress(window, Qt::LeftButton, {}, seen);
    QTest::mouseMove(window, seen + QPoint(40, 300));
    QTest::mouseRelease(window, Qt::LeftButton, {}, seen + QPoint(40, 300));
    EXPECT_EQ(pieceRect(1).topLeft(), QPoint(again->x, again->y) + QPoint(40, 300) - grab);
}

}  // namespace
