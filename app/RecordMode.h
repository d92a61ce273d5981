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
// Returns the exit code: 0 when the file is complete. A termination signal
// (128 + its number) or a failed write (1) ends the recording early, keeping
// the frames so far as a whole file; any other failure (1) leaves no file.
// Every problem is said on stderr.
int runRecording(const RecordRequest& request);

// Makes the recorder ask nothing: the file is `file`, an existing one is
// replaced when `overwrite` says so, and the compressor is `options`.
void answerWithoutDialogs(viewer::TAVIRecorder& recorder, const QString& file,
                          const avi::CompressorOptions& options, bool overwrite = true);

} // namespace app
