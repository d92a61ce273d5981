/*
 * Turns a skin name into a Qt style sheet read from compiled-in resources and puts it on a window.
 * The name leads through a table to a resource path, whose content is read as UTF-8. A failure on
 * the way gives an empty string, which applySkin() answers with false. The font substitutions are
 * independent of the skins and hold for the whole application.
 */
#include "platform/skin/Skins.h"

#include <QFile>
#include <QFont>
#include <QWidget>

// Resources of a static library must be registered by hand; the function
// lives in the global namespace.
static void initSkinResources() {
    Q_INIT_RESOURCE(skins);
}

namespace skin {
namespace {

struct SkinEntry {
    const char* name;
    const char* sheet;
};

constexpr SkinEntry kSkins[] = {
    {"Air.skn", ":/skins/Air.qss"},
    {"Techno.skn", ":/skins/Techno.qss"},
    {"Techno2.skn", ":/skins/Techno2.qss"},
};

const SkinEntry* findSkin(const QString& skinName) {
    QString name = skinName.trimmed();
    // The suffix is added before whole names are compared, so " techno " becomes "techno.skn" and
    // matches Techno.skn but not Techno2.skn.
    if (!name.endsWith(QLatin1String(".skn"), Qt::CaseInsensitive))
        name += QLatin1String(".skn");
    for (const SkinEntry& entry : kSkins)
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

} // namespace

QStringList skinNames() {
    QStringList names;
    for (const SkinEntry& entry : kSkins)
        names << QLatin1String(entry.name);
    return names;
}

QString skinStyleSheet(const QString& skinName) {
    // Runs once, on the first call, and has to come before the QFile below, which finds the sheet
    // only among registered resources.
    static const bool resourcesReady = (initSkinResources(), true);
    (void)resourcesReady;

    const SkinEntry* entry = findSkin(skinName);
    if (!entry)
        return {};
    QFile file(QLatin1String(entry->sheet));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool applySkin(QWidget* window, const QString& skinName) {
    const QString sheet = skinStyleSheet(skinName);
    if (sheet.isEmpty() || !window)
        return false;
    // Plain QWidget windows paint a style-sheet background only when asked to.
    window->setProperty("skinWindow", true);
    window->setAttribute(Qt::WA_StyledBackground, true);
    // Comes after the property, because changing a dynamic property does not by itself make Qt
    // evaluate an applied sheet again.
    window->setStyleSheet(sheet);
    return true;
}

void installFontSubstitutes() {
    const QString sans = QStringLiteral("Liberation Sans");
    for (const char* family :
         {"Arial", "Tahoma", "MS Sans Serif", "Microsoft Sans Serif", "Verdana"})
        QFont::insertSubstitution(QLatin1String(family), sans);
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

} // namespace skin
