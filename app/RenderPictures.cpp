// Renders each mechanism at its start camera with the program's own viewer and
// writes the main window's button pictures and the splash picture; with a
// third argument, a picture of each whole window for the README's gallery; with
// a fourth, the program's icon at each size the desktop uses:
//   render_pictures <folder with ModeliAnimation> <output folder> [gallery folder]
//                   [icon folder]
// The pictures are committed under resources/pictures, docs/gallery and
// packaging/icons; run this again when the models change.

#include "app/Startup.h"
#include "app/UnitGlavn.h"
#include "mechanisms/MechanismWindows.h"
#include "platform/render/SceneViewer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DummyCube.h"
#include "platform/skin/Errors.h"
#include "platform/timing/WindowTimer.h"
#include "viewer/core/StlReader.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

constexpr QColor kBackground(35, 35, 65);

// Where the columns and rows lie that cross at least `enough(fullest)` drawn
// (not background) pixels, `fullest` being the count of the fullest one.
QRect drawnArea(const QImage& frame, int (*enough)(int fullest)) {
    std::vector<int> columns(static_cast<std::size_t>(frame.width())),
        rows(static_cast<std::size_t>(frame.height()));
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.pixelColor(x, y) != kBackground) {
                ++columns[static_cast<std::size_t>(x)];
                ++rows[static_cast<std::size_t>(y)];
            }
    auto span = [enough](const std::vector<int>& counts) {
        const int threshold = enough(*std::max_element(counts.begin(), counts.end()));
        int first = -1, last = -1;
        for (int i = 0; i < static_cast<int>(counts.size()); ++i)
            if (counts[static_cast<std::size_t>(i)] >= threshold) {
                if (first < 0)
                    first = i;
                last = i;
            }
        return std::pair<int, int>(first, last);
    };
    const auto [left, right] = span(columns);
    const auto [top, bottom] = span(rows);
    if (left < 0 || top < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Everything drawn.
QRect drawnArea(const QImage& frame) {
    return drawnArea(frame, [](int) { return 1; });
}

// The body of what is drawn: the columns and rows that cross at least a tenth
// as many drawn pixels as the fullest one. A thin cable or rod running far off
// crosses only a few, so it does not make the mechanism small.
QRect bodyArea(const QImage& frame) {
    return drawnArea(frame, [](int fullest) { return std::max(2, fullest / 10); });
}

// `r` grown about its centre to the width-to-height ratio `aspect`.
QRectF withAspect(const QRectF& r, double aspect) {
    QSizeF size = r.size();
    if (size.width() < size.height() * aspect)
        size.setWidth(size.height() * aspect);
    else
        size.setHeight(size.width() / aspect);
    QRectF grown(QPointF(), size);
    grown.moveCenter(r.center());
    return grown;
}

double aspectOf(QSize s) {
    return static_cast<double>(s.width()) / s.height();
}

// The mechanism alone (no axes), at its start camera, framed so that the body
// of what is drawn fills the centre of `size` that has the shape of
// `face`, where the picture will be shown; the rest of `size` shows more of
// the same view.
QImage renderMechanism(viewer::TFormMehanizm& window, QSize size, QSize face) {
    window.Scene->setShowAxes(false);
    window.GLSceneViewer1->resize(size * 3);
    const glm::vec4 start = window.GLCamera1->position();
    QImage frame;
    QRect area;
    // Where the start camera cuts the mechanism off, step back until it fits.
    for (int attempt = 0; attempt < 8; ++attempt) {
        window.GLSceneViewer1->renderOnce();
        frame = window.GLSceneViewer1->grabFrame();
        area = drawnArea(frame);
        if (area.isEmpty() || frame.rect().adjusted(1, 1, -1, -1).contains(area))
            break;
        window.GLCamera1->adjustDistanceToTarget(1.25f);
    }
    window.GLCamera1->setPosition(glm::vec3(start));
    window.Scene->setShowAxes(true);
    area = bodyArea(frame);
    if (area.isEmpty())
        area = frame.rect();
    const int margin = std::max(area.width(), area.height()) / 16;
    const QRectF shown =
        withAspect(withAspect(area.adjusted(-margin, -margin, margin, margin), aspectOf(face)),
                   aspectOf(size));
    // On a background wide enough for `shown` to lie inside.
    const int pad = static_cast<int>(std::max(shown.width(), shown.height()));
    QImage padded(frame.size() + QSize(2 * pad, 2 * pad), QImage::Format_RGB888);
    padded.fill(kBackground);
    QPainter(&padded).drawImage(pad, pad, frame);
    QImage picture(size, QImage::Format_RGB888);
    QPainter p(&picture);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(QPointF(), QSizeF(size)), padded, shown.translated(pad, pad));
    return picture;
}

// The mechanism on a square of the viewer's background with rounded corners.
QImage renderIcon(viewer::TFormMehanizm& window, int size) {
    const QImage face = renderMechanism(window, QSize(size, size), QSize(size, size));
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(0, 0, size, size), size * 0.18, size * 0.18);
    p.setClipPath(corners);
    p.drawImage(0, 0, face);
    return icon;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: render_pictures <folder with ModeliAnimation> <output folder>"
                             " [gallery folder] [icon folder]\n");
        return 2;
    }
    render::installDefaultSurfaceFormat();
    QApplication application(argc, argv);
    viewer::registerStlFormat();
    skin::setErrorHandler([](const std::exception& e) { std::fprintf(stderr, "%s\n", e.what()); });
    const QString out = QDir(argv[2]).absolutePath();
    const QString gallery = argc >= 4 ? QDir(argv[3]).absolutePath() : QString();
    const QString icons = argc == 5 ? QDir(argv[4]).absolutePath() : QString();
    QDir().mkpath(out);
    std::filesystem::current_path(argv[1]);

    // The clutch turns steadily on Timer3 from creation on, as far as events
    // happen to be processed; held still, every picture comes out the same in
    // every run.
    for (const app::CreationStep& step : app::mechanismCreationSteps()) {
        viewer::TFormMehanizm* window = step.create();
        window->create();
        if (window->Timer3)
            window->Timer3->setEnabled(false);
    }

    using namespace mechanisms;
    struct Picture {
        int button;
        viewer::TFormMehanizm* window;
        QSize size;
    };
    const Picture pictures[] = {
        {1, FormMasterOpora, {175, 110}}, {2, FormMehPerekl, {175, 110}},
        {3, FormMehPrivZad, {175, 110}},  {4, FormTyagaPered, {175, 110}},
        {5, FormPrivSCbol, {175, 110}},   {6, FormMost103, {170, 88}},
        {7, FormSharnirGuka, {243, 165}}, {8, FormOpora, {208, 113}},
    };
    for (const Picture& p : pictures)
        renderMechanism(*p.window, p.size, app::TFormGlavn::pictureFace(p.button))
            .save(out + "/button" + QString::number(p.button) + ".png");

    // The splash: four of the mechanisms side by side on the viewer's background.
    QImage splash(482, 371, QImage::Format_RGB888);
    splash.fill(kBackground);
    QPainter painter(&splash);
    const QSize tile(229, 140);
    viewer::TFormMehanizm* tiles[] = {FormMasterOpora, FormSharnirGuka, FormPrivSCbol,
                                      FormTyagaPered};
    for (int i = 0; i < 4; ++i)
        painter.drawImage(8 + (i % 2) * (tile.width() + 8), 36 + (i / 2) * (tile.height() + 8),
                          renderMechanism(*tiles[i], tile, tile));
    painter.end();
    splash.save(out + "/splash.png");
    std::printf("pictures written to %s\n", qPrintable(out));

    if (!gallery.isEmpty()) {
        QDir().mkpath(gallery);
        for (const Picture& p : pictures) {
            viewer::TFormMehanizm& window = *p.window;
            window.show();
            for (int frame = 0; frame < 10; ++frame)
                QApplication::processEvents();
            window.grab().toImage().save(gallery + "/" + window.objectName() + ".png");
            window.hide();
        }
        std::printf("gallery written to %s\n", qPrintable(gallery));
    }
    if (!icons.isEmpty()) {
        QDir().mkpath(icons);
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            renderIcon(*FormSharnirGuka, size).save(icons + "/" + QString::number(size) + ".png");
        std::printf("icons written to %s\n", qPrintable(icons));
    }
    return 0;
}
