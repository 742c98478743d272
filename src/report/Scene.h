#pragma once

#include "graph/GraphDrawing.h"
#include "platform/Fonts.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QString>

namespace moravel::report {

// A drawing scene on the page: aliased lines, the fill and stroke black, text in pixel sizes. It works
// on the page's painter and leaves it as it found it.
class Scene {
public:
    explicit Scene(QPainter& p) : m_p(p) {
        m_p.save();
        m_p.setRenderHint(QPainter::Antialiasing, false);
        m_p.setRenderHint(QPainter::TextAntialiasing, true);
        stroke(QColor(0xFF000000u));
        m_p.setBrush(QColor(0xFF000000u));
        m_fill = QColor(0xFF000000u);
    }
    ~Scene() { m_p.restore(); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void fontSize(int pixels) {
        QFont f = platform::uiFont();
        f.setPixelSize(pixels);
        m_p.setFont(f);
    }
    void fill(const QColor& c) { m_fill = c; }
    void stroke(const QColor& c, Qt::PenStyle style = Qt::SolidLine) {
        QPen pen(c);
        pen.setWidth(1);
        pen.setStyle(style);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        m_p.setPen(pen);
        m_stroke = pen;
    }
    // Text in a rectangle, word wrap on, vertically centred, in the fill colour.
    void text(int x, int y, int w, int h, const QString& s, Qt::Alignment horizontal = Qt::AlignLeft) {
        m_p.setPen(m_fill);
        m_p.drawText(QRect(x, y, w, h), horizontal | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextDontClip,
                     s);
        m_p.setPen(m_stroke);
    }
    // A solid line, both end pixels included.
    void line(int x0, int y0, int x1, int y1) { graph::axisLine(m_p, x0, y0, x1, y1); }
    // The outline of the rectangle from (x0, y0) to (x1, y1).
    void outline(int x0, int y0, int x1, int y1) { graph::outlineRect(m_p, x0, y0, x1, y1); }
    void fillRect(int x0, int y0, int x1, int y1, const QColor& c) {
        m_p.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), c);
    }

private:
    QPainter& m_p;
    QPen m_stroke;
    QColor m_fill;
};

} // namespace moravel::report
