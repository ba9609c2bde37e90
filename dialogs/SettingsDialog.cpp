#include "dialogs/SettingsDialog.h"

#include <QFontMetrics>
#include <utility>

#include "engine/Game.h"

TForm3::TForm3(QWidget* parent)
    : FixedDialog(parent, QStringLiteral("Настройки"), QSize(263, 238)),
      RadioGroup1(new QGroupBox(QStringLiteral("Уровень сложности (требуется перезапуск)"), this)),
      RadioGroup1Items{new QRadioButton(QStringLiteral("лёгкий"), RadioGroup1),
                       new QRadioButton(QStringLiteral("средний"), RadioGroup1),
                       new QRadioButton(QStringLiteral("сложный"), RadioGroup1)},
      GroupBox2(new QGroupBox(QStringLiteral("Дополнительно"), this)),
      Label4(new QLabel(QStringLiteral("0"), GroupBox2)),
      Label5(new QLabel(QStringLiteral("100"), GroupBox2)),
      TrackBar2(new QSlider(Qt::Horizontal, GroupBox2)),
      Label6(new QLabel(QStringLiteral("Максимальное расстояние сцепления (пикселей)"), GroupBox2)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Отмена"), this)) {
    // Each control carries its own name.
    const std::pair<QWidget*, const char*> names[] = {{RadioGroup1, "RadioGroup1"},
                                                      {GroupBox2, "GroupBox2"},
                                                      {Label4, "Label4"},
                                                      {Label5, "Label5"},
                                                      {TrackBar2, "TrackBar2"},
                                                      {Label6, "Label6"},
                                                      {btnOK, "btnOK"},
                                                      {btnCancel, "btnCancel"}};
    for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));

    RadioGroup1->setGeometry(8, 8, 249, 81);
    for (int index = 0; index < int(RadioGroup1Items.size()); ++index)
        items_.addButton(RadioGroup1Items[index], index);
    fitCaption();
    arrangeItems();

    GroupBox2->setGeometry(8, 96, 249, 105);
    Label4->move(16, 16);
    Label4->adjustSize();
    Label5->move(216, 16);
    Label5->adjustSize();
    TrackBar2->setGeometry(8, 40, 233, 31);
    TrackBar2->setRange(1, 100);
    TrackBar2->setPageStep(2);
    TrackBar2->setTickPosition(QSlider::TicksBelow);
    TrackBar2->setTickInterval(4);
    Label6->setGeometry(24, 70, 201, 33);
    Label6->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label6->setWordWrap(true);

    // Neither button is the default one: Enter presses a button only while it has the focus.
    btnOK->setGeometry(8, 208, 75, 25);
    btnCancel->setGeometry(184, 208, 75, 25);
    for (QPushButton* button : {btnOK, btnCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(btnOK, &QPushButton::clicked, this, &TForm3::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TForm3::btnCancelClick);

    // The values the layout gives; the showing replaces them.
    setItemIndex(0);
    TrackBar2->setValue(20);

    setTabOrder(RadioGroup1Items.back(), TrackBar2);
    setTabOrder(TrackBar2, btnCancel);
    setTabOrder(btnCancel, btnOK);
}

// The group was laid out for a smaller font than a desktop's usual one: its caption gets a font
// of its own, just small enough to show it whole, while its items keep the window's font.
void TForm3::fitCaption() {
    QFont captionFont = font();
    const int room = RadioGroup1->width() - 2 * 8;
    while (captionFont.pointSizeF() > 6 &&
           QFontMetrics(captionFont).horizontalAdvance(RadioGroup1->title()) > room)
        captionFont.setPointSizeF(captionFont.pointSizeF() - 0.5);
    RadioGroup1->setFont(captionFont);
    QFont itemFont = font();
    itemFont.setPointSizeF(font().pointSizeF());  // set, so not inherited from the group
    for (QRadioButton* item : RadioGroup1Items) item->setFont(itemFont);
}

// The items share the group's height below its caption evenly, one column wide.
void TForm3::arrangeItems() {
    const int textHeight = QFontMetrics(RadioGroup1->font()).height();
    const int count = int(RadioGroup1Items.size());
    const int room = RadioGroup1->height() - textHeight - 5;
    const int itemHeight = room / count;
    const int top = textHeight + 1 + (room % count) / 2;
    for (int index = 0; index < count; ++index)
        RadioGroup1Items[index]->setGeometry(8, top + index * itemHeight, RadioGroup1->width() - 16,
                                             itemHeight);
}

int TForm3::itemIndex() const {
    return items_.checkedId();
}

void TForm3::setItemIndex(int index) {
    if (QAbstractButton* item = items_.button(index)) item->setChecked(true);
}

void TForm3::showEvent(QShowEvent* event) {
    FormShow();
    FixedDialog::showEvent(event);
}

void TForm3::FormShow() {
    TrackBar2->setValue(Game.SnapDistance);
    setItemIndex(Game.Level);
    // The radio group takes the focus through its chosen item.
    const QWidget* focused = focusWidget();
    if ((!focused || focused->parentWidget() == RadioGroup1) && itemIndex() >= 0)
        RadioGroup1Items[itemIndex()]->setFocus();
}

void TForm3::btnOKClick() {
    Game.Level = itemIndex();
    Game.SnapDistance = TrackBar2->value();
    accept();
}

void TForm3::btnCancelClick() {
    reject();
}
