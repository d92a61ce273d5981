#include "app/ErrorBox.h"

#include "platform/skin/Errors.h"

#include <QApplication>
#include <QMessageBox>

namespace app {

void installErrorBox() {
    skin::setErrorHandler([](const std::exception& error) {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                        QString::fromUtf8(error.what()), QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    });
}

} // namespace app
