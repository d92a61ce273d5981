/*
 * Records a viewer's picture as video, one frame for each successful AppendFrame() between
 * OpenAviFile() and CloseAviFile(). A frame reaches the FramePipeline either through m_bitmap,
 * where OnPostProcessEvent may change it, or by a read-back straight into a pipeline buffer queued
 * in m_reading. Read-backs are handed over one frame late, so the other retrieval modes and a
 * close that keeps the file first call finishPendingCopy() to keep the frames in order. Open and
 * close share one cleanup, which ends the pipeline before it lets go of the TakeFile that the
 * pipeline writes to.
 */
#include "viewer/GLAVIRecorder.h"

#include "platform/avi/AviFormat.h"
#include "platform/avi/AviWriter.h"
#include "platform/avi/FramePipeline.h"
#include "platform/dialogs/CompressorDialog.h"
#include "platform/dialogs/SaveDialog.h"
#include "platform/render/SceneViewer.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace viewer {

namespace {

constexpr const char* kCreateFile = "Cannot create AVI file. Disk full or file in use?";
constexpr const char* kAddFrame = "Add Frame Error";
constexpr const char* kCloseFile = "Cannot close AVI file.";

std::string localName(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

// SetFormat leaves the switch for the last return, which also serves a value outside the
// enumerators, so the function returns a message on every path.
const char* openMessage(avi::OpenFailure failure) {
    switch (failure) {
    case avi::OpenFailure::CreateFile:
        return kCreateFile;
    case avi::OpenFailure::CreateStream:
        return "Cannot create AVI stream.";
    case avi::OpenFailure::NoCompressor:
        return "Cannot make compressed stream. No such compressor found";
    case avi::OpenFailure::MakeCompressor:
        return "Cannot make compressed stream. ";
    case avi::OpenFailure::SetFormat:
        break;
    }
    return "AVIStreamSetFormat Error";
}

// The file-save dialog the recorder shows itself when it has no file name.
QString askFileName() {
    skin::SkinSaveDialog dialog;
    dialog.setObjectName("AviFileSaveDialog");
    dialog.title = QString::fromUtf8("Сохранить как");
    dialog.filter = "AVI Files (*.avi)|*.avi";
    dialog.defaultExt = "avi";
    dialog.fileName = QString();
    dialog.refuseReadOnly = true;
    return dialog.execute() ? dialog.fileName : QString();
}

bool askYesNo(const QString& question) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8("Подтверждение"), question,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setObjectName("confirmation");
    // Anything but Yes, closing the box included, counts as a refusal.
    return box.exec() == QMessageBox::Yes;
}

} // namespace

TAVIRecorder::TAVIRecorder(QObject* owner) : QObject(owner) {
    ask.fileName = askFileName;
    ask.confirm = askYesNo;
    // Runs inside OpenAviFile()'s try block, so the throw below cleans up the half-started
    // recording and reaches the caller with its text unchanged.
    ask.compressor = [](avi::Container container) -> std::optional<avi::CompressorOptions> {
        if (container == avi::Container::Avi)
            return avi::chooseCompressor(nullptr);
        const std::string encoder = avi::defaultEncoder(container);
        if (encoder.empty())
            throw std::runtime_error(openMessage(avi::OpenFailure::NoCompressor));
        return avi::defaultOptions(*avi::findCompressor(encoder), container);
    };
}

TAVIRecorder::~TAVIRecorder() {
    // CloseAviFile() throws when idle, so an idle recorder must not get that far.
    if (!m_recording)
        return;
    try {
        CloseAviFile(true);
    } catch (...) {
        // Deleting an unfinished file has nothing to report.
    }
}

void TAVIRecorder::setGLSceneViewer(render::SceneViewer* viewer) {
    m_sceneViewer = viewer;
    // A null viewer is stored as well: it leaves the recorder without a source even if the other
    // viewer is still set, and frames then repeat the bitmap.
    m_source = viewer;
}

void TAVIRecorder::setGLNonVisualViewer(render::SceneViewer* viewer) {
    m_nonVisualViewer = viewer;
    m_source = viewer;
}

render::SceneViewer* TAVIRecorder::source() const {
    return m_source;
}

// The restriction's enumerator value is the index into kBlock, so the order of TAVISizeRestriction
// and of this table must match. With srForceBlock8x8 the block is 8 and a width of 325 becomes
// 320.
int TAVIRecorder::restricted(int value) const {
    static constexpr int kBlock[] = {1, 2, 4, 8};
    return avi::roundDown(value, kBlock[m_sizeRestriction]);
}

// The new value is compared with the stored, already rounded one. With 320 stored and blocks of 8,
// a request for 325 passes the test and is rounded to 320 again.
void TAVIRecorder::setWidth(int width) {
    if (m_recording || width <= 0 || width == m_width)
        return;
    m_width = restricted(width);
}

void TAVIRecorder::setHeight(int height) {
    if (m_recording || height <= 0 || height == m_height)
        return;
    m_height = restricted(height);
}

void TAVIRecorder::setSizeRestriction(TAVISizeRestriction restriction) {
    if (restriction == m_sizeRestriction)
        return;
    // Must be set before the two calls below, which read it. Only rounded sizes are stored, so a
    // looser restriction does not bring back the size first asked for: 325 stored as 320 stays
    // 320.
    m_sizeRestriction = restriction;
    m_height = restricted(m_height);
    m_width = restricted(m_width);
}

avi::CompressorOptions TAVIRecorder::optionsFor(TAVICompressor compressor) {
    avi::CompressorOptions options;
    switch (compressor) {
    case acDefault:
        options.encoder = "msvideo1";
        options.fourcc = avi::fourcc('M', 'S', 'V', 'C');
        options.quality = 7500;
        break;
    case acDivX:
        options.encoder = "mpeg4";
        options.fourcc = avi::fourcc('D', 'I', 'V', 'X');
        break;
    case acShowDialog:
        break; // as prepared: nothing chosen, full frames
    }
    return options;
}

avi::CompressorOptions TAVIRecorder::chosenOptions(avi::Container container) {
    avi::CompressorOptions options = optionsFor(m_compressor);
    // A cancelled dialog leaves the options as prepared.
    if (m_compressor == acShowDialog && ask.compressor)
        if (std::optional<avi::CompressorOptions> chosen = ask.compressor(container))
            options = *chosen;
    // Set last, because the options picked above may have replaced the whole structure; the
    // container always follows the file's name.
    options.container = container;
    return options;
}

// Three results: false when there is nothing to replace, true when the user agreed, and nullopt
// when the user refused. Without a confirm function an existing file counts as refused.
std::optional<bool> TAVIRecorder::mayReplace(const QString& name) {
    const std::string path = localName(name);
    switch (avi::targetState(path)) {
    case avi::TargetState::Absent:
        return false;
    case avi::TargetState::Regular:
        if (!ask.confirm || !ask.confirm(QStringLiteral("Overwrite file %1?").arg(name)))
            return std::nullopt;
        return true;
    case avi::TargetState::Other:
        break;
    }
    throw std::runtime_error(avi::withCause(
        kCreateFile, avi::fileReason(path, "is " + avi::kindOf(path) + ", not a file to replace")));
}

bool TAVIRecorder::OpenAviFile(int resolution) {
    QString name = m_filename;
    if (name.isEmpty() && ask.fileName)
        name = ask.fileName();
    if (name.isEmpty())
        return false;
    const std::optional<bool> replace = mayReplace(name);
    if (!replace)
        return false;

    // Every way of declining has returned by now, so a declined open leaves the previous
    // recording's name and counts untouched.
    m_bitmap = QImage(m_width, m_height, QImage::Format_RGB32);
    m_bitmap.fill(Qt::black);
    m_frameCounter = 0;
    m_framesKept = 0;
    m_writeFailure.reset();
    m_nameInUse = name;
    // Set before anything can fail: the handlers below clean up through CloseAviFile(), which
    // throws when the recorder is not recording.
    m_recording = true;
    try {
        // The file's extension chooses its format; anything else is AVI.
        const avi::CompressorOptions options =
            chosenOptions(avi::containerOf(name.toStdString()).value_or(avi::Container::Avi));
        m_take = std::make_unique<avi::TakeFile>(localName(name), *replace);
        auto writer =
            std::make_unique<avi::AviWriter>(m_take->path(), m_width, m_height, m_fps, options);
        m_pipeline = std::make_unique<avi::FramePipeline>(std::move(writer));
    } catch (const avi::TakeError& e) {
        // No pipeline exists yet in these handlers, so the close skips keepFile() and only resets
        // the members. The exception's text stays valid because the handler still holds it.
        CloseAviFile(true);
        throw std::runtime_error(avi::withCause(kCreateFile, e.what()));
    } catch (const avi::OpenError& e) {
        CloseAviFile(true);
        throw std::runtime_error(
            avi::withCause(openMessage(e.failure()), avi::fileReason(localName(name), e.what())));
    } catch (...) {
        CloseAviFile(true);
        throw;
    }
    m_resolution = resolution;
    return true;
}

void TAVIRecorder::AppendFrame() {
    if (!m_recording)
        throw std::runtime_error("Cannot add frame to AVI. AVI file not created.");
    if (m_writeFailure)
        return; // the file takes no more frames; the close keeps those before
    // Frames are written behind the drawing: a write that failed since the
    // last frame is told now, once.
    if (std::optional<std::string> failure = m_pipeline->takeFailure()) {
        // Remembering the failure makes later calls return early without counting a frame, and
        // lets keepFile() mention it again at the close.
        m_writeFailure = failure;
        throw std::runtime_error(
            avi::withCause(kAddFrame, avi::fileReason(localName(m_nameInUse), *failure)) +
            ". No more frames are recorded.");
    }
    try {
        takeFrame();
    } catch (const std::exception& e) {
        throw std::runtime_error(avi::withCause(kAddFrame, e.what()));
    }
    // Reached only when takeFrame() did not throw. In irmBitBlt mode the count runs ahead of the
    // frames handed over, as the newest copy is still pending.
    ++m_frameCounter;
}

void TAVIRecorder::takeFrame() {
    render::SceneViewer* viewer = source();
    if (!viewer) {
        // Queues the frame still pending and brings m_bitmap up to date, so the bitmap written
        // next follows it in the right order.
        finishPendingCopy();
        writeBitmap(); // no source: the frame bitmap as it stands
        return;
    }
    switch (m_retrieval) {
    case irmBitBlt: {
        const QSize frame = viewer->lastFrameSize();
        // A post-process handler needs the picture in m_bitmap, and a smaller viewer frame needs
        // its margins filled there, so both rule out the direct path.
        const bool direct = !OnPostProcessEvent && frame.width() >= m_bitmap.width() &&
                            frame.height() >= m_bitmap.height();
        // A pending copy must be finished with the viewer and the kind of sink it was started for,
        // before a copy of another kind begins.
        if (viewer != m_copying || direct != m_copyingDirect)
            finishPendingCopy();
        // The copy of this frame is handed over at the next frame (or at the
        // close); the one handed over now goes to the file.
        const bool started =
            direct ? readInto(*viewer)
                   : viewer->readBack(m_bitmap.width(), m_bitmap.height(), readBackSink(false));
        if (started) {
            m_copying = viewer;
            m_copyingDirect = direct;
        } else {
            // The last direct frame may be newer than m_bitmap; without this an older picture
            // would be repeated.
            syncBitmap();
            writeBitmap(); // nothing drawn yet
        }
        return;
    }
    case irmSnapShot: {
        finishPendingCopy();
        const QImage shot = viewer->grabFrame();
        if (!shot.isNull()) {
            // The shot is drawn unscaled at the top left: a larger one is cut off, and beside a
            // smaller one the earlier picture remains. The painter's scope ends before the bitmap
            // is written.
            QPainter painter(&m_bitmap);
            painter.drawImage(0, 0, shot);
        }
        writeBitmap();
        return;
    }
    case irmRenderToBitmap: {
        finishPendingCopy();
        const QImage rendered = viewer->renderToImage(m_bitmap.width(), m_bitmap.height());
        if (!rendered.isNull())
            m_bitmap = rendered;
        writeBitmap();
        return;
    }
    }
}

bool TAVIRecorder::readInto(render::SceneViewer& viewer) {
    avi::FramePipeline::Buffer buffer = m_pipeline->takeBuffer();
    // Taken before the move, since `buffer` must not be used after it. handOver() later finds the
    // buffer by this address.
    std::uint8_t* into = buffer.data();
    // Queued before the read-back starts, because that call may deliver the previous copy, and
    // handOver() searches and trims this queue. With A pending and B new, the queue is A, B;
    // delivering A leaves B.
    m_reading.push_back(std::move(buffer));
    if (viewer.readBack(m_bitmap.width(), m_bitmap.height(), readBackSink(true), into))
        return true;
    // No copy was started into the newest buffer, so it goes back unused; older ones stay queued.
    m_pipeline->giveBack(std::move(m_reading.back()));
    m_reading.pop_back();
    return false;
}

void TAVIRecorder::handOver(const std::uint8_t* pixels) {
    // Example: with A, B and C queued and `pixels` pointing into B, A is given back, B is pushed
    // and C stays. An address not in the queue is ignored.
    const auto it = std::find_if(m_reading.begin(), m_reading.end(),
                                 [pixels](const auto& buffer) { return buffer.data() == pixels; });
    if (it == m_reading.end())
        return;
    for (auto lost = m_reading.begin(); lost != it; ++lost)
        m_pipeline->giveBack(std::move(*lost));
    avi::FramePipeline::Buffer frame = std::move(*it);
    m_reading.erase(m_reading.begin(), it + 1);
    // Only a borrowed pointer: the buffer itself passes to the pipeline in the next line.
    m_lastFrame = pixels;
    m_pipeline->push(std::move(frame));
}

render::PixelReadback::Sink TAVIRecorder::readBackSink(bool direct) {
    if (direct)
        return [this](const std::uint8_t* pixels, int, int) { handOver(pixels); };
    // Both sinks capture `this`, so a read-back must be finished or dropped before the recorder
    // goes away.
    return [this](const std::uint8_t* bgra, int w, int h) {
        copyReadBack(bgra, w, h);
        writeBitmap();
    };
}

void TAVIRecorder::copyReadBack(const std::uint8_t* bgra, int width, int height) {
    // The copy's rows come bottom-up; the bitmap keeps its top row first.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // The copy must not be larger than the bitmap, as whole rows are written without a check. With
    // a height of 3, bitmap row 0 comes from source row 2.
    for (int row = 0; row < height; ++row)
        std::memcpy(m_bitmap.scanLine(row),
                    bgra + static_cast<std::size_t>(height - 1 - row) * rowBytes, rowBytes);
    // A viewer made smaller than the recording: what it no longer covers is
    // its background, not what an earlier frame left there.
    if (width < m_bitmap.width() || height < m_bitmap.height()) {
        const render::SceneViewer* viewer = m_copying ? m_copying.data() : source();
        const QColor background = viewer ? viewer->backgroundColor() : QColor(Qt::black);
        QPainter painter(&m_bitmap);
        // Two strips cover the rest. For a 300x180 copy in a 320x200 recording, this one is 20x180
        // at the right and the next is 320x20 along the bottom.
        painter.fillRect(width, 0, m_bitmap.width() - width, height, background);
        painter.fillRect(0, height, m_bitmap.width(), m_bitmap.height() - height, background);
    }
}

void TAVIRecorder::syncBitmap() {
    // The exchange clears the pointer, so each direct frame is copied back at most once. Direct
    // frames have the full recording size, hence the bitmap's own dimensions.
    if (m_lastFrame)
        copyReadBack(std::exchange(m_lastFrame, nullptr), m_bitmap.width(), m_bitmap.height());
}

void TAVIRecorder::writeBitmap() {
    // Noted before the handler runs, because the handler may put an image of another size or
    // format in place of the bitmap.
    const QSize size(m_bitmap.width(), m_bitmap.height());
    if (OnPostProcessEvent) {
        OnPostProcessEvent(*this, m_bitmap);
        // Brings the handler's image back to the size the buffers are filled for: a larger image
        // is cropped, and a smaller one is padded with black at the right and bottom.
        if (m_bitmap.size() != size || m_bitmap.format() != QImage::Format_RGB32)
            m_bitmap = m_bitmap.convertToFormat(QImage::Format_RGB32).copy(QRect(QPoint(), size));
    }
    // The writer takes the rows bottom-up.
    avi::FramePipeline::Buffer buffer = m_pipeline->takeBuffer();
    const std::size_t rowBytes = static_cast<std::size_t>(size.width()) * 4;
    for (int row = 0; row < size.height(); ++row)
        std::memcpy(buffer.data() + (size.height() - 1 - row) * rowBytes,
                    m_bitmap.constScanLine(row), rowBytes);
    m_pipeline->push(std::move(buffer));
}

void TAVIRecorder::finishPendingCopy() {
    if (render::SceneViewer* viewer = m_copying) {
        m_copying = nullptr;
        viewer->finishReadBack(readBackSink(m_copyingDirect));
        viewer->dropReadBack(); // a copy it could not hand over must not go on into our buffers
    }
    // Buffers whose copies never came.
    for (avi::FramePipeline::Buffer& buffer : m_reading)
        m_pipeline->giveBack(std::move(buffer));
    m_reading.clear();
    syncBitmap();
}

void TAVIRecorder::keepFile() {
    const std::string name = localName(m_nameInUse);
    std::optional<std::string> failure;
    try {
        // The last read-back is still pending here and has to be queued before finish(). A failure
        // is only remembered, so the frames already written can still be kept.
        finishPendingCopy();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    try {
        m_pipeline->finish();
    } catch (const std::exception& e) {
        m_take->discard();
        throw std::runtime_error(avi::withCause(kCloseFile, avi::fileReason(name, e.what())) +
                                 ". The file could not be finished and was removed.");
    }
    // Asked after finish(), so a write that failed since the last AppendFrame() is also found.
    if (!m_writeFailure)
        m_writeFailure = m_pipeline->takeFailure();
    try {
        m_take->keep();
    } catch (const avi::TakeError& e) {
        throw std::runtime_error(avi::withCause(kCloseFile, e.what()));
    }
    // Set only after keep() succeeded; on the earlier throws it stays at the 0 set by the open.
    m_framesKept = m_pipeline->framesWritten();
    // A failure of the last read-back takes precedence over a write failure in the message.
    if (!failure && m_writeFailure)
        failure = avi::withCause(kAddFrame, avi::fileReason(name, *m_writeFailure));
    if (failure)
        throw std::runtime_error(*failure + ". The frames written before it are kept in " + name +
                                 " (frames: " + std::to_string(m_framesKept) + ").");
}

void TAVIRecorder::CloseAviFile(bool deleteFile) {
    if (!m_recording)
        throw std::runtime_error("Cannot close AVI file. AVI file not created.");
    // Held back until the members are reset, so the recorder is idle even when the close reports
    // an error.
    std::optional<std::string> failure;
    if (m_pipeline && !deleteFile) {
        try {
            keepFile();
        } catch (const std::exception& e) {
            failure = e.what();
        }
    } else if (m_pipeline && m_copying) {
        // The pending copy is abandoned before the buffers it may be writing into are released
        // below.
        m_copying->dropReadBack();
    }
    m_reading.clear();
    m_pipeline.reset(); // a file not finished is closed as it stands
    m_take.reset();     // and removed, when not kept
    m_copying = nullptr;
    m_lastFrame = nullptr;
    m_bitmap = QImage();
    m_recording = false;
    if (failure)
        throw std::runtime_error(*failure);
}

} // namespace viewer
