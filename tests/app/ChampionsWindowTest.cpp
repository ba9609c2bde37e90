#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>
#include <vector>

#include "app/windows/ChampionsWindow.h"
#include "engine/Game.h"
#include "support/EngineFixture.h"
#include "support/ModalAnswer.h"

namespace {

// The champions window, shown the table of a game record fresh from start-up, with no
// champions file.
class ChampionsWindowTest : public testing_support::EngineFixture {
protected:
    // Shows the window modally with the game's table and the records of `sizes` and runs
    // `inside` in its loop; `inside` must close it.
    void showAnd(const std::function<void()>& inside, const std::vector<SizeRecord>& sizes = {}) {
        ModalAnswer answer([&](QWidget* modal) {
            ASSERT_EQ(modal, &window);
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            inside();
        });
        window.showTable(Game.Results, sizes);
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
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.width(), 393);
    const QRect grid = window.grid->geometry();
    EXPECT_EQ(grid.topLeft(), QPoint(8, 8));
    EXPECT_EQ(grid.width(), 377);
    // The button keeps its place under the grid, which grows to show its rows.
    EXPECT_EQ(window.closeButton->geometry(), QRect(104, grid.bottom() + 1 + 7, 185, 33));
    EXPECT_EQ(window.height(), window.closeButton->geometry().bottom() + 1 + 3);
    EXPECT_EQ(window.closeButton->text(), "Закрыть");
    EXPECT_FALSE(window.closeButton->isDefault());
    EXPECT_FALSE(window.closeButton->autoDefault());

    // The fixed column of the level words is the vertical header; the lines are the table's
    // one column.
    const QTableWidget& table = *window.grid;
    EXPECT_EQ(table.columnCount(), 1);
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.verticalHeader()->width(), 90);
    EXPECT_EQ(table.columnWidth(0), 350);
    for (int row = 0; row < 4; ++row) EXPECT_EQ(table.rowHeight(row), 20) << row;
    EXPECT_TRUE(table.showGrid());
    EXPECT_EQ(table.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(table.horizontalHeader()->isVisibleTo(&window));
    EXPECT_TRUE(table.verticalHeader()->isVisibleTo(&window));
    // The header row's cell is shaded like a header.
    for (int row = 0; row < 4; ++row) {
        EXPECT_FALSE(table.item(row, 0)->flags() & Qt::ItemIsEditable) << row;
        EXPECT_EQ(table.item(row, 0)->background().style() != Qt::NoBrush, row == 0) << row;
    }

    showAnd([&] {
        // Every row in sight with no vertical scroll bar; a horizontal one reaches the rest of
        // the lines, and it opens at the left edge.
        EXPECT_FALSE(table.verticalScrollBar()->isVisible());
        EXPECT_LE(table.rowViewportPosition(3) + table.rowHeight(3), table.viewport()->height());
        QScrollBar* across = table.horizontalScrollBar();
        EXPECT_TRUE(across->isVisible());
        EXPECT_GT(across->maximum(), 0);
        EXPECT_EQ(across->value(), 0);
        // Scrolled to the right, the level words stay where they were.
        const QRect levels = table.verticalHeader()->geometry();
        across->setValue(across->maximum());
        QApplication::processEvents();
        EXPECT_EQ(table.verticalHeader()->geometry(), levels);
        EXPECT_TRUE(table.verticalHeader()->isVisible());
        EXPECT_EQ(table.verticalHeader()->sectionViewportPosition(2), 40);
        EXPECT_LT(table.columnViewportPosition(0), 0);
        closeBox();
    });
}

// The records of chosen sizes come below the levels, one row each under a header row, titled
// with the size and the level; the button and the window follow them down. Without records the
// window is as it always was.
TEST_F(ChampionsWindowTest, TheRecordsOfChosenSizesComeBelowTheLevels) {
    const QSize alone = window.size();
    const QRect buttonAlone = window.closeButton->geometry();
    const std::vector<SizeRecord> sizes{
        {8, 0, 61, "Вася"}, {12, 1, 754, "Игрок"}, {16, 2, 3600, "Неизвестный солдат"}};
    showAnd(
        [&] {
            ASSERT_TRUE(window.sizeGrid->isVisible());
            QStringList titles, lines;
            for (int row = 0; row < 4; ++row) {
                titles << window.sizeCellText(0, row);
                lines << window.sizeCellText(1, row);
            }
            EXPECT_EQ(titles, QStringList({"Размер и уровень", "8 рядов, простой",
                                           "12 рядов, средний", "16 рядов, ужасный"}));
            EXPECT_EQ(lines, QStringList({"Время и участник", " 00:01:01 Вася", " 00:12:34 Игрок",
                                          " 01:00:00 Неизвестный солдат"}));
            // The levels' grid is as it was, the sizes' grid below it, then the button.
            const QRect levels = window.grid->geometry();
            const QRect records = window.sizeGrid->geometry();
            EXPECT_EQ(levels.topLeft(), QPoint(8, 8));
            EXPECT_EQ(records.topLeft(), QPoint(8, levels.bottom() + 1 + 7));
            EXPECT_EQ(records.width(), 377);
            EXPECT_EQ(window.closeButton->geometry(),
                      QRect(104, records.bottom() + 1 + 7, 185, 33));
            EXPECT_EQ(window.height(), window.closeButton->geometry().bottom() + 1 + 3);
            // Every title shows whole, every row is in sight.
            const QHeaderView& header = *window.sizeGrid->verticalHeader();
            for (int row = 0; row < 4; ++row) {
                EXPECT_LE(
                    QFontMetrics(header.font()).horizontalAdvance(window.sizeCellText(0, row)),
                    header.width())
                    << row;
                EXPECT_LE(window.sizeGrid->rowViewportPosition(row) + 20,
                          window.sizeGrid->viewport()->height())
                    << row;
            }
            closeBox();
        },
        sizes);
    showAnd([&] {
        EXPECT_FALSE(window.sizeGrid->isVisible());
        EXPECT_EQ(window.size(), alone);
        EXPECT_EQ(window.closeButton->geometry(), buttonAlone);
        closeBox();
    });
}

}  // namespace
