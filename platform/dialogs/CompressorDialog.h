#pragma once

// The compressor choice: a modal dialog listing the compressors this FFmpeg
// has that AVI can carry, each with the players that read it, with a
// key-frame interval and a data rate where the chosen one takes them. It
// opens on the last choice made in this run.

#include "platform/avi/Compressors.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace avi {

class CompressorDialog : public QDialog {
    Q_OBJECT
public:
    explicit CompressorDialog(QWidget* parent = nullptr);

    CompressorOptions options() const;
    void setOptions(const CompressorOptions& options);

    QComboBox* compressorBox = nullptr;
    QCheckBox* keyFrameCheck = nullptr;
    QSpinBox* keyFrameEdit = nullptr;
    QCheckBox* dataRateCheck = nullptr;
    QSpinBox* dataRateEdit = nullptr;

private:
    void compressorChanged();
    void updateEnabled();

    std::vector<Compressor> m_compressors;
};

// Runs the dialog modally. OK gives the choice and remembers it for the next
// time; cancel gives nothing and changes nothing.
std::optional<CompressorOptions> chooseCompressor(QWidget* parent = nullptr);

// The last choice made with OK in this run; full frames before any.
CompressorOptions lastCompressorChoice();

} // namespace avi
