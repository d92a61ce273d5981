/*
 * Shows a reported exception in a critical message box over the active window; what() is read as
 * UTF-8, and the handler returns once the user dismisses the box.
 */
#include "app/ErrorBox.h"

#include "platform/skin/Errors.h"

#include <QApplication>
#include <QMessageBox>

namespace app {

namespace {
const char* const kErrorBoxTitle = "Анимация работы механизмов";
} // namespace

void installErrorBox() {
    skin::setErrorHandler([](const std::exception& error) {
        QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kErrorBoxTitle),
                        QString::fromUtf8(error.what()), QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    });
}

} // namespace app
