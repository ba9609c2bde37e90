#include "app/windows/ChampionsWindow.h"

#include <QHeaderView>
#include <QStyle>
#include <utility>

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

// Tall enough for every row and the horizontal scroll bar, so no vertical one is needed.
int gridHeight(const QTableWidget& grid) {
    return kRows * kRowHeight + 2 * grid.frameWidth() +
           grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
}

}  // namespace

ChampionsWindow::ChampionsWindow(QWidget* parent)
    : FixedDialog(parent, QStringLiteral("Чемпионы"), QSize(kWindowWidth, 140)),
      grid(new QTableWidget(kRows, 1, this)),
      closeButton(new QPushButton(QStringLiteral("Закрыть"), this)) {
    // Each control carries its own name.
    const std::pair<QWidget*, const char*> names[] = {{grid, "grid"}, {closeButton, "closeButton"}};
    for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));

    // The level words are the vertical header; row 0, the grid's header row, is a row of
    // cells. Qt's horizontal header stays hidden.
    grid->horizontalHeader()->hide();
    QHeaderView* levels = grid->verticalHeader();
    levels->setFixedWidth(kFixedColumnWidth);
    levels->setMinimumSectionSize(1);
    levels->setSectionResizeMode(QHeaderView::Fixed);
    levels->setDefaultSectionSize(kRowHeight);
    levels->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    levels->setSectionsClickable(false);
    levels->setHighlightSections(false);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setColumnWidth(0, kLineColumnWidth);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setShowGrid(true);
    grid->setWordWrap(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A table to read: nothing is chosen, and the view stays at the left edge until the player
    // scrolls.
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setAutoScroll(false);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    makeCells();
    grid->setCurrentCell(1, 0);

    // The grid grows to show its rows; the button and the window's height follow it.
    const int height = gridHeight(*grid);
    grid->setGeometry(kMargin, kMargin, kGridWidth, height);
    const int buttonTop = kMargin + height + kButtonGap;
    closeButton->setGeometry((kWindowWidth - kButtonWidth) / 2, buttonTop, kButtonWidth,
                             kButtonHeight);
    setFixedSize(kWindowWidth, buttonTop + kButtonHeight + kBottomMargin);
    closeButton->setAutoDefault(false);
    closeButton->setDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &ChampionsWindow::onClose);
    setTabOrder(grid, closeButton);

    writeHeaderTexts();
}

// Every cell and header item exists from the start, none can be edited; the header row's cell
// looks like a header.
void ChampionsWindow::makeCells() {
    for (int row = 0; row < kRows; ++row) {
        grid->setVerticalHeaderItem(row, new QTableWidgetItem);
        auto* cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled);
        if (row == 0) cell->setBackground(palette().brush(QPalette::Button));
        grid->setItem(row, 0, cell);
    }
}

QString ChampionsWindow::cellText(int column, int row) const {
    return column == 0 ? grid->verticalHeaderItem(row)->text() : grid->item(row, 0)->text();
}

void ChampionsWindow::setCell(int column, int row, const QString& text) {
    if (column == 0)
        grid->verticalHeaderItem(row)->setText(text);
    else
        grid->item(row, 0)->setText(text);
}

void ChampionsWindow::writeHeaderTexts() {
    setCell(0, 0, QStringLiteral("Уровень"));
    setCell(0, 1, QStringLiteral("Простой"));
    setCell(0, 2, QStringLiteral("Средний"));
    setCell(0, 3, QStringLiteral("Ужасный"));
    setCell(1, 0, QStringLiteral("Время и участник"));
}

void ChampionsWindow::showTable(const TResult& results) {
    showResults(results);
    exec();
}

void ChampionsWindow::showResults(const TResult& results) {
    for (int row = 1; row <= 3; ++row)
        setCell(1, row, QString::fromStdString(results.Names[std::size_t(row - 1)]));
}

void ChampionsWindow::onClose() {
    close();
}
