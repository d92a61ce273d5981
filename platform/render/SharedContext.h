#pragma once

class QOpenGLContext;

namespace render {

// Every viewer's context shares its objects (meshes, shaders) with one context
// of ours, which Qt takes as its global share context. It is made on first
// need, not with the application: making the first context of a process loads
// the OpenGL driver, which takes long with a software renderer, and no window
// needs it before the first mechanism window shows. The program makes it just
// after its main window has shown (prepareSharedContextAfterShow).

// The shared context, installed as Qt's global share context; made now on the
// first call. Null when OpenGL is not to be had. Call on the GUI thread, before
// a viewer's own context is made (the viewers do).
QOpenGLContext* sharedContext();

} // namespace render
