// Renders each mechanism at its start camera with the program's own viewer and
// writes the main window's button pictures and the splash picture, and with a
// third argument, a picture of each whole window for the README's gallery:
//   render_pictures <folder with ModeliAnimation> <output folder> [gallery folder]
// The pictures are committed under resources/pictures and docs/gallery; run this
// again when the models change.

#include "app/Startup.h"
#include "mechanisms/MechanismWindows.h"
#include "platform/render/SceneViewer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DummyCube.h"
#include "platform/skin/Errors.h"
#include "viewer/StlReader.h"

#include <QApplication>
#include <QDir>
#include <QPainter>

#include <cstdio>
#include <filesystem>

namespace {

constexpr QColor kBackground(35, 35, 65);

// The part of the frame where something other than the background is drawn.
QRect drawnArea(const QImage& frame) {
    QRect area;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.pixelColor(x, y) != kBackground)
                area |= QRect(x, y, 1, 1);
    return area;
}

// The mechanism alone (no axes), at its start camera, cropped to what is drawn
// with a margin, fitted into `size` on the viewer's background.
QImage renderMechanism(viewer::TFormMehanizm& window, QSize size) {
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
    if (area.isEmpty())
        area = frame.rect();
    const int margin = std::max(area.width(), area.height()) / 12;
    area = area.adjusted(-margin, -margin, margin, margin).intersected(frame.rect());
    const QImage part = frame.copy(area).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage picture(size, QImage::Format_RGB888);
    picture.fill(kBackground);
    QPainter p(&picture);
    p.drawImage((size.width() - part.width()) / 2, (size.height() - part.height()) / 2, part);
    return picture;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: render_pictures <folder with ModeliAnimation> <output folder>"
                             " [gallery folder]\n");
        return 2;
    }
    render::installDefaultSurfaceFormat();
    QApplication application(argc, argv);
    viewer::registerStlFormat();
    skin::setErrorHandler([](const std::exception& e) { std::fprintf(stderr, "%s\n", e.what()); });
    const QString out = QDir(argv[2]).absolutePath();
    const QString gallery = argc == 4 ? QDir(argv[3]).absolutePath() : QString();
    QDir().mkpath(out);
    std::filesystem::current_path(argv[1]);

    for (const app::CreationStep& step : app::mechanismCreationSteps())
        step.create()->create();

    using namespace mechanisms;
    struct Picture {
        const char* name;
        viewer::TFormMehanizm* window;
        QSize size;
    };
    const Picture pictures[] = {
        {"button1", FormMasterOpora, {175, 110}}, {"button2", FormMehPerekl, {175, 110}},
        {"button3", FormMehPrivZad, {175, 110}},  {"button4", FormTyagaPered, {175, 110}},
        {"button5", FormPrivSCbol, {175, 110}},   {"button6", FormMost103, {170, 88}},
        {"button7", FormSharnirGuka, {243, 165}}, {"button8", FormOpora, {208, 113}},
    };
    for (const Picture& p : pictures)
        renderMechanism(*p.window, p.size).save(out + "/" + p.name + ".png");

    // The splash: four of the mechanisms side by side on the viewer's background.
    QImage splash(482, 371, QImage::Format_RGB888);
    splash.fill(kBackground);
    QPainter painter(&splash);
    const QSize tile(229, 140);
    viewer::TFormMehanizm* tiles[] = {FormMasterOpora, FormSharnirGuka, FormPrivSCbol, FormTyagaPered};
    for (int i = 0; i < 4; ++i)
        painter.drawImage(8 + (i % 2) * (tile.width() + 8), 36 + (i / 2) * (tile.height() + 8),
                          renderMechanism(*tiles[i], tile));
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
    return 0;
}
