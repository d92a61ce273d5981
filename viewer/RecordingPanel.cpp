/*
 * A fixed-size window with a start and a stop button for recording another window. Each press asks
 * the stored callback for that window afresh and passes the call on, so the panel keeps no
 * recording state and can be built before its window exists.
 */
#include "viewer/RecordingPanel.h"

#include "platform/dialogs/SaveDialog.h"
#include "platform/skin/Controls.h"
#include "platform/skin/Skins.h"
#include "viewer/ButtonPictures.h"
#include "viewer/GLAVIRecorder.h"
#include "viewer/TFormMehanizm.h"

#include <QGuiApplication>
#include <QScreen>

#include <stdexcept>

namespace viewer {

namespace {

skin::SkinButton* panelButton(const char* name, int left, const QPixmap& picture, QWidget* panel) {
    auto* button = new skin::SkinButton(panel);
    button->setObjectName(name);
    button->setPicture(picture);
    skin::place(button, left, 8, 49, 49);
    return button;
}

} // namespace

RecordingPanel::RecordingPanel(const char* className, BoundWindow bound, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_bound(std::move(bound)) {
    // The class name becomes the object name, which boundWindow() later puts in its error text to
    // tell one panel from another.
    setObjectName(className);
    setWindowTitle(QString::fromUtf8("Панель управления записью"));
    setFixedSize(353, 70);
    skin::applySkin(this, "Techno2.skn");

    bsSkinButton1 = panelButton("bsSkinButton1", 64, recordStartPicture(), this);
    bsSkinButton2 = panelButton("bsSkinButton2", 200, recordStopPicture(), this);
    bsSkinSaveDialog1 = new skin::SkinSaveDialog(this);
    bsSkinSaveDialog1->setObjectName("bsSkinSaveDialog1");
    bsSkinSaveDialog1->title = "Save file";
    bsSkinSaveDialog1->filter = kRecordingFilter;
    bsSkinSaveDialog1->filterIndex = 1;
    bsSkinSaveDialog1->fileName = "*.avi";
    bsSkinSaveDialog1->skinName = "Techno2.skn";

    bsSkinButton1->onClick = [this] { bsSkinButton1Click(); };
    bsSkinButton2->onClick = [this] { bsSkinButton2Click(); };
}

// Throws std::logic_error both when no callback was given and when the callback returns null.
// Testing m_bound first matters, as calling an empty std::function would throw
// std::bad_function_call instead.
TFormMehanizm& RecordingPanel::boundWindow() const {
    TFormMehanizm* window = m_bound ? m_bound() : nullptr;
    if (!window)
        throw std::logic_error(objectName().toStdString() + " has no window to record");
    return *window;
}

void RecordingPanel::bsSkinButton1Click() {
    boundWindow().startRecording(bsSkinSaveDialog1);
}

void RecordingPanel::bsSkinButton2Click() {
    boundWindow().stopRecording();
}

void RecordingPanel::showPanel() {
    // Subtracting the panel's own centre turns the screen's centre into a top-left corner: for 353
    // by 70 the offset is (176, 34). Without a primary screen the panel stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

} // namespace viewer
