#include "viewer/ButtonPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace viewer {

namespace {

QPixmap blank(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    return picture;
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
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 50, 60));
    p.drawRect(QRectF(2, 4, 25, 21));
    p.setBrush(QColor(230, 230, 230));
    for (int i = 0; i < 6; ++i) {
        p.drawRect(QRectF(4 + 4 * i, 5.5, 2, 2));
        p.drawRect(QRectF(4 + 4 * i, 21.5, 2, 2));
    }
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

} // namespace viewer
