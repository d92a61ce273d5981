#pragma once

#include "app/CommandLine.h"
#include "platform/avi/Compressors.h"

#include <QString>

namespace viewer {
class TAVIRecorder;
}

namespace app {

// Records as the command line asks, with no dialog: creates the window as
// start-up would, shows it at its layout size, presses the motion's start
// button, records the frames and closes the file. Needs the QApplication.
// Returns the exit code: 0 when the file is complete, 1 otherwise, with the
// message on stderr and no file left behind.
int runRecording(const RecordRequest& request);

// Makes the recorder ask nothing: the file is `file`, an existing one is
// replaced, and the compressor is `options`.
void answerWithoutDialogs(viewer::TAVIRecorder& recorder, const QString& file,
                          const avi::CompressorOptions& options);

} // namespace app
