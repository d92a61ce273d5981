#pragma once

// The file-save dialog of the layouts: Qt's own file dialog (never the
// desktop's), set up and behaving as the skinned save dialog did.

#include <QObject>
#include <QString>

class QFileDialog;
class QWidget;

namespace skin {

class SkinSaveDialog : public QObject {
    Q_OBJECT
public:
    // `owner` is the window the dialog belongs to and is shown over; it also
    // owns this object. The object name is the dialog's layout name.
    explicit SkinSaveDialog(QWidget* owner = nullptr);

    QString title;
    // Layout syntax: "Description|*.ext", further pairs joined by "|".
    QString filter;
    int filterIndex = 1; // 1-based, as layouts count
    // The initial name, then the full path of the last file chosen.
    QString fileName;
    // Appended when a typed name has no extension; empty: the extension of
    // the selected filter.
    QString defaultExt;
    QString skinName;            // the owner's skin; empty: none
    bool refuseReadOnly = false; // an existing read-only file is not accepted

    // Shows the dialog modally in the folder of the last file (the first time,
    // the program's folder). True when the user confirmed: fileName() is then
    // the full path. A name holding "*" or "?" is not accepted: the dialog
    // stays open. A cancel leaves fileName unchanged.
    bool execute();

    // The dialog while execute() runs; null otherwise.
    QFileDialog* dialog() const { return m_dialog; }

private:
    QWidget* m_owner;
    QFileDialog* m_dialog = nullptr;
};

// A layout filter ("AVI (AVI)|*.avi") as Qt name filters ("AVI (AVI) (*.avi)").
QStringList qtNameFilters(const QString& layoutFilter);

} // namespace skin
