#pragma once

#include <QWidget>

#include <QSize>

#include <array>
#include <functional>

class QAction;

namespace skin {
class SkinButton;
class SkinGroupBox;
class SkinLabel;
class WindowTimer;
} // namespace skin

namespace app {

// The main window: eight picture buttons grouped by kind of mechanism, each
// showing its window; a menu for the information windows; the machine's memory
// in the caption. Closing it ends the program.
class TFormGlavn : public QWidget {
    Q_OBJECT
public:
    // Where each button leads; resolved when clicked, since the mechanism
    // windows are created after this one.
    using WindowRef = std::function<QWidget*()>;
    struct Targets {
        std::array<WindowRef, 8> buttons; // bsSkinButton1 ... bsSkinButton8
        WindowRef about;
        WindowRef versions;
    };

    explicit TFormGlavn(Targets targets, QWidget* parent = nullptr);

    // The face a button's picture fills (the button less its 4-pixel border),
    // bsSkinButton1 ... bsSkinButton8.
    static QSize pictureFace(int number);

    void bsSkinButtonClick(int number); // 1 ... 8
    void N_o_prilojeniiClick();
    void N_versiiClick();
    void Timer1Timer();
    // Plays the closing effect, then the program ends. From its start no
    // window of the program takes input any more.
    void FormClose();
    // End of the closing effect: the window goes.
    void OnEnd();

    QWidget* bsSkinMainMenuBar1 = nullptr;
    QAction* N_o_prilojenii = nullptr;
    QAction* N_versii = nullptr;
    skin::SkinLabel* bsSkinLabel1 = nullptr;
    std::array<skin::SkinGroupBox*, 5> groups{};
    std::array<skin::SkinButton*, 8> buttons{};
    skin::WindowTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Targets m_targets;
    bool m_closing = false;
    bool m_inputBlocked = false;
};

// Shows a window, bringing it to the front when it is already on screen.
void showWindow(QWidget* window);

} // namespace app
