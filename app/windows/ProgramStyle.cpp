/*
 * Defers the two tool bar extension icons. Asked for one of them without a style option, the style
 * returns an icon whose engine gets the base style's real icon only when it is first painted,
 * sized or measured, and then keeps it. Every other request goes to the proxied style as usual.
 */
#include "app/windows/ProgramStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <optional>

namespace {

// An icon of the style's that is asked for the first time it is needed.
class StyleIconLater final : public QIconEngine {
public:
    StyleIconLater(QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // The style has this icon: it need not be made to say so.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("StyleIconLater"); }
    // A copy carries the icon if it was already made; otherwise the copy makes its own later.
    QIconEngine* clone() const override { return new StyleIconLater(*this); }

private:
    const QIcon& icon() {
        // If the style is destroyed before first use, the QPointer is null and the icon stays
        // empty.
        if (!icon_) icon_ = style_ ? style_->standardIcon(which_) : QIcon();
        return *icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    std::optional<QIcon> icon_;
};

}  // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
    // The deferred engine keeps neither option nor widget, so only requests made without an option
    // are deferred.
    if (option == nullptr &&
        (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton))
        return QIcon(new StyleIconLater(baseStyle(), icon));
    return QProxyStyle::standardIcon(icon, option, widget);
}
