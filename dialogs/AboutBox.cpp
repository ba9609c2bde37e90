#include "dialogs/AboutBox.h"

#include <utility>

#include "dialogs/ProgramIcon.h"

int TAboutBox::liveCount_ = 0;

namespace {

// Places the label at (left, top) in its parent and sizes it to its text; the parent owns it.
QLabel* labelAt(const QString& text, QWidget* parent, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

}  // namespace

// The members are initialised in declaration order, so Panel1 must stay declared before the labels
// that take it as their parent.
TAboutBox::TAboutBox(QWidget* parent)
    : FixedDialog(parent, QStringLiteral("О программе"), QSize(298, 194)),
      Panel1(new QFrame(this)),
      ProgramIcon(new QLabel(Panel1)),
      ProductName(labelAt(QStringLiteral("Vexlo Puzzle"), Panel1, 104, 16)),
      Version(labelAt(QStringLiteral("Version: 1.0"), Panel1, 104, 40)),
      Copyright(labelAt(QStringLiteral("© 2026, авторы Vexlo Puzzle"), Panel1, 8, 96)),
      Comments(new QLabel(QStringLiteral("Соберите картинку из кусочков!"), Panel1)),
      OKButton(new QPushButton(QStringLiteral("OK"), this)) {
    // Each control carries its own name.
    const std::pair<QWidget*, const char*> names[] = {
        {Panel1, "Panel1"},    {ProgramIcon, "ProgramIcon"}, {ProductName, "ProductName"},
        {Version, "Version"},  {Copyright, "Copyright"},     {Comments, "Comments"},
        {OKButton, "OKButton"}};
    for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));

    ++liveCount_;
    setWindowIcon(programIcon());

    // A double bevel: the outer line lowered, the inner one raised.
    Panel1->setGeometry(8, 8, 281, 145);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(0);

    // The icon fills an 80 x 80 square at the panel's top left, left of the name and version
    // labels at x 104.
    ProgramIcon->setGeometry(8, 8, 80, 80);
    ProgramIcon->setPixmap(programIcon().pixmap(QSize(80, 80)));
    ProgramIcon->setScaledContents(true);

    // Word-wrapped within the panel, as tall as its text needs.
    Comments->setWordWrap(true);
    // 281 - 16 = 265 pixels, an 8-pixel gap on each side.
    const int commentsWidth = Panel1->width() - 2 * 8;
    Comments->setGeometry(8, 120, commentsWidth, Comments->heightForWidth(commentsWidth));

    // Centred: (298 - 75) / 2 = 111. As the default button it takes Enter.
    OKButton->setGeometry(111, 164, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

TAboutBox::~TAboutBox() {
    --liveCount_;
}

// exec blocks until the box closes; the destructor then runs on return, lowering the live count
// again.
void TAboutBox::showAbout(QWidget* parent) {
    TAboutBox box(parent);
    box.exec();
}
