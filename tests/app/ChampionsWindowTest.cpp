#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>

#include "dialogs/ChampionsWindow.h"
#include "engine/Game.h"
#include "support/EngineFixture.h"
#include "support/ModalAnswer.h"

namespace {

// The champions window over a game record fresh from start-up, with no champions file.
class ChampionsWindowTest : public testing_support::EngineFixture {
protected:
    // Shows the window modally and runs `inside` in its loop; `inside` must close it.
    void showAnd(const std::function<void()>& inside) {
        ModalAnswer answer([&](QWidget* modal) {
            ASSERT_EQ(modal, &window);
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            inside();
        });
        window.exec();
        EXPECT_TRUE(answer.answered());
        EXPECT_FALSE(window.isVisible());
    }

    void closeBox() { window.windowHandle()->close(); }

    QStringList column(int index) const {
        QStringList cells;
        for (int row = 0; row < 4; ++row) cells << window.cellText(index, row);
        return cells;
    }

    testing_support::ScriptedDialogs dialogs;
    ChampionsWindow window;
};

TEST_F(ChampionsWindowTest, BeforeAnyWinEveryLevelShowsTheUnknownSoldier) {
    EXPECT_EQ(column(0), QStringList({"Уровень", "Простой", "Средний", "Ужасный"}));
    EXPECT_EQ(window.cellText(1, 0), "Время и участник");
    showAnd([&] {
        const QString unknown = " 24:59:59 Неизвестный солдат";
        EXPECT_EQ(column(1), QStringList({"Время и участник", unknown, unknown, unknown}));
        closeBox();
    });
}

TEST_F(ChampionsWindowTest, ANewChampionIsShownTheNextTimeTheWindowOpens) {
    showAnd([&] { closeBox(); });
    dialogs.answers = {"Вася"};
    CheckChampion(Game.Results, 1, 100);
    ASSERT_EQ(Game.Results.Names[1], " 00:01:40 Вася");

    EXPECT_EQ(window.cellText(1, 2), " 24:59:59 Неизвестный солдат");
    showAnd([&] {
        EXPECT_EQ(window.cellText(1, 1), " 24:59:59 Неизвестный солдат");
        EXPECT_EQ(window.cellText(1, 2), " 00:01:40 Вася");
        EXPECT_EQ(window.cellText(1, 3), " 24:59:59 Неизвестный солдат");
        closeBox();
    });
}

TEST_F(ChampionsWindowTest, OnlyTheButtonAndTheCloseBoxCloseIt) {
    showAnd([&] {
        EXPECT_EQ(QApplication::focusWidget(), window.grid);
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(window.grid, key);
        window.closeButton->setFocus();
        QTest::keyClick(window.closeButton, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        QTest::keyClick(window.closeButton, Qt::Key_Return);
    });
    showAnd([&] { QTest::mouseClick(window.closeButton, Qt::LeftButton); });
    showAnd([&] { closeBox(); });
}

TEST_F(ChampionsWindowTest, LayoutOfTheWindowAndItsGrid) {
    EXPECT_EQ(window.windowTitle(), "Чемпионы");
    EXPECT_EQ(window.minimumSize(), QSize(393, 140));
    EXPECT_EQ(window.maximumSize(), QSize(393, 140));
    EXPECT_EQ(window.grid->geometry(), QRect(8, 8, 377, 89));
    EXPECT_EQ(window.closeButton->geometry(), QRect(104, 104, 185, 33));
    EXPECT_EQ(window.closeButton->text(), "Закрыть");
    EXPECT_FALSE(window.closeButton->isDefault());
    EXPECT_FALSE(window.closeButton->autoDefault());

    const QTableWidget& grid = *window.grid;
    EXPECT_EQ(grid.columnCount(), 2);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.columnWidth(0), 90);
    EXPECT_EQ(grid.columnWidth(1), 350);
    for (int row = 0; row < 4; ++row) EXPECT_EQ(grid.rowHeight(row), 20) << row;
    EXPECT_TRUE(grid.showGrid());
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    // The header cells are the grid's own, shaded like headers; Qt's headers stay hidden.
    EXPECT_FALSE(grid.horizontalHeader()->isVisible());
    EXPECT_FALSE(grid.verticalHeader()->isVisible());
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 2; ++col) {
            const Qt::ItemFlags flags = grid.item(row, col)->flags();
            EXPECT_FALSE(flags & Qt::ItemIsEditable) << row << "," << col;
            EXPECT_EQ(grid.item(row, col)->background().style() != Qt::NoBrush,
                      row == 0 || col == 0)
                << row << "," << col;
        }
    }

    // The two columns are wider than the grid: a scroll bar reaches the rest of column 1.
    showAnd([&] {
        EXPECT_TRUE(window.grid->horizontalScrollBar()->isVisible());
        EXPECT_GT(window.grid->horizontalScrollBar()->maximum(), 0);
        // It opens at the left edge, with the level words in sight.
        EXPECT_EQ(window.grid->horizontalScrollBar()->value(), 0);
        closeBox();
    });
}

}  // namespace
