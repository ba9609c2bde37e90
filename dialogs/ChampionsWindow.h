#pragma once

#include <QPushButton>
#include <QTableWidget>

#include "dialogs/FixedDialog.h"

// The champions window: for each level, the line with its best time and its holder, read from
// Game.Results each time the window is shown. It only displays.
class TForm5 : public FixedDialog {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);

    // The text of a grid cell, addressed (column, row) with the header cells at 0.
    QString Cells(int column, int row) const;

    QTableWidget* grid;
    QPushButton* Button1;

public slots:
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void setCell(int column, int row, const QString& text);
    void makeHeaderCells();
};
