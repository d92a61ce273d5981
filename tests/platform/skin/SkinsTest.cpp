/*
 * Tests skin style sheets in two ways: as text looked up by name, and as colours on live widgets
 * after applySkin. The lookup tests compare sheets as whole strings, so they fix which names mean
 * the same skin and not how it looks. The last test builds nested controls, applies one skin to
 * their window and reads the palettes Qt resolved for them.
 */
#include "platform/skin/Skins.h"
#include "platform/skin/Controls.h"

#include "tests/support/QtEnvironment.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Skins, EverySkinHasItsOwnSheet) {
    std::set<QString> sheets;
    for (const QString& name :
         {QStringLiteral("Air.skn"), QStringLiteral("Techno.skn"), QStringLiteral("Techno2.skn")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(skin::skinNames().contains(name));
        const QString sheet = skin::skinStyleSheet(name);
        EXPECT_TRUE(sheet.contains(QStringLiteral("QGroupBox")));
        EXPECT_TRUE(sheet.contains(QStringLiteral("skin--SkinLabel")));
        // The set drops equal strings, so its final size of 3 holds only if no two skins share a
        // sheet.
        sheets.insert(sheet);

        QWidget window;
        EXPECT_TRUE(skin::applySkin(&window, name));
        EXPECT_EQ(window.styleSheet(), sheet);
    }
    EXPECT_EQ(sheets.size(), 3u);
}

TEST(Skins, NamesMatchWithoutCaseOrExtension) {
    const QString techno2 = skin::skinStyleSheet(QStringLiteral("Techno2.skn"));
    ASSERT_FALSE(techno2.isEmpty());
    EXPECT_EQ(skin::skinStyleSheet(QStringLiteral("techno2.SKN")), techno2);
    EXPECT_EQ(skin::skinStyleSheet(QStringLiteral("Techno2")), techno2);
    // A name that is a prefix of another must not match it.
    EXPECT_NE(skin::skinStyleSheet(QStringLiteral("Techno")), techno2);

    EXPECT_TRUE(skin::skinStyleSheet(QStringLiteral("Missing.skn")).isEmpty());
    QWidget window;
    // A sheet set beforehand shows that a failed applySkin leaves the old one in place instead of
    // clearing it.
    window.setStyleSheet(QStringLiteral("QWidget { color: red; }"));
    EXPECT_FALSE(skin::applySkin(&window, QStringLiteral("Missing.skn")));
    EXPECT_EQ(window.styleSheet(), QStringLiteral("QWidget { color: red; }"));
}

// The sheets select our controls by class; check the rules really reach them.
TEST(Skins, Techno2RulesReachTheControls) {
    QWidget window;
    skin::SkinGroupBox group(QStringLiteral("Движения:"), &window);
    skin::SkinLabel label(QStringLiteral("Выбора передачи"), &group);
    skin::SkinNumericEdit edit(&group);
    ASSERT_TRUE(skin::applySkin(&window, QStringLiteral("Techno2.skn")));
    // The window is not shown, so polishing is forced; before it, the palettes need not carry the
    // sheet's colours yet.
    window.ensurePolished();
    label.ensurePolished();
    edit.ensurePolished();

    const QColor labelText = label.palette().color(QPalette::WindowText);
    const QColor editText = edit.palette().color(QPalette::Text);
    // Light text on the dark plates; the read-outs black on a light field.
    EXPECT_GT(labelText.lightness(), 180);
    EXPECT_LT(editText.lightness(), 30);
    EXPECT_GT(edit.palette().color(QPalette::Base).lightness(), 200);
    EXPECT_NE(labelText, group.palette().color(QPalette::WindowText));
}

} // namespace
