#include "app/windows/SettingsDialog.h"

#include <QFontMetrics>
#include <QStandardItemModel>
#include <utility>

#include "app/CountedNoun.h"
#include "engine/SizeChoices.h"

namespace {

// The size group lies between the level group and the snapping group, which with the buttons
// sit as much lower as it takes, the dialog as much taller.
constexpr int kSizeGroupTop = 96;
constexpr int kSizeGroupHeight = 53;
constexpr int kBelowSize = kSizeGroupHeight + 7;

}  // namespace

SettingsDialog::SettingsDialog(QWidget* parent)
    : FixedDialog(parent, QStringLiteral("Настройки"), QSize(263, 238 + kBelowSize)),
      levelGroup(new QGroupBox(QStringLiteral("Уровень сложности (требуется перезапуск)"), this)),
      levelButtons{new QRadioButton(QStringLiteral("лёгкий"), levelGroup),
                   new QRadioButton(QStringLiteral("средний"), levelGroup),
                   new QRadioButton(QStringLiteral("сложный"), levelGroup)},
      sizeGroup(new QGroupBox(QStringLiteral("Размер (требуется перезапуск)"), this)),
      sizeBox(new QComboBox(sizeGroup)),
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
        {levelGroup, "levelGroup"},     {sizeGroup, "sizeGroup"},
        {sizeBox, "sizeBox"},           {snapGroup, "snapGroup"},
        {snapMinLabel, "snapMinLabel"}, {snapMaxLabel, "snapMaxLabel"},
        {snapSlider, "snapSlider"},     {snapLabel, "snapLabel"},
        {okButton, "okButton"},         {cancelButton, "cancelButton"}};
    for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));

    levelGroup->setGeometry(8, 8, 249, 81);
    for (int index = 0; index < int(levelButtons.size()); ++index)
        items_.addButton(levelButtons[index], index);
    fitCaption();
    arrangeItems();

    sizeGroup->setGeometry(8, kSizeGroupTop, 249, kSizeGroupHeight);
    sizeGroup->setFont(levelGroup->font());
    sizeBox->setFont(font());
    sizeBox->setGeometry(8, 20, 233, 25);
    sizeBox->setMaxVisibleItems(10);

    snapGroup->setGeometry(8, 96 + kBelowSize, 249, 105);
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
    okButton->setGeometry(8, 208 + kBelowSize, 75, 25);
    cancelButton->setGeometry(184, 208 + kBelowSize, 75, 25);
    for (QPushButton* button : {okButton, cancelButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(okButton, &QPushButton::clicked, this, &SettingsDialog::onOk);
    connect(cancelButton, &QPushButton::clicked, this, &SettingsDialog::onCancel);

    // The values the layout gives; the showing replaces them.
    setLevelIndex(0);
    snapSlider->setValue(20);

    setTabOrder(levelButtons.back(), sizeBox);
    setTabOrder(sizeBox, snapSlider);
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

std::optional<GameSettings> SettingsDialog::choose(const GameSettings& current,
                                                   platform::Size picture) {
    shown_ = current;
    picture_ = picture;
    chosen_.reset();
    exec();
    return chosen_;
}

void SettingsDialog::showEvent(QShowEvent* event) {
    showSettings();
    FixedDialog::showEvent(event);
}

// "по уровню", then every row count from 8, with the pieces it gives the picture; a size the
// picture cannot give is disabled, its count left out.
void SettingsDialog::listSizes() {
    sizeBox->clear();
    sizeBox->addItem(QStringLiteral("по уровню"), 0);
    auto* items = qobject_cast<QStandardItemModel*>(sizeBox->model());
    for (const SizeChoice& choice : SizeChoices(picture_.width, picture_.height)) {
        QString text = countedNoun(choice.Rows, QStringLiteral("ряд"), QStringLiteral("ряда"),
                                   QStringLiteral("рядов"));
        if (choice.Pieces > 0)
            text += QStringLiteral(" — ") + countedNoun(choice.Pieces, QStringLiteral("деталь"),
                                                        QStringLiteral("детали"),
                                                        QStringLiteral("деталей"));
        sizeBox->addItem(text, choice.Rows);
        if (!choice.Offered && items) items->item(sizeBox->count() - 1)->setEnabled(false);
    }
    // A size no longer in the list counts as none.
    const int shown = sizeBox->findData(shown_.rows);
    sizeBox->setCurrentIndex(shown >= 0 ? shown : 0);
}

int SettingsDialog::chosenRows() const {
    return sizeBox->currentData().toInt();
}

void SettingsDialog::showSettings() {
    snapSlider->setValue(shown_.snapDistance);
    setLevelIndex(shown_.level);
    listSizes();
    // The radio group takes the focus through its chosen item.
    const QWidget* focused = focusWidget();
    if ((!focused || focused->parentWidget() == levelGroup) && levelIndex() >= 0)
        levelButtons[levelIndex()]->setFocus();
}

void SettingsDialog::onOk() {
    chosen_ = GameSettings{levelIndex(), snapSlider->value(), chosenRows()};
    accept();
}

void SettingsDialog::onCancel() {
    reject();
}
