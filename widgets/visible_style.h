#pragma once
// The desktop's own style, with the marks a keyboard user or a low-vision user looks for drawn
// plainly in every palette: the current cell of a table, the box of a tick box or an option,
// the edge of a button. Styles draw these from shades of the window colour or in a thin
// translucent line; on a dark palette the shade is lost, and on a high-contrast one black has
// no darker shade at all. Here each is drawn in a colour that stands apart from what is under
// it by a contrast of 3 or more.

#include <QColor>
#include <QProxyStyle>

namespace radiocps {

class VisibleStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    // A disabled control's text stays dimmer than an enabled one's, but readable (contrast 4.5
    // or more with its background) where the palette's own grey is fainter.
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole textRole = QPalette::NoRole) const override;

    // The colour of an edge drawn on `back`: the nearest to `back`, on the way to `front`,
    // that stands apart from it (contrast `least` or more, or `front` itself).
    static QColor edgeColor(const QColor& back, const QColor& front, double least = 3.0);
};

// Puts the style on the application, over the desktop's style (the application owns it).
void UseVisibleStyle();

}  // namespace radiocps
