#include "app/windows/SettingsDialog.h"

#include <QFontMetrics>
#include <utility>

SettingsDialog::SettingsDialog(QWidget* parent)
    : FixedDialog(parent, QStringLiteral("Настройки"), QSize(263, 238)),
      levelGroup(new QGroupBox(QStringLiteral("Уровень сложности (требуется перезапуск)"), this)),
      levelButtons{new QRadioButton(QStringLiteral("лёгкий"), levelGroup),
                   new QRadioButton(QStringLiteral("средний"), levelGroup),
                   new QRadioButton(QStringLiteral("сложный"), levelGroup)},
      snapGroup(new QGroupBox(QStringLiteral("Дополнительно"), this)),
      snapMinLabel(new QLabel(QStringLiteral("0"), snapGroup)),
      snapMaxLabel(new QLabel(QStringLiteral("100"), snapGroup)),
      snapSlider(new QSlider(Qt::Horizontal, snapGroup)),
      snapLabel(
          new QLabel(QStringLiteral("Максимальное расстояние сцепления (пикселей)"), snapGroup)),
      okButton(new QPushButton(QStringLiteral("OK"), this)),
      cancelButton(new QPushButton(QStringLiteral("Отмена"), this)) {
    // Each control carries its own name.
    const std::pair<QWidget*, const char*> names[] = {
        {levelGroup, "levelGroup"},     {snapGroup, "snapGroup"},
        {snapMinLabel, "snapMinLabel"}, {snapMaxLabel, "snapMaxLabel"},
        {snapSlider, "snapSlider"},     {snapLabel, "snapLabel"},
        {okButton, "okButton"},         {cancelButton, "cancelButton"}};
    for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));

    levelGroup->setGeometry(8, 8, 249, 81);
    for (int index = 0; index < int(levelButtons.size()); ++index)
        items_.addButton(levelButtons[index], index);
    fitCaption();
    arrangeItems();

    snapGroup->setGeometry(8, 96, 249, 105);
    snapMinLabel->move(16, 16);
    snapMinLabel->adjustSize();
    snapMaxLabel->move(216, 16);
    snapMaxLabel->adjustSize();
    snapSlider->setGeometry(8, 40, 233, 31);
    snapSlider->setRange(1, 100);
    snapSlider->setPageStep(2);
    snapSlider->setTickPosition(QSlider::TicksBelow);
    snapSlider->setTickInterval(4);
    snapLabel->setGeometry(24, 70, 201, 33);
    snapLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    snapLabel->setWordWrap(true);

    // Neither button is the default one: Enter presses a button only while it has the focus.
    okButton->setGeometry(8, 208, 75, 25);
    cancelButton->setGeometry(184, 208, 75, 25);
    for (QPushButton* button : {okButton, cancelButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(okButton, &QPushButton::clicked, this, &SettingsDialog::onOk);
    connect(cancelButton, &QPushButton::clicked, this, &SettingsDialog::onCancel);

    // The values the layout gives; the showing replaces them.
    setLevelIndex(0);
    snapSlider->setValue(20);

    setTabOrder(levelButtons.back(), snapSlider);
    setTabOrder(snapSlider, cancelButton);
    setTabOrder(cancelButton, okButton);
}

// The group was laid out for a smaller font than a desktop's usual one: its caption gets a font
// of its own, just small enough to show it whole, while its items keep the window's font.
void SettingsDialog::fitCaption() {
    QFont captionFont = font();
    const int room = levelGroup->width() - 2 * 8;
    while (captionFont.pointSizeF() > 6 &&
           QFontMetrics(captionFont).horizontalAdvance(levelGroup->title()) > room)
        captionFont.setPointSizeF(captionFont.pointSizeF() - 0.5);
    levelGroup->setFont(captionFont);
    QFont itemFont = font();
    itemFont.setPointSizeF(font().pointSizeF());  // set, so not inherited from the group
    for (QRadioButton* item : levelButtons) item->setFont(itemFont);
}

// The items share the group's height below its caption evenly, one column wide.
void SettingsDialog::arrangeItems() {
    const int textHeight = QFontMetrics(levelGroup->font()).height();
    const int count = int(levelButtons.size());
    const int room = levelGroup->height() - textHeight - 5;
    const int itemHeight = room / count;
    const int top = textHeight + 1 + (room % count) / 2;
    for (int index = 0; index < count; ++index)
        levelButtons[index]->setGeometry(8, top + index * itemHeight, levelGroup->width() - 16,
                                         itemHeight);
}

int SettingsDialog::levelIndex() const {
    return items_.checkedId();
}

void SettingsDialog::setLevelIndex(int index) {
    if (QAbstractButton* item = items_.button(index)) item->setChecked(true);
}

std::optional<GameSettings> SettingsDialog::choose(const GameSettings& current) {
    shown_ = current;
    chosen_.reset();
    exec();
    return chosen_;
}

void SettingsDialog::showEvent(QShowEvent* event) {
    showSettings();
    FixedDialog::showEvent(event);
}

void SettingsDialog::showSettings() {
    snapSlider->setValue(shown_.snapDistance);
    setLevelIndex(shown_.level);
    // The radio group takes the focus through its chosen item.
    const QWidget* focused = focusWidget();
    if ((!focused || focused->parentWidget() == levelGroup) && levelIndex() >= 0)
        levelButtons[levelIndex()]->setFocus();
}

void SettingsDialog::onOk() {
    chosen_ = GameSettings{levelIndex(), snapSlider->value()};
    accept();
}

void SettingsDialog::onCancel() {
    reject();
}
