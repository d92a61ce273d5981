/*
 * Loads a picture from the program's resources and fits it to the requested size, or paints a
 * captioned gear on a gradient when the resource cannot be loaded.
 */
#include "app/Pictures.h"

#include <QLinearGradient>
#include <QPainter>

// The pictures live in this static library; make sure they are registered.
static void registerPictures() {
    // Q_INIT_RESOURCE must be used outside any namespace, hence the global function.
    Q_INIT_RESOURCE(pictures);
}

namespace app {

namespace {

QPixmap placeholder(QSize size, const QString& caption) {
    QPixmap picture(size);
    QPainter p(&picture);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0.0, QColor(58, 74, 110));
    fill.setColorAt(1.0, QColor(23, 28, 48));
    p.fillRect(picture.rect(), fill);
    p.setPen(QPen(QColor(140, 170, 220), 2));
    // Inset so that the 2-pixel pen stays inside the pixmap.
    p.drawRect(picture.rect().adjusted(1, 1, -2, -2));
    // A stylised gear, so the button reads as a mechanism at a glance.
    const QPointF centre(size.width() * 0.5, size.height() * 0.42);
    const double r = std::min(size.width(), size.height()) * 0.22;
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 170, 60));
    p.setPen(Qt::NoPen);
    // Twelve teeth at 30 degrees close the circle. Each reaches from 0.85r to 1.25r, so the disc
    // drawn afterwards covers its root.
    for (int tooth = 0; tooth < 12; ++tooth) {
        p.save();
        p.translate(centre);
        p.rotate(tooth * 30.0);
        p.drawRect(QRectF(-r * 0.12, -r * 1.25, r * 0.24, r * 0.4));
        p.restore();
    }
    p.drawEllipse(centre, r, r);
    p.setBrush(QColor(23, 28, 48));
    p.drawEllipse(centre, r * 0.35, r * 0.35);
    p.setPen(QColor(235, 240, 250));
    QFont font("Liberation Sans");
    // A height of 110 gives 12 pixels; 88 would give 9 and is raised to 10.
    font.setPixelSize(std::max(10, size.height() / 9));
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(4, size.height() * 3 / 4 - 4, size.width() - 8, size.height() / 4),
               Qt::AlignCenter | Qt::TextWordWrap, caption);
    return picture;
}

} // namespace

QPixmap storedPicture(const QString& name, QSize size, const QString& caption) {
    // The static initialiser registers the resources once, before the first lookup.
    static const bool registered = (registerPictures(), true);
    (void)registered;
    QPixmap stored(":/pictures/" + name + ".png");
    if (stored.isNull())
        return placeholder(size, caption);
    if (stored.size() == size)
        return stored;
    // Stretches to exactly the requested size, even if the proportions differ.
    return stored.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace app
