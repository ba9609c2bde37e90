#include "app/windows/ChampionsWindow.h"

#include <QHeaderView>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "app/CountedNoun.h"
#include "app/QtText.h"

namespace {

constexpr int kRows = 4;
constexpr int kRowHeight = 20;
constexpr int kFixedColumnWidth = 90;
constexpr int kLineColumnWidth = 350;
constexpr int kGridWidth = 377;
constexpr int kWindowWidth = 393;
constexpr int kMargin = 8;
constexpr int kButtonGap = 7;  // between the grid and the button
constexpr int kButtonWidth = 185;
constexpr int kButtonHeight = 33;
constexpr int kBottomMargin = 3;

// The sizes' grid shows this many rows at most, and scrolls for more.
constexpr int kMostSizeRows = 9;
constexpr int kSizeTitleMargin = 12;

const char* const kLevelWords[] = {"простой", "средний", "ужасный"};

// Tall enough for `rows` rows and the horizontal scroll bar.
int gridHeight(const QTableWidget& grid, int rows) {
    return rows * kRowHeight + 2 * grid.frameWidth() +
           grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
}

// A table to read, laid out as a string grid of two columns: the titles are the vertical
// header, `titleWidth` wide, and the lines the table's only column; row 0, the header row, is
// a row of cells. Qt's horizontal header stays hidden. Nothing is chosen, and the view stays at
// the left edge until the player scrolls.
void layOutAsGrid(QTableWidget& grid, int titleWidth) {
    grid.horizontalHeader()->hide();
    QHeaderView* titles = grid.verticalHeader();
    titles->setFixedWidth(titleWidth);
    titles->setMinimumSectionSize(1);
    titles->setSectionResizeMode(QHeaderView::Fixed);
    titles->setDefaultSectionSize(kRowHeight);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setSectionsClickable(false);
    titles->setHighlightSections(false);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.setColumnWidth(0, kLineColumnWidth);
    grid.setShowGrid(true);
    grid.setWordWrap(false);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionMode(QAbstractItemView::NoSelection);
    grid.setAutoScroll(false);
    grid.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

// Every cell and header item of the rows exists, none can be edited; the header row's cell
// looks like a header.
void makeCells(QTableWidget& grid, const QPalette& palette) {
    for (int row = 0; row < grid.rowCount(); ++row) {
        if (!grid.verticalHeaderItem(row)) grid.setVerticalHeaderItem(row, new QTableWidgetItem);
        if (grid.item(row, 0)) continue;
        auto* cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled);
        if (row == 0) cell->setBackground(palette.brush(QPalette::Button));
        grid.setItem(row, 0, cell);
    }
}

void setGridCell(QTableWidget& grid, int column, int row, const QString& text) {
    if (column == 0)
        grid.verticalHeaderItem(row)->setText(text);
    else
        grid.item(row, 0)->setText(text);
}

QString gridCellText(const QTableWidget& grid, int column, int row) {
    return column == 0 ? grid.verticalHeaderItem(row)->text() : grid.item(row, 0)->text();
}

}  // namespace

ChampionsWindow::ChampionsWindow(QWidget* parent)
    : FixedDialog(parent, QStringLiteral("Чемпионы"), QSize(kWindowWidth, 140)),
      grid(new QTableWidget(kRows, 1, this)),
      sizeGrid(new QTableWidget(1, 1, this)),
      closeButton(new QPushButton(QStringLiteral("Закрыть"), this)) {
    // Each control carries its own name.
    const std::pair<QWidget*, const char*> names[] = {
        {grid, "grid"}, {sizeGrid, "sizeGrid"}, {closeButton, "closeButton"}};
    for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));

    layOutAsGrid(*grid, kFixedColumnWidth);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    makeCells(*grid, palette());
    grid->setCurrentCell(1, 0);
    // The grid grows to show its rows.
    grid->setGeometry(kMargin, kMargin, kGridWidth, gridHeight(*grid, kRows));

    // The sizes' grid shows only when there are records of sizes.
    sizeGrid->hide();

    closeButton->setAutoDefault(false);
    closeButton->setDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &ChampionsWindow::onClose);
    setTabOrder(grid, sizeGrid);
    setTabOrder(sizeGrid, closeButton);

    writeHeaderTexts();
    arrange();
}

// The button and the window's height follow the grids shown.
void ChampionsWindow::arrange() {
    int bottom = grid->geometry().bottom() + 1;
    if (!sizeGrid->isHidden()) {
        sizeGrid->move(kMargin, bottom + kButtonGap);
        bottom = sizeGrid->geometry().bottom() + 1;
    }
    const int buttonTop = bottom + kButtonGap;
    closeButton->setGeometry((kWindowWidth - kButtonWidth) / 2, buttonTop, kButtonWidth,
                             kButtonHeight);
    setFixedSize(kWindowWidth, buttonTop + kButtonHeight + kBottomMargin);
}

QString ChampionsWindow::cellText(int column, int row) const {
    return gridCellText(*grid, column, row);
}

QString ChampionsWindow::sizeCellText(int column, int row) const {
    return gridCellText(*sizeGrid, column, row);
}

void ChampionsWindow::setCell(int column, int row, const QString& text) {
    setGridCell(*grid, column, row, text);
}

void ChampionsWindow::writeHeaderTexts() {
    setCell(0, 0, QStringLiteral("Уровень"));
    setCell(0, 1, QStringLiteral("Простой"));
    setCell(0, 2, QStringLiteral("Средний"));
    setCell(0, 3, QStringLiteral("Ужасный"));
    setCell(1, 0, QStringLiteral("Время и участник"));
}

void ChampionsWindow::showTable(const TResult& results, const std::vector<SizeRecord>& sizes) {
    showResults(results);
    showSizes(sizes);
    exec();
}

void ChampionsWindow::showResults(const TResult& results) {
    for (int row = 1; row <= 3; ++row)
        setCell(1, row, QString::fromStdString(results.Names[std::size_t(row - 1)]));
}

// A header row, "Размер и уровень" and "Время и участник", then a row for each record: its
// size and level ("12 рядов, средний") and its line. The titles' column is as wide as its
// widest title.
void ChampionsWindow::showSizes(const std::vector<SizeRecord>& sizes) {
    sizeGrid->setVisible(!sizes.empty());
    if (!sizes.empty()) {
        sizeGrid->setRowCount(int(sizes.size()) + 1);
        makeCells(*sizeGrid, palette());
        setGridCell(*sizeGrid, 0, 0, QStringLiteral("Размер и уровень"));
        setGridCell(*sizeGrid, 1, 0, QStringLiteral("Время и участник"));
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            const SizeRecord& record = sizes[k];
            const QString level = record.Level >= 0 && record.Level <= 2
                                      ? QString::fromUtf8(kLevelWords[record.Level])
                                      : QString::number(record.Level);
            setGridCell(*sizeGrid, 0, int(k) + 1,
                        countedNoun(record.Rows, QStringLiteral("ряд"), QStringLiteral("ряда"),
                                    QStringLiteral("рядов")) +
                            QStringLiteral(", ") + level);
            setGridCell(*sizeGrid, 1, int(k) + 1, qs(storage::sizeRecordLine(record)));
        }
        int titleWidth = kFixedColumnWidth;
        const QFontMetrics metrics(sizeGrid->verticalHeader()->font());
        for (int row = 0; row < sizeGrid->rowCount(); ++row)
            titleWidth = std::max(
                titleWidth, metrics.horizontalAdvance(sizeCellText(0, row)) + kSizeTitleMargin);
        layOutAsGrid(*sizeGrid, titleWidth);
        const int shownRows = std::min(sizeGrid->rowCount(), kMostSizeRows);
        sizeGrid->setVerticalScrollBarPolicy(
            sizeGrid->rowCount() > kMostSizeRows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        sizeGrid->resize(kGridWidth, gridHeight(*sizeGrid, shownRows));
        sizeGrid->scrollToTop();
    }
    arrange();
}

void ChampionsWindow::onClose() {
    close();
}
