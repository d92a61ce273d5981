#include "platform/render/SharedContext.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// Qt's own hook for the context every context it makes shares with (what the
// attribute Qt::AA_ShareOpenGLContexts fills, but only by making it at once,
// inside the QApplication's constructor).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace render {

namespace {

QOpenGLContext* g_context = nullptr;
bool g_made = false;

// Freed while the window system is still there, after every window.
void release() {
    // A context still current when the thread's context records are freed is
    // let go of through a record made again then, and that record is lost.
    if (QOpenGLContext* current = QOpenGLContext::currentContext())
        current->doneCurrent();
    qt_gl_set_global_share_context(nullptr);
    delete g_context;
    g_context = nullptr;
    g_made = false;
}

} // namespace

QOpenGLContext* sharedContext() {
    if (!g_made && QCoreApplication::instance()) {
        g_made = true;
        qAddPostRoutine(release);
        auto* context = new QOpenGLContext;
        context->setFormat(QSurfaceFormat::defaultFormat());
        if (context->create()) {
            g_context = context;
            qt_gl_set_global_share_context(g_context);
        } else {
            delete context;
        }
    }
    return g_context;
}

} // namespace render
