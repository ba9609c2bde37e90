/*
 * Builds the About dialog's controls at fixed coordinates inside a framed panel, and counts the
 * live boxes with a static counter that the constructor raises and the destructor lowers.
 * showAbout makes a box on the stack and runs it modally. The box is destroyed when exec returns,
 * so the count drops again once the box is closed.
 */
#include "app/windows/AboutBox.h"

#include <utility>

#include "app/windows/ProgramIcon.h"

int AboutBox::liveCount_ = 0;

namespace {

// The label is moved first and then sized to its text, so only its top-left corner is fixed;
// `parent` owns it.
QLabel* labelAt(const QString& text, QWidget* parent, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent)
    : FixedDialog(parent, QStringLiteral("О программе"), QSize(298, 194)),
      panel(new QFrame(this)),
      iconLabel(new QLabel(panel)),
      productName(labelAt(QStringLiteral("Vexlo Puzzle"), panel, 104, 16)),
      version(labelAt(QStringLiteral("Version: 1.0"), panel, 104, 40)),
      copyright(labelAt(QStringLiteral("© 2026, авторы Vexlo Puzzle"), panel, 8, 96)),
      comments(new QLabel(QStringLiteral("Соберите картинку из кусочков!"), panel)),
      okButton(new QPushButton(QStringLiteral("OK"), this)) {
    // Each control carries its own name.
    const std::pair<QWidget*, const char*> names[] = {
        {panel, "panel"},      {iconLabel, "iconLabel"}, {productName, "productName"},
        {version, "version"},  {copyright, "copyright"}, {comments, "comments"},
        {okButton, "okButton"}};
    for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));

    ++liveCount_;
    setWindowIcon(programIcon());

    // A double bevel: the outer line lowered, the inner one raised.
    panel->setGeometry(8, 8, 281, 145);
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setMidLineWidth(0);

    iconLabel->setGeometry(8, 8, 80, 80);
    iconLabel->setPixmap(programIcon().pixmap(QSize(80, 80)));
    iconLabel->setScaledContents(true);

    // Word-wrapped within the panel, as tall as its text needs.
    comments->setWordWrap(true);
    // The panel is 281 wide; less 8 on each side, that leaves 265.
    const int commentsWidth = panel->width() - 2 * 8;
    // Word wrap is already on, so heightForWidth measures the wrapped lines at this width.
    comments->setGeometry(8, 120, commentsWidth, comments->heightForWidth(commentsWidth));

    okButton->setGeometry(111, 164, 75, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

AboutBox::~AboutBox() {
    --liveCount_;
}

void AboutBox::showAbout(QWidget* parent) {
    AboutBox box(parent);
    box.exec();
}
