/*
 * Shows a read-only 4 x 2 table of levels against their champions. Row 0 and column 0 are header
 * cells, drawn with the button brush. The constructor makes every cell once and writes the header
 * texts. Each showing rewrites column 1, rows 1 to 3, from Game.Results.Names before the base
 * class shows the window. Cells are addressed (column, row) and swapped to Qt's (row, column).
 */
#include "dialogs/ChampionsWindow.h"

#include <QHeaderView>
#include <utility>

#include "engine/Game.h"

namespace {

constexpr int kColumns = 2;
constexpr int kRows = 4;
constexpr int kRowHeight = 20;
// 90 + 350 = 440 pixels, wider than the 377-pixel grid, so the view scrolls sideways.
constexpr int kColumnWidths[kColumns] = {90, 350};

}  // namespace

ChampionsWindow::ChampionsWindow(QWidget* parent)
    : FixedDialog(parent, QStringLiteral("Чемпионы"), QSize(393, 140)),
      grid(new QTableWidget(kRows, kColumns, this)),
      closeButton(new QPushButton(QStringLiteral("Закрыть"), this)) {
    // Each control carries its own name.
    const std::pair<QWidget*, const char*> names[] = {{grid, "grid"}, {closeButton, "closeButton"}};
    for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));

    grid->setGeometry(8, 8, 377, 89);
    // Row 0 and column 0 are the grid's own header cells; Qt's headers stay hidden.
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // Lowering the minimum lets the fixed 20-pixel rows stay at 20 even where the style's minimum
    // would be larger.
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < kColumns; ++column)
        grid->setColumnWidth(column, kColumnWidths[column]);
    grid->setShowGrid(true);
    grid->setWordWrap(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A table to read: nothing is chosen, and the view stays at the left edge, where the level
    // words are, until the player scrolls.
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setAutoScroll(false);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    makeHeaderCells();
    // The current cell starts on the first data cell, not on a header.
    grid->setCurrentCell(1, 1);

    closeButton->setGeometry(104, 104, 185, 33);
    // Neither flag is set, so Enter does not close the window through this button.
    closeButton->setAutoDefault(false);
    closeButton->setDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &ChampionsWindow::onClose);
    setTabOrder(grid, closeButton);

    // Must follow makeHeaderCells: setCell dereferences the cell's item, which does not exist
    // before.
    writeHeaderTexts();
}

// Every cell exists from the start, none can be edited; those of row 0 and column 0 look like
// headers.
void ChampionsWindow::makeHeaderCells() {
    const QBrush headerBrush = palette().brush(QPalette::Button);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            auto* cell = new QTableWidgetItem;
            if (row == 0 || column == 0) {
                // Enabled alone: the cell can be neither selected nor edited.
                cell->setFlags(Qt::ItemIsEnabled);
                cell->setBackground(headerBrush);
            } else {
                cell->setFlags(Qt::ItemIsEnabled);
            }
            grid->setItem(row, column, cell);
        }
    }
}

// The item is always present once makeHeaderCells has run.
QString ChampionsWindow::cellText(int column, int row) const {
    return grid->item(row, column)->text();
}

void ChampionsWindow::setCell(int column, int row, const QString& text) {
    grid->item(row, column)->setText(text);
}

// For example, setCell(0, 2, ...) writes row 2 of column 0, the middle level's name.
void ChampionsWindow::writeHeaderTexts() {
    setCell(0, 0, QStringLiteral("Уровень"));
    setCell(0, 1, QStringLiteral("Простой"));
    setCell(0, 2, QStringLiteral("Средний"));
    setCell(0, 3, QStringLiteral("Ужасный"));
    setCell(1, 0, QStringLiteral("Время и участник"));
}

void ChampionsWindow::showEvent(QShowEvent* event) {
    showResults();
    FixedDialog::showEvent(event);
}

// Row r shows Names[r - 1], so Names must hold at least three entries, one per level.
void ChampionsWindow::showResults() {
    for (int row = 1; row <= 3; ++row)
        setCell(1, row, QString::fromStdString(Game.Results.Names[row - 1]));
}

void ChampionsWindow::onClose() {
    close();
}
