#pragma once

// The AVI recorder of a recording window (`AVIRecorder1`): opens an AVI file
// with one video stream, takes the viewer's image into its frame bitmap on
// request and writes it as the next frame, and closes the file. Frames are
// compressed and written on a thread of their own, in order; a hand-over waits
// when too many frames are still to be written, so none is ever dropped.

#include "platform/avi/Compressors.h"
#include "platform/avi/FramePipeline.h"
#include "platform/avi/TakeFile.h"
#include "platform/render/SceneViewer.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace viewer {

enum TAVICompressor { acDefault, acShowDialog, acDivX };
enum TAVISizeRestriction { srNoRestriction, srForceBlock2x2, srForceBlock4x4, srForceBlock8x8 };
enum TAVIImageRetrievalMode { irmSnapShot, irmRenderToBitmap, irmBitBlt };

// The file types the windows' save dialogs offer: AVI first, then MP4, which
// records H.264 without asking for a compressor.
inline constexpr char kRecordingFilter[] = "AVI (AVI)|*.avi|MP4 (*.mp4)|*.mp4";

class TAVIRecorder : public QObject {
    Q_OBJECT
public:
    explicit TAVIRecorder(QObject* owner = nullptr);
    // Destroying the recorder while it records deletes the unfinished file.
    ~TAVIRecorder() override;

    // --- properties ---
    std::uint8_t fps() const { return m_fps; }
    void setFps(std::uint8_t fps) { m_fps = fps; }
    // The capture source is whichever of the two viewers was set last.
    render::SceneViewer* glSceneViewer() const { return m_sceneViewer; }
    void setGLSceneViewer(render::SceneViewer* viewer);
    render::SceneViewer* glNonVisualViewer() const { return m_nonVisualViewer; }
    void setGLNonVisualViewer(render::SceneViewer* viewer);
    // Ignored while recording, and for a value not positive or unchanged;
    // otherwise rounded down by the size restriction.
    int width() const { return m_width; }
    void setWidth(int width);
    int height() const { return m_height; }
    void setHeight(int height);
    const QString& filename() const { return m_filename; }
    void setFilename(const QString& filename) { m_filename = filename; }
    TAVICompressor compressor() const { return m_compressor; }
    void setCompressor(TAVICompressor compressor) { m_compressor = compressor; }
    TAVISizeRestriction sizeRestriction() const { return m_sizeRestriction; }
    // A new restriction rounds the stored height, then the width, again.
    void setSizeRestriction(TAVISizeRestriction restriction);
    TAVIImageRetrievalMode imageRetrievalMode() const { return m_retrieval; }
    void setImageRetrievalMode(TAVIImageRetrievalMode mode) { m_retrieval = mode; }
    // Called with the recorder and the frame bitmap before each frame is written.
    std::function<void(TAVIRecorder&, QImage&)> OnPostProcessEvent;

    // --- operations ---
    // Starts a recording: true when it started, false when the user declined
    // (no file chosen, or an existing file not to be overwritten). Frames go
    // to "<file>.unfinished", which becomes the file at the close; an existing
    // file is replaced only then, and only a regular one. Throws
    // std::runtime_error with the recorder's messages, the file and the
    // system's reason; after an error the recorder is idle and the partly
    // made file deleted.
    bool OpenAviFile(int resolution = 0);
    // Takes one frame from the capture source and hands it to be written.
    // A write that failed is reported once, by the next call; from then on
    // the recording takes no more frames, and its close keeps those before.
    void AppendFrame();
    // Ends the recording, deleting the file when asked. Idle afterwards in
    // every case; throws when idle, and when the file could not be completed
    // or kept. After a failed write it throws too, saying whether the frames
    // before it were kept.
    void CloseAviFile(bool deleteFile = true);

    bool recording() const { return m_recording; }
    // The name of the file being written (differs from filename() when the
    // recorder had to ask for it).
    const QString& fileNameInUse() const { return m_nameInUse; }
    // Frames appended since the last open: the number the next one gets.
    std::int64_t frameCounter() const { return m_frameCounter; }
    // Frames the last closed file holds; 0 when none was kept.
    std::int64_t framesKept() const { return m_framesKept; }
    // Whether a write has failed in this recording.
    bool writeFailed() const { return m_writeFailure.has_value(); }

    // What the recorder asks the user. The defaults are the program's dialogs;
    // the command line replaces them.
    struct Questions {
        // The file-save dialog for an empty filename(); empty: cancelled.
        std::function<QString()> fileName;
        // A Yes/No confirmation; true for Yes.
        std::function<bool(const QString& question)> confirm;
        // The compressor choice of acShowDialog for a file of the given
        // container; nothing when cancelled. The program's own asks only for
        // AVI files: MP4 and WebM get their container's default compressor.
        std::function<std::optional<avi::CompressorOptions>(avi::Container)> compressor;
    };
    Questions ask;

    // The options each compressor setting stands for (acShowDialog: the dialog's).
    static avi::CompressorOptions optionsFor(TAVICompressor compressor);

private:
    render::SceneViewer* source() const;
    int restricted(int value) const;
    // Whether an existing file may be replaced; throws for what is not a file.
    std::optional<bool> mayReplace(const QString& name);
    // Ends the file and gives it its name; throws what the user is to be told.
    void keepFile();
    avi::CompressorOptions chosenOptions(avi::Container container);
    void takeFrame();
    // Reads the frame straight into a buffer of the writer's; false when the
    // viewer has no frame.
    bool readInto(render::SceneViewer& viewer);
    // Hands the buffer holding `pixels` to the writer, and gives back those
    // read into before it whose copies never came.
    void handOver(const std::uint8_t* pixels);
    // What takes a read-back: handOver() for a copy straight into a writer's
    // buffer, else the frame bitmap, then the writer.
    render::PixelReadback::Sink readBackSink(bool direct);
    void copyReadBack(const std::uint8_t* bgra, int width, int height);
    void writeBitmap();
    void finishPendingCopy();
    // Brings the frame bitmap up to the last frame read straight for the writer.
    void syncBitmap();

    std::uint8_t m_fps = 25;
    QPointer<render::SceneViewer> m_sceneViewer;
    QPointer<render::SceneViewer> m_nonVisualViewer;
    QPointer<render::SceneViewer> m_source;
    int m_width = 320;
    int m_height = 200;
    QString m_filename;
    TAVICompressor m_compressor = acDefault;
    TAVISizeRestriction m_sizeRestriction = srForceBlock8x8;
    TAVIImageRetrievalMode m_retrieval = irmBitBlt;

    bool m_recording = false;
    QString m_nameInUse;
    QImage m_bitmap; // 32-bit, Width x Height, top row first
    std::unique_ptr<avi::TakeFile> m_take;
    std::unique_ptr<avi::FramePipeline> m_pipeline;
    std::optional<std::string> m_writeFailure;
    std::int64_t m_framesKept = 0;
    QPointer<render::SceneViewer> m_copying; // holds a read-back not yet handed over
    // With nothing to do to the frames (no post-process handler) and a viewer
    // frame as large as the recording, frames are read straight into the
    // writer's buffers: these, in the order their copies were started.
    std::deque<avi::FramePipeline::Buffer> m_reading;
    bool m_copyingDirect = false; // m_copying's copy goes into m_reading
    // The last frame read straight into a writer's buffer (rows bottom-up)
    // while it is newer than m_bitmap; null once m_bitmap has caught up.
    const std::uint8_t* m_lastFrame = nullptr;
    std::int64_t m_frameCounter = 0;
    int m_resolution = 0;
};

} // namespace viewer
