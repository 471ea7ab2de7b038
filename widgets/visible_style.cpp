#include "widgets/visible_style.h"

#include <QTableView>
#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <cmath>

namespace radiocps {

namespace {

double luminance(const QColor& c) {
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double x = luminance(a) + 0.05, y = luminance(b) + 0.05;
    return x > y ? x / y : y / x;
}

QColor mixed(const QColor& from, const QColor& to, double share) {
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

// The current cell: a frame in the text colour with a line of the base colour inside it, so
// that one of the two stands out on a plain cell, a highlighted one and a greyed one alike.
void drawCellFocus(const QStyleOption* option, QPainter* painter) {
    const QRect r = option->rect;
    if (r.width() < 6 || r.height() < 6) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(option->palette.color(QPalette::Text), 2, Qt::SolidLine, Qt::SquareCap,
                         Qt::MiterJoin));
    painter->drawRect(r.adjusted(1, 1, -1, -1));
    painter->setPen(QPen(option->palette.color(QPalette::Base), 1));
    painter->drawRect(r.adjusted(2, 2, -3, -3));
    painter->restore();
}

}  // namespace

QColor VisibleStyle::edgeColor(const QColor& back, const QColor& front, double least) {
    for (double share = 0.5; share < 1.0; share += 0.05) {
        const QColor edge = mixed(back, front, share);
        if (contrast(edge, back) >= least) return edge;
    }
    return front;
}

void VisibleStyle::drawItemText(QPainter* painter, const QRect& rect, int flags,
                                const QPalette& palette, bool enabled, const QString& text,
                                QPalette::ColorRole textRole) const {
    const QPalette::ColorRole role = textRole == QPalette::NoRole ? QPalette::WindowText : textRole;
    const QPalette::ColorRole backRole = role == QPalette::ButtonText ? QPalette::Button
                                         : role == QPalette::Text     ? QPalette::Base
                                                                      : QPalette::Window;
    const QColor back = palette.color(QPalette::Disabled, backRole);
    const QColor dim = palette.color(QPalette::Disabled, role);
    constexpr double kReadable = 4.5;
    if (enabled || contrast(dim, back) >= kReadable) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    QPalette readable = palette;
    readable.setColor(QPalette::Disabled, role,
                      edgeColor(back, palette.color(QPalette::Active, role), kReadable));
    readable.setCurrentColorGroup(palette.currentColorGroup());
    QProxyStyle::drawItemText(painter, rect, flags, readable, enabled, text, textRole);
}

void VisibleStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    switch (element) {
        case PE_FrameFocusRect:
            // A table's current cell; other controls (a tree's short rows among them) keep
            // their style's focus mark.
            if (qobject_cast<const QTableView*>(widget)) {
                drawCellFocus(option, painter);
                return;
            }
            break;
        case PE_IndicatorCheckBox:
        case PE_IndicatorRadioButton:
        case PE_PanelButtonCommand: {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            // The edge shows where the control is; its text tells whether it is enabled. With
            // the keyboard's focus it is drawn twice as wide in the text colour itself, which
            // stands out where a style's own focus outline may be faint (a dark palette).
            const QPalette& palette = option->palette;
            const bool button = element == PE_PanelButtonCommand;
            const bool focused =
                (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
            const QColor front = palette.color(QPalette::Active, button ? QPalette::ButtonText
                                                                        : QPalette::Text);
            const QColor edge =
                focused ? front
                        : edgeColor(palette.color(button ? QPalette::Window : QPalette::Base),
                                    front);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(edge, focused ? 2 : 1));
            const qreal inset = focused ? 1.0 : 0.5;
            const QRectF r = QRectF(option->rect).adjusted(inset, inset, -inset, -inset);
            if (element == PE_IndicatorRadioButton)
                painter->drawEllipse(r);
            else
                painter->drawRoundedRect(r, button ? 2 : 1, button ? 2 : 1);
            painter->restore();
            return;
        }
        default:
            break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void UseVisibleStyle() {
    // Over the style in use (the desktop's, or one chosen with -style).
    QApplication::setStyle(new VisibleStyle(QStyleFactory::create(QApplication::style()->name())));
}

}  // namespace radiocps
