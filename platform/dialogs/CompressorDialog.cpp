/*
 * Lets the user pick a video compressor and turns the widgets into a CompressorOptions and back.
 * The combo box rows follow m_compressors in order, so the current row is also the index from
 * which the handlers read what a compressor takes. A row picked by the user resets both check
 * boxes, while setOptions() moves the row silently and fills them from the given options.
 * chooseCompressor() stores an accepted choice in one function-local static, from which the next
 * dialog's constructor starts.
 */
#include "platform/dialogs/CompressorDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace avi {

namespace {

CompressorOptions& lastChoice() {
    static CompressorOptions choice; // full frames
    return choice;
}

// The range starts at 1 because 0 in CompressorOptions means that the setting is off, which the
// check box beside the number expresses.
QSpinBox* spinBox(const char* name, int maximum, const QString& suffix, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(1, maximum);
    box->setSuffix(suffix);
    return box;
}

} // namespace

CompressorDialog::CompressorDialog(QWidget* parent)
    : QDialog(parent), m_compressors(availableCompressors()) {
    setObjectName("CompressorDialog");
    setWindowTitle(QString::fromUtf8("Сжатие видео"));
    setModal(true);

    // The encoder name goes in as item data, by which setOptions() finds the row again.
    compressorBox = new QComboBox(this);
    compressorBox->setObjectName("compressorBox");
    // Each entry says in one line what it gives and which players read it.
    for (const Compressor& c : m_compressors)
        compressorBox->addItem(QString::fromUtf8(c.displayName) + QString::fromUtf8(" — ") +
                                   QString::fromUtf8(c.readers),
                               QString::fromLatin1(c.encoder));

    keyFrameCheck = new QCheckBox(QString::fromUtf8("Ключевой кадр каждые"), this);
    keyFrameCheck->setObjectName("keyFrameCheck");
    keyFrameEdit = spinBox("keyFrameEdit", 9999, QString::fromUtf8(" кадров"), this);
    dataRateCheck = new QCheckBox(QString::fromUtf8("Скорость потока данных"), this);
    dataRateCheck->setObjectName("dataRateCheck");
    dataRateEdit = spinBox("dataRateEdit", 1000000, QString::fromUtf8(" КБ/с"), this);
    // This holds only because spinBox() has set the range already: a QSpinBox starts with 0 to 99
    // and would cut 300 down to 99.
    dataRateEdit->setValue(300);
    keyFrameEdit->setValue(25);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("buttons");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QString::fromUtf8("Программа сжатия:"), this), 0, 0, 1, 2);
    grid->addWidget(compressorBox, 1, 0, 1, 2);
    grid->addWidget(keyFrameCheck, 2, 0);
    grid->addWidget(keyFrameEdit, 2, 1);
    grid->addWidget(dataRateCheck, 3, 0);
    grid->addWidget(dataRateEdit, 3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // Connected only now: the first addItem() moves the current row from -1 to 0, and
    // compressorChanged() would then use check boxes not yet created.
    connect(compressorBox, &QComboBox::currentIndexChanged, this, [this] { compressorChanged(); });
    connect(keyFrameCheck, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    connect(dataRateCheck, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    setOptions(lastChoice());
}

void CompressorDialog::compressorChanged() {
    const int index = compressorBox->currentIndex();
    if (index < 0)
        return;
    const Compressor& c = m_compressors[static_cast<std::size_t>(index)];
    keyFrameCheck->setChecked(c.takesKeyFrameInterval);
    // The data rate starts unticked even where the compressor takes one.
    dataRateCheck->setChecked(false);
    // Needed although toggled() leads here too: that signal stays silent when a tick keeps its
    // value, yet the new compressor may take other settings.
    updateEnabled();
}

void CompressorDialog::updateEnabled() {
    const int index = compressorBox->currentIndex();
    const bool known = index >= 0;
    const Compressor* c = known ? &m_compressors[static_cast<std::size_t>(index)] : nullptr;
    const bool keyFrames = c && c->takesKeyFrameInterval;
    const bool dataRate = c && c->takesDataRate;
    keyFrameCheck->setEnabled(keyFrames);
    keyFrameEdit->setEnabled(keyFrames && keyFrameCheck->isChecked());
    dataRateCheck->setEnabled(dataRate);
    dataRateEdit->setEnabled(dataRate && dataRateCheck->isChecked());
}

CompressorOptions CompressorDialog::options() const {
    const int index = compressorBox->currentIndex();
    if (index < 0)
        return {};
    const Compressor& c = m_compressors[static_cast<std::size_t>(index)];
    CompressorOptions options;
    options.encoder = c.encoder;
    options.fourcc = c.fourcc;
    // The tick alone is not enough, as a disabled box can stay ticked: an interval of 25
    // remembered for an encoder no longer listed ends up on row 0, which may take none.
    if (c.takesKeyFrameInterval && keyFrameCheck->isChecked())
        options.keyFrameInterval = keyFrameEdit->value();
    if (c.takesDataRate && dataRateCheck->isChecked())
        options.dataRateKBps = dataRateEdit->value();
    return options;
}

void CompressorDialog::setOptions(const CompressorOptions& options) {
    int index = compressorBox->findData(QString::fromStdString(options.encoder));
    if (index < 0)
        index = 0;
    {
        // Blocked, the row change does not run compressorChanged(), so the ticks come from the
        // options alone.
        const QSignalBlocker block(compressorBox);
        compressorBox->setCurrentIndex(index);
    }
    // An interval of 0 clears the tick but leaves the number, so in a new dialog ticking the box
    // offers 25.
    keyFrameCheck->setChecked(options.keyFrameInterval > 0);
    if (options.keyFrameInterval > 0)
        keyFrameEdit->setValue(options.keyFrameInterval);
    dataRateCheck->setChecked(options.dataRateKBps > 0);
    if (options.dataRateKBps > 0)
        dataRateEdit->setValue(options.dataRateKBps);
    updateEnabled();
}

std::optional<CompressorOptions> chooseCompressor(QWidget* parent) {
    CompressorDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    lastChoice() = dialog.options();
    return lastChoice();
}

CompressorOptions lastCompressorChoice() {
    return lastChoice();
}

} // namespace avi
