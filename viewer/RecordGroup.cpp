/*
 * Builds the recording group of a window from one table row: two picture buttons, a picture
 * centred between them, and a save dialog. The buttons hold no recording state; they forward to
 * the window's startRecording() and stopRecording(), which own it.
 */
#include "viewer/RecordGroup.h"

#include "platform/dialogs/SaveDialog.h"
#include "platform/skin/Controls.h"
#include "viewer/ButtonPictures.h"
#include "viewer/GLAVIRecorder.h"
#include "viewer/TFormMehanizm.h"

#include <QLabel>

#include <stdexcept>
#include <string>

namespace viewer {

namespace {

constexpr int kButtonSize = 33;

skin::SkinButton* recordButton(const char* name, Point place, const QPixmap& picture,
                               const char* hint, QWidget* group) {
    auto* button = new skin::SkinButton(group);
    button->setObjectName(name);
    button->setPicture(picture);
    skin::place(button, place.x, place.y, kButtonSize, kButtonSize);
    skin::setHint(button, QString::fromUtf8(hint));
    skin::setShowHint(button, true);
    return button;
}

} // namespace

QWidget* buildRecordGroup(QWidget& window, const ControlLayout& row, QWidget* parent) {
    // The recorder must exist already; the window's base constructor makes it when the layout asks
    // for one, so a row built after that finds it.
    auto* frame = dynamic_cast<TFormMehanizm*>(&window);
    if (!frame || !frame->AVIRecorder1)
        throw std::logic_error(std::string(row.name) + " needs a window with a recorder");

    auto* group = new skin::SkinGroupBox(QString::fromUtf8(row.text), parent);
    // The dialog's parent is the window, not the group, so it outlives the buttons whose start
    // handler keeps a pointer to it.
    auto* dialog = new skin::SkinSaveDialog(frame);
    dialog->setObjectName("bsSkinSaveDialog1");
    dialog->title = QString::fromUtf8(row.record.saveDialogTitle);
    dialog->filter = kRecordingFilter;
    dialog->filterIndex = 1;
    dialog->fileName = "*.avi";
    dialog->skinName = QString::fromUtf8(frame->layout().skinName);

    auto* start = recordButton("bsSkinButton5", row.record.start, recordStartPicture(),
                               "Включить запись", group);
    auto* stop = recordButton("bsSkinButton6", row.record.stop, recordStopPicture(),
                              "Остановить запись", group);
    // The group's own picture sits between its two buttons.
    auto* picture = new QLabel(group);
    picture->setObjectName("recordGroupPicture");
    picture->setPixmap(recordGroupPicture());
    const QSize size = picture->pixmap().size();
    // Midpoint of the gap from the start button's right edge to the stop button's left edge. With
    // start.x 10 and stop.x 90 it is (10 + 33 + 90) / 2 = 66, so a picture 32 wide is placed at
    // 50.
    const int between = (row.record.start.x + kButtonSize + row.record.stop.x) / 2;
    skin::place(picture, between - size.width() / 2,
                row.record.start.y + (kButtonSize - size.height()) / 2, size.width(),
                size.height());
    start->onClick = [frame, dialog] { frame->startRecording(dialog); };
    stop->onClick = [frame] { frame->stopRecording(); };
    return group;
}

} // namespace viewer
