/*
 * A label laid over the board viewport that shows the zoom as a rounded percentage. showZoom sets
 * the text, sizes the label, pins it to the viewport's top-right corner and restarts a single-shot
 * timer that hides it, so quick changes keep it shown. Resize events of the viewport, caught by
 * the event filter, keep it pinned.
 */
#include "app/board/ZoomBadge.h"

#include <QEvent>
#include <cmath>

namespace {

constexpr int kMargin = 8;

}  // namespace

ZoomBadge::ZoomBadge(QWidget* viewport) : QLabel(viewport) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAlignment(Qt::AlignCenter);
    setMargin(4);
    setStyleSheet(QStringLiteral(
        "QLabel { background: rgba(40, 40, 40, 190); color: white; border-radius: 4px; }"));
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kShownMs);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
    viewport->installEventFilter(this);
    hide();
}

QString ZoomBadge::textOf(double zoom) {
    // Rounds to a whole percent: the step 2^(-1/3), about 0.794, shows as "79 %".
    return QStringLiteral("%1 %").arg(std::lround(zoom * 100));
}

void ZoomBadge::showZoom(double zoom) {
    setText(textOf(zoom));
    adjustSize();
    place();
    show();
    raise();
    hideTimer_.start();
}

void ZoomBadge::place() {
    if (const QWidget* viewport = parentWidget())
        move(viewport->width() - width() - kMargin, kMargin);
}

bool ZoomBadge::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QLabel::eventFilter(watched, event);
}
