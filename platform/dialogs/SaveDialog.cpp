/*
 * Runs a save dialog configured from layout-style properties and writes the confirmed path back to
 * fileName. execute() builds a new dialog on each call, translates the filter pairs for Qt and
 * lends the dialog out through m_dialog while it is open. The subclass's accept() decides whether
 * OK may close it, after settling which extension a bare name gets. Since fileName then holds a
 * full path, the next call opens in that folder.
 */
#include "platform/dialogs/SaveDialog.h"

#include "platform/skin/Skins.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>
#include <functional>

namespace skin {

namespace {

// Qt's file dialog with the save rules the layouts' dialogs kept.
class SaveFileDialog : public QFileDialog {
public:
    SaveFileDialog(QWidget* parent, const QString& caption, bool refuseReadOnly)
        : QFileDialog(parent, caption), m_refuseReadOnly(refuseReadOnly) {}

    // The extension that the file type chosen in the dialog gives; none: keep
    // the default suffix.
    std::function<QString(const QString& nameFilter)> suffixOfFilter;

    // Returning without calling the base class keeps the dialog open. The suffix is set first
    // because selectedFiles() already appends it: "take" is then checked for write access as
    // "take.avi".
    void accept() override {
        if (suffixOfFilter)
            if (const QString suffix = suffixOfFilter(selectedNameFilter()); !suffix.isEmpty())
                setDefaultSuffix(suffix);
        // This is the object name of the line edit inside Qt's own dialog. The raw text is read
        // here, before any suffix or folder is added.
        const auto* edit = findChild<QLineEdit*>("fileNameEdit");
        const QString typed = edit ? edit->text() : QString();
        if (typed.contains(QLatin1Char('*')) || typed.contains(QLatin1Char('?')))
            return; // a pattern, not a name
        const QStringList files = selectedFiles();
        if (m_refuseReadOnly && !files.isEmpty()) {
            const QFileInfo info(files.first());
            // A directory passes on to QFileDialog::accept(), which opens it instead of returning
            // it, and a name that does not exist yet has nothing to protect.
            if (info.exists() && !info.isDir() && !info.isWritable()) {
                QMessageBox::warning(this, windowTitle(),
                                     QString::fromUtf8("Файл %1 доступен только для чтения.\n"
                                                       "Выберите другое имя.")
                                         .arg(info.fileName()));
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    bool m_refuseReadOnly;
};

// "*.avi" gives "avi".
QString extensionOf(const QString& pattern) {
    // "*.*" and "*" give nothing, so no suffix is forced; "*.avi;*.mpg" gives "mpg", the part
    // after the last dot.
    const int dot = pattern.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    const QString extension = pattern.mid(dot + 1);
    return extension.contains(QLatin1Char('*')) ? QString() : extension;
}

} // namespace

QStringList qtNameFilters(const QString& layoutFilter) {
    const QStringList parts = layoutFilter.split(QLatin1Char('|'));
    QStringList filters;
    // "A|*.a;*.b|B|*.c" becomes "A (*.a *.b)" and "B (*.c)". A last part without a partner is
    // dropped, and an empty filter gives an empty list. Filter i comes from parts 2*i and 2*i+1,
    // which execute() relies on.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

SkinSaveDialog::SkinSaveDialog(QWidget* owner) : QObject(owner), m_owner(owner) {}

bool SkinSaveDialog::execute() {
    SaveFileDialog dialog(m_owner, title, refuseReadOnly);
    dialog.setObjectName(objectName());
    // A native dialog would have no "fileNameEdit" to find, and the pattern check and the initial
    // text depend on it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Whether to overwrite is the caller's question, not the dialog's.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);

    const QStringList filters = qtNameFilters(filter);
    const QStringList patterns = filter.split(QLatin1Char('|'));
    if (!filters.isEmpty()) {
        // Brings the 1-based index into range before making it 0-based: with two filters, 0
        // selects the first and 5 the second.
        const int index = std::clamp(filterIndex, 1, static_cast<int>(filters.size())) - 1;
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters[index]);
        dialog.setDefaultSuffix(defaultExt.isEmpty() ? extensionOf(patterns[2 * index + 1])
                                                     : defaultExt);
        // A typed name without extension takes the filter chosen last.
        if (defaultExt.isEmpty())
            dialog.suffixOfFilter = [filters, patterns](const QString& chosen) {
                // Hiding the filters' details, the dialog names the chosen one
                // by its description alone.
                for (qsizetype i = 0; i < filters.size(); ++i)
                    if (chosen == filters[i] || chosen == patterns[2 * i])
                        return extensionOf(patterns[2 * i + 1]);
                // Nothing matched: accept() then leaves the suffix as it was.
                return QString();
            };
    } else {
        dialog.setDefaultSuffix(defaultExt);
    }

    const QFileInfo last(fileName);
    // A bare name such as "take.avi" says nothing about a folder, and absolutePath() would resolve
    // it against the working directory.
    const bool hasFolder = fileName.contains(QLatin1Char('/'));
    dialog.setDirectory(hasFolder ? last.absolutePath() : QCoreApplication::applicationDirPath());
    dialog.selectFile(last.fileName());
    if (auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit"))
        edit->setText(last.fileName()); // a pattern such as "*.avi" too
    if (!skinName.isEmpty())
        applySkin(&dialog, skinName);

    // The dialog lives on this stack frame, so the pointer is cleared as soon as exec() returns.
    m_dialog = &dialog;
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    m_dialog = nullptr;
    if (!confirmed || dialog.selectedFiles().isEmpty())
        return false;
    fileName = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    return true;
}

} // namespace skin
