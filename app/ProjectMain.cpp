// Start-up: every window is created once, the mechanism windows under the splash,
// then the message loop shows the main window.

#include "app/ErrorBox.h"
#include "app/Forms.h"
#include "app/InformationWindows.h"
#include "app/Startup.h"
#include "app/UnitGlavn.h"
#include "app/UnitZastavka.h"
#include "mechanisms/MechanismWindows.h"
#include "platform/render/SceneViewer.h"
#include "platform/skin/Skins.h"
#include "viewer/StlReader.h"

#include <QApplication>
#include <QLocale>

namespace app {
TFormGlavn* FormGlavn = nullptr;
TFormZastavka* FormZastavka = nullptr;
TForm_o_prilojenii* Form_o_prilojenii = nullptr;
TForm_versii* Form_versii = nullptr;
} // namespace app

int main(int argc, char** argv) {
    using namespace app;
    render::installDefaultSurfaceFormat();
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QString::fromUtf8("Анимация работы механизмов"));
    QLocale::setDefault(QLocale::system());
    skin::installFontSubstitutes();
    viewer::registerStlFormat();
    installErrorBox();

    using namespace mechanisms;
    TFormGlavn::Targets targets;
    targets.buttons = {[] { return static_cast<QWidget*>(FormMasterOpora); },
                       [] { return static_cast<QWidget*>(FormMehPerekl); },
                       [] { return static_cast<QWidget*>(FormMehPrivZad); },
                       [] { return static_cast<QWidget*>(FormTyagaPered); },
                       [] { return static_cast<QWidget*>(FormPrivSCbol); },
                       [] { return static_cast<QWidget*>(FormMost103); },
                       [] { return static_cast<QWidget*>(FormSharnirGuka); },
                       [] { return static_cast<QWidget*>(FormOpora); }};
    targets.about = [] { return static_cast<QWidget*>(Form_o_prilojenii); };
    targets.versions = [] { return static_cast<QWidget*>(Form_versii); };

    FormGlavn = new TFormGlavn(targets);
    FormZastavka = new TFormZastavka(FormGlavn);
    Form_o_prilojenii = new TForm_o_prilojenii(FormGlavn);
    Form_versii = new TForm_versii(FormGlavn);

    FormZastavka->show();
    QApplication::processEvents();
    createMechanismWindows(*FormZastavka, mechanismCreationSteps());
    FormZastavka->close();

    FormGlavn->show();
    const int code = QApplication::exec();
    delete FormGlavn; // owns the other shell windows
    return code;
}
