#pragma once

// The small always-on-top recording panel of a window whose control panel has
// only a record button: two buttons that start and stop recording of that one
// window, and the save dialog the start runs. Closing it only hides it; the
// recording goes on.

#include <QWidget>

#include <functional>

namespace skin {
class SkinButton;
class SkinSaveDialog;
} // namespace skin

namespace viewer {

class TFormMehanizm;

class RecordingPanel : public QWidget {
    Q_OBJECT
public:
    // The window the panel records, looked up when a button is pressed (the
    // panels are created before the mechanism windows).
    using BoundWindow = std::function<TFormMehanizm*()>;

    RecordingPanel(const char* className, BoundWindow bound, QWidget* parent = nullptr);

    // Start and stop recording of the bound window.
    void bsSkinButton1Click();
    void bsSkinButton2Click();

    // Shows the panel, non-modal, in the middle of the desktop, in front.
    void showPanel();

    skin::SkinButton* bsSkinButton1 = nullptr;
    skin::SkinButton* bsSkinButton2 = nullptr;
    skin::SkinSaveDialog* bsSkinSaveDialog1 = nullptr;

private:
    TFormMehanizm& boundWindow() const;

    BoundWindow m_bound;
};

} // namespace viewer
