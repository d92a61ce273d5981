#include "app/SnapshotMode.h"

#include "app/SingleWindow.h"
#include "platform/render/SceneViewer.h"
#include "platform/scene/Camera.h"
#include "platform/skin/Errors.h"
#include "platform/timing/MotionClock.h"
#include "viewer/RecordMotion.h"
#include "viewer/TFormMehanizm.h"

#include <QApplication>
#include <QFile>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace app {

namespace {

// The view at `width` x `height` framed as the viewer frames it: the
// camera's angle of view grows with the viewer's pixels, so the focal length
// is scaled with the picture; where the picture's shape differs from the
// viewer's, it shows more at the sides or above and below, never stretched.
QImage renderFramed(render::SceneViewer& viewer, int width, int height) {
    scene::Camera* camera = viewer.camera();
    if (!camera)
        throw std::runtime_error("the window has no camera");
    const double scale = std::min(static_cast<double>(width) / std::max(viewer.width(), 1),
                                  static_cast<double>(height) / std::max(viewer.height(), 1));
    const float focalLength = camera->focalLength();
    camera->setFocalLength(static_cast<float>(focalLength * scale));
    QImage image = viewer.renderToImage(width, height);
    camera->setFocalLength(focalLength);
    return image;
}

void writePng(const QImage& image, const QString& file) {
    // The picture appears under its name only once it is whole.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + file.toStdString() + ": " +
                                 out.errorString().toStdString());
    QImageWriter writer(&out, "png");
    if (!writer.write(image))
        throw std::runtime_error("cannot write " + file.toStdString() + ": " +
                                 writer.errorString().toStdString());
    if (!out.commit())
        throw std::runtime_error("cannot write " + file.toStdString() + ": " +
                                 out.errorString().toStdString());
}

} // namespace

int runSnapshot(const SnapshotRequest& request) {
    std::string failure;
    skin::setErrorHandler([&failure](const std::exception& e) {
        if (failure.empty())
            failure = e.what();
    });
    try {
        // The motion runs on this clock, as fast as the handlers allow.
        skin::MotionClock motionClock;
        SingleWindow single(request.window);
        viewer::TFormMehanizm& window = single.window();
        // Shown as far as the window knows (a clock that runs while the window
        // is shown starts), never put on the screen.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
        if (!request.motion.empty())
            single.motion(request.motion).start(window);
        motionClock.advance(static_cast<qint64>(request.seconds) * 1000);
        render::SceneViewer& viewer = *window.GLSceneViewer1;
        const int width = request.width > 0 ? request.width : viewer.width();
        const int height = request.height > 0 ? request.height : viewer.height();
        viewer.renderOnce();
        if (failure.empty()) {
            const QImage image = renderFramed(viewer, width, height);
            if (image.isNull() || image.width() != width || image.height() != height)
                throw std::runtime_error("the view could not be drawn off screen at " +
                                         std::to_string(width) + "x" + std::to_string(height));
            writePng(image, QString::fromLocal8Bit(request.file));
        }
    } catch (const std::exception& e) {
        if (failure.empty())
            failure = e.what();
    }
    skin::setErrorHandler({});
    if (!failure.empty()) {
        std::fprintf(stderr, "transmission: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}

} // namespace app
