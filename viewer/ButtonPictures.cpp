#include "viewer/ButtonPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace viewer {

namespace {

QPixmap blank(int width, int height) {
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    return picture;
}

QPixmap blank(int size) {
    return blank(size, size);
}

// A strip of film across `strip`, its perforations along both edges.
void drawFilmStrip(QPainter& p, const QRectF& strip) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 50, 60));
    p.drawRect(strip);
    p.setBrush(QColor(230, 230, 230));
    for (qreal x = strip.left() + 2; x + 2 <= strip.right() - 1; x += 4) {
        p.drawRect(QRectF(x, strip.top() + 1.5, 2, 2));
        p.drawRect(QRectF(x, strip.bottom() - 3.5, 2, 2));
    }
}

} // namespace

QPixmap startPicture() {
    QPixmap picture = blank(24);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(6, 3);
    triangle.lineTo(21, 12);
    triangle.lineTo(6, 21);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(0, 90, 0), 1.5));
    p.setBrush(QColor(40, 190, 40));
    p.drawPath(triangle);
    return picture;
}

QPixmap stopPicture() {
    QPixmap picture = blank(24);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(110, 0, 0), 1.5));
    p.setBrush(QColor(210, 40, 40));
    p.drawRoundedRect(QRectF(5, 5, 14, 14), 2, 2);
    return picture;
}

QPixmap recordPicture() {
    QPixmap picture = blank(29);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // A strip of film with its perforations and a red record dot on it.
    drawFilmStrip(p, QRectF(2, 4, 25, 21));
    p.setPen(QPen(QColor(120, 0, 0), 1));
    p.setBrush(QColor(230, 30, 30));
    p.drawEllipse(QPointF(14.5, 14.5), 5.0, 5.0);
    return picture;
}

QPixmap measurePicture() {
    // Drawn without smoothing in a handful of the 16 standard colours.
    QPixmap picture = blank(24);
    QPainter p(&picture);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 0));
    p.drawRect(2, 9, 20, 6);
    p.setPen(QColor(0, 0, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(2, 9, 19, 5);
    for (int x = 4; x <= 20; x += 2)
        p.drawLine(x, 9, x, x % 4 == 0 ? 12 : 11);
    p.setPen(QColor(255, 0, 0));
    p.setBrush(QColor(255, 0, 0));
    p.drawEllipse(QPoint(3, 4), 2, 2);
    p.drawEllipse(QPoint(20, 4), 2, 2);
    p.drawLine(3, 4, 20, 4);
    p.setPen(QColor(0, 0, 128));
    p.drawLine(3, 17, 3, 21);
    p.drawLine(20, 17, 20, 21);
    p.drawLine(3, 19, 20, 19);
    return picture;
}

QPixmap recordGroupPicture() {
    QPixmap picture = blank(29);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // A film camera seen from the side: two reels on a body, the lens ahead.
    const QPen outline(QColor(225, 232, 240), 1.2);
    p.setPen(outline);
    p.setBrush(QColor(70, 74, 86));
    p.drawEllipse(QPointF(8.5, 7.5), 5.0, 5.0);
    p.drawEllipse(QPointF(18.5, 7.5), 5.0, 5.0);
    p.setBrush(QColor(225, 232, 240));
    p.drawEllipse(QPointF(8.5, 7.5), 1.2, 1.2);
    p.drawEllipse(QPointF(18.5, 7.5), 1.2, 1.2);
    p.setBrush(QColor(70, 74, 86));
    p.drawRoundedRect(QRectF(2.5, 12.5, 18, 12), 2, 2);
    QPainterPath lens;
    lens.moveTo(20.5, 16.5);
    lens.lineTo(27.5, 13);
    lens.lineTo(27.5, 24);
    lens.lineTo(20.5, 20.5);
    lens.closeSubpath();
    p.drawPath(lens);
    // Its lamp lit red: it records.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 40, 40));
    p.drawEllipse(QPointF(6.5, 16.5), 1.8, 1.8);
    return picture;
}

QPixmap recordStartPicture() {
    QPixmap picture = blank(31, 34);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // A red record dot in a light ring, with a glint.
    const QPointF centre(15.5, 17.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 238, 242));
    p.drawEllipse(centre, 11.5, 11.5);
    p.setPen(QPen(QColor(110, 0, 0), 1));
    QRadialGradient red(centre - QPointF(3, 3), 11);
    red.setColorAt(0, QColor(255, 110, 100));
    red.setColorAt(1, QColor(200, 10, 10));
    p.setBrush(red);
    p.drawEllipse(centre, 8.5, 8.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(centre - QPointF(3.5, 3.5), 2.2, 1.6);
    return picture;
}

QPixmap recordStopPicture() {
    QPixmap picture = blank(32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // A strip of film, the recording on it stopped: a dark square in a light frame.
    drawFilmStrip(p, QRectF(1, 6, 30, 20));
    p.setPen(QPen(QColor(235, 238, 242), 2));
    p.setBrush(QColor(25, 25, 30));
    p.drawRect(QRectF(9.5, 9.5, 13, 13));
    return picture;
}

} // namespace viewer
