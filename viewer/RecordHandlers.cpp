// The recording handlers every recording window shares: its recorder, the
// start and stop that its record controls run, and the frame appended after
// each redraw.

#include "viewer/TFormMehanizm.h"

#include "platform/dialogs/SaveDialog.h"
#include "platform/render/SceneViewer.h"
#include "platform/skin/Errors.h"
#include "viewer/GLAVIRecorder.h"

#include <QTimer>

#include <stdexcept>

namespace viewer {

void TFormMehanizm::buildRecorder() {
    if (!m_layout.hasRecorder)
        return;
    AVIRecorder1 = new TAVIRecorder(this);
    AVIRecorder1->setObjectName("AVIRecorder1");
    AVIRecorder1->setGLSceneViewer(GLSceneViewer1);
    AVIRecorder1->setWidth(320);
    AVIRecorder1->setHeight(200);
    AVIRecorder1->setCompressor(acShowDialog);
}

void TFormMehanizm::startRecording(skin::SkinSaveDialog* dialog) {
    if (!AVIRecorder1)
        throw std::logic_error(std::string(m_layout.className) + " has no recorder");
    if (RecordingActive)
        return;
    if (dialog && dialog->execute())
        AVIRecorder1->setFilename(dialog->fileName);
    AVIRecorder1->setHeight(GLSceneViewer1->height());
    AVIRecorder1->setWidth(GLSceneViewer1->width());
    if (AVIRecorder1->OpenAviFile(0))
        RecordingActive = true;
}

void TFormMehanizm::stopRecording() {
    if (!AVIRecorder1)
        throw std::logic_error(std::string(m_layout.className) + " has no recorder");
    try {
        AVIRecorder1->CloseAviFile(false);
    } catch (...) {
        // A close that failed still ended the recording.
        RecordingActive = AVIRecorder1->recording();
        throw;
    }
    RecordingActive = false;
}

void TFormMehanizm::appendRecordedFrame() {
    if (!RecordingActive || !AVIRecorder1)
        return;
    try {
        AVIRecorder1->AppendFrame();
    } catch (const std::exception& e) {
        // The window keeps redrawing while the error box is open, and the
        // recording stays open: one box at a time. It opens once the frame is
        // presented, not from inside the drawing.
        if (m_frameErrorShowing)
            return;
        m_frameErrorShowing = true;
        QTimer::singleShot(0, this, [this, error = std::runtime_error(e.what())] {
            skin::reportError(error);
            m_frameErrorShowing = false;
        });
    }
}

} // namespace viewer
