#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <array>

#include "dialogs/FixedDialog.h"

// The settings dialog: the level and the snapping distance of the one game record. It keeps
// no values of its own between displays: every showing reads them from Game again.
class TForm3 : public FixedDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    // The radio group's chosen item, 0 "лёгкий" .. 2 "сложный"; -1 while none is chosen.
    int itemIndex() const;
    void setItemIndex(int index);

    QGroupBox* RadioGroup1;
    std::array<QRadioButton*, 3> RadioGroup1Items;
    QGroupBox* GroupBox2;
    QLabel* Label4;
    QLabel* Label5;
    QSlider* TrackBar2;
    QLabel* Label6;
    QPushButton* btnOK;
    QPushButton* btnCancel;

public slots:
    void btnOKClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void fitCaption();
    void arrangeItems();

    QButtonGroup items_;
};
