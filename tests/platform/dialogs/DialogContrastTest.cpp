// The save and compressor dialogs, drawn in every skin, read back as pixels:
// every text stands out from what is behind it by a contrast of at least
// 4.5 : 1 (the WCAG measure), the folder path, the file list, its headers and
// the file type included.

#include "platform/dialogs/CompressorDialog.h"
#include "platform/dialogs/SaveDialog.h"
#include "platform/skin/Skins.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/QtEnvironment.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

namespace {

// Draws the save and compressor dialogs in each skin and measures the contrast of their texts from
// the pixels, not from the colours the skin declares. expectReadable() grabs the dialog as an
// image, textPlaces() lists the rectangles where text should stand, and textContrast() reduces
// each one to a ratio that must reach 4.5. The ratio comes from the relative luminance of two
// colours, each sRGB channel made linear before it is weighted. Image and rectangles must be taken
// from the same state of the dialog, or the places would no longer match the pixels.
double luminance(QRgb c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The order of the colours doesn't matter. The ratio runs from 1 for equal colours to 21 for black
// on white: (1 + 0.05) / (0 + 0.05).
double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A place in the drawn dialog where a text stands, and what it is.
struct TextPlace {
    QString what;
    QRect rect; // in the dialog's pixels
};

// The background is the commonest colour of the place, the text its colour
// farthest from it. Nothing but background: no text to measure, 0.
double textContrast(const QImage& image, const QRect& rect) {
    std::map<QRgb, int> counts;
    const QRect inside = rect.intersected(image.rect());
    // QRect's bottom() and right() are inclusive, hence <=. A place wholly outside the image gives
    // an empty rectangle and no counts. Alpha is forced to opaque so that it can't split one
    // colour into several.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    if (counts.size() < 2)
        return 0;
    QRgb background = 0;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most)
            most = count, background = colour;
    // Smoothed glyph edges lie between the text colour and the background, so the farthest colour
    // stands for the core of the strokes. A border pixel inside the rectangle would count as text
    // just the same, which is why textPlaces() trims the edges.
    double best = 1;
    for (const auto& [colour, count] : counts)
        best = std::max(best, contrast(colour, background));
    return best;
}

// Where each visible text of `dialog` is drawn: labels, buttons, boxes, the
// header sections and the items of the lists, without icons and frames.
std::vector<TextPlace> textPlaces(QWidget* dialog) {
    std::vector<TextPlace> places;
    // Takes a rectangle in the widget's own coordinates and moves it to the dialog's; the size
    // stays as it is. Empty rectangles are dropped here, so the branches below needn't check their
    // trimming.
    const auto add = [&](QWidget* w, const QString& what, QRect rect) {
        if (!rect.isEmpty())
            places.push_back({what, QRect(w->mapTo(dialog, rect.topLeft()), rect.size())});
    };
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(dialog) || w->width() < 8 || w->height() < 8)
            continue;
        const QString name = w->metaObject()->className() + QStringLiteral(" ") + w->objectName();
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
            add(w, name + " " + label->text(), label->contentsRect());
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            // The style is asked for the contents part alone, which leaves the tick box and its
            // colours out of the measurement.
            QStyleOptionButton option;
            option.initFrom(check);
            option.text = check->text();
            add(w, name,
                check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check));
        } else if (auto* button = qobject_cast<QPushButton*>(w);
                   button && !button->text().isEmpty()) {
            add(w, name + " " + button->text(), button->rect().adjusted(4, 4, -4, -4));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            // The edit field excludes the drop-down arrow. If the current item has an icon, the
            // left edge moves past it: a 16 pixel icon shifts it by 20.
            QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, combo);
            if (!combo->itemIcon(combo->currentIndex()).isNull())
                field.setLeft(field.left() + combo->iconSize().width() + 4);
            add(w, name, field.adjusted(1, 1, -1, -1));
        } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)) {
            // The line edit inside an editable combo box is a child widget of its own, but its
            // text was already taken through the combo box.
            if (!qobject_cast<QComboBox*>(w->parentWidget()))
                add(w, name, w->rect().adjusted(3, 3, -3, -3));
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            // QHeaderView is itself a QAbstractItemView, so this branch has to come before the
            // general one. The rectangle starts 3 pixels into the section and stops 19 short of
            // its end; a section of 100 gives a width of 78.
            for (int i = 0; i < header->count(); ++i)
                if (!header->isSectionHidden(i) && header->sectionSize(i) > 24)
                    add(w, name + " section " + QString::number(i),
                        QRect(header->sectionViewportPosition(i) + 3, 3,
                              header->sectionSize(i) - 22, header->height() - 6));
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            QAbstractItemModel* model = view->model();
            // Rows are counted under the view's root index, because a view may show just one
            // branch of its model, as a file list shows one folder.
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < std::min(model->rowCount(root), 6); ++row)
                for (int column = 0; column < model->columnCount(root); ++column) {
                    const QModelIndex index = model->index(row, column, root);
                    QRect rect = view->visualRect(index);
                    if (rect.isEmpty() || model->data(index).toString().isEmpty())
                        continue;
                    if (!model->data(index, Qt::DecorationRole).isNull())
                        rect.setLeft(rect.left() + view->iconSize().width() + 8);
                    // Item rectangles are in the viewport's pixels.
                    rect.translate(view->viewport()->mapTo(view, QPoint()));
                    add(w, name + " item " + model->data(index).toString(),
                        rect.adjusted(1, 1, -1, -1));
                }
        }
    }
    return places;
}

void expectReadable(QWidget* dialog, const QString& skin) {
    QApplication::processEvents();
    const QImage image = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const std::vector<TextPlace> places = textPlaces(dialog);
    int measured = 0;
    for (const TextPlace& place : places) {
        // 0 can only mean a place of fewer than two colours, since a measured contrast is at least
        // 1. The exact comparison is therefore sound.
        const double c = textContrast(image, place.rect);
        if (c == 0)
            continue; // nothing written there
        ++measured;
        EXPECT_GE(c, 4.5) << skin.toStdString() << ": " << place.what.toStdString() << " "
                          << place.rect.x() << "," << place.rect.y() << " " << place.rect.width()
                          << "x" << place.rect.height();
    }
    // Without a minimum count, a dialog in which no text was found would pass.
    EXPECT_GE(measured, 5) << skin.toStdString() << ": too few texts found to judge";
}

TEST(DialogContrast, EveryTextOfTheSaveDialogStandsOutInEverySkin) {
    TempFolder folder("dialog-contrast");
    for (const char* name : {"lecture.avi", "earlier take.avi"})
        std::ofstream(folder.path() / name) << "frames";
    for (const QString& skin : skin::skinNames()) {
        SCOPED_TRACE(skin.toStdString());
        skin::SkinSaveDialog dialog;
        dialog.setObjectName("bsSkinSaveDialog1");
        dialog.title = "Save file";
        dialog.filter = "AVI (AVI)|*.avi";
        dialog.fileName = folder.file("*.avi");
        dialog.skinName = skin;
        bool looked = false;
        ModalDriver driver;
        // Registered before execute(), which doesn't return until the dialog closes; the checks
        // therefore run from this callback, which the driver matches by object name.
        driver.then("bsSkinSaveDialog1", [&](QWidget* shown) {
            auto* files = qobject_cast<QFileDialog*>(shown);
            // The list in detail, with its headers, once the folder is read.
            files->setViewMode(QFileDialog::Detail);
            // The file dialog fills its model in the background, so this waits for both files, for
            // at most 100 x 20 ms = 2 seconds, and then measures whatever is shown.
            for (int i = 0;
                 i < 100 &&
                 files->findChild<QAbstractItemView*>("treeView")
                         ->model()
                         ->rowCount(files->findChild<QAbstractItemView*>("treeView")->rootIndex()) <
                     2;
                 ++i)
                QTest::qWait(20);
            expectReadable(shown, skin);
            looked = true;
            // Closes the dialog so that execute() can return. `looked` then proves that the
            // measurement took place.
            ModalDriver::press(QDialogButtonBox::Cancel)(shown);
        });
        dialog.execute();
        EXPECT_TRUE(looked);
        EXPECT_TRUE(driver.done()) << driver.unexpected().join(", ").toStdString();
    }
}

TEST(DialogContrast, EveryTextOfTheCompressorDialogStandsOutInEverySkin) {
    for (const QString& skin : skin::skinNames()) {
        SCOPED_TRACE(skin.toStdString());
        avi::CompressorDialog dialog;
        skin::applySkin(&dialog, skin);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Enabled and disabled settings both.
        for (int i = 0; i < dialog.compressorBox->count(); ++i) {
            dialog.compressorBox->setCurrentIndex(i);
            expectReadable(&dialog, skin + " " + dialog.compressorBox->currentText());
        }
    }
}

} // namespace
