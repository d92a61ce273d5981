/*
 * Checks the skin's widgets and font helpers: how a numeric read-out formats and fits its figure,
 * when sliders, radio groups and buttons call their handlers, and how labels shrink or wrap their
 * text. Numbers are written with the default locale, so tests that compare such text hold a
 * LocaleScope while they run. Tests that depend on painted pixels, focus or a fitted layout show a
 * window first and wait until it is exposed. Qt requires its application object to exist before a
 * widget is made.
 */
#include "platform/skin/Controls.h"
#include "platform/skin/Skins.h"

#include "tests/support/QtEnvironment.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using skin::SkinNumericEdit;
using ValueType = SkinNumericEdit::ValueType;

// Sets the default locale for one scope.
class LocaleScope {
public:
    // QLocale() without a name is a copy of the current default, and it has to be taken before the
    // default is replaced. The default holds for the whole process, so a change left in place
    // would alter the text in later tests.
    explicit LocaleScope(const char* name) : m_saved(QLocale()) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    }
    // Runs on an early return from a failed ASSERT as well, so a failing test does not pass its
    // locale on.
    ~LocaleScope() { QLocale::setDefault(m_saved); }

private:
    // The default in force when the scope began; nested scopes therefore undo each other in
    // reverse order.
    QLocale m_saved;
};

TEST(SkinNumericEdit, FormatsWithTheLocalesDecimalSeparator) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* locale;
        double value;
        int decimals;
        ValueType type;
        const char* expected;
    };
    // The text is plain fixed-point: 8.0 with three decimals keeps its zeros, and a value that
    // rounds to zero loses its minus sign. The Integer type rounds to whole numbers whatever the
    // decimals say, so 17.0 with five decimals is "17".
    const Case cases[] = {
        {"ru_RU", 12.5, 1, ValueType::Float, "12,5"},
        {"en_US", 12.5, 1, ValueType::Float, "12.5"},
        {"ru_RU", 12.5, 2, ValueType::Float, "12,50"},
        {"ru_RU", -6.4, 2, ValueType::Float, "-6,40"},
        {"en_US", 8.0, 3, ValueType::Float, "8.000"},
        {"ru_RU", 1234567.25, 2, ValueType::Float, "1234567,25"}, // no digit grouping
        {"en_US", 1234567.25, 2, ValueType::Float, "1234567.25"},
        {"en_US", -0.001, 2, ValueType::Float, "0.00"}, // no "-0.00"
        {"en_US", 0.0, 0, ValueType::Float, "0"},
        {"en_US", 2.5, 0, ValueType::Integer, "2"}, // halves to even
        {"en_US", 3.5, 0, ValueType::Integer, "4"},
        {"en_US", -2.5, 0, ValueType::Integer, "-2"},
        {"en_US", 2.6, 0, ValueType::Integer, "3"},
        {"en_US", -0.4, 0, ValueType::Integer, "0"},
        {"ru_RU", 17.0, 5, ValueType::Integer, "17"}, // decimals ignored
        {"en_US", nan, 2, ValueType::Float, "NAN"},
        {"en_US", inf, 2, ValueType::Float, "INF"},
        {"en_US", -inf, 2, ValueType::Float, "-INF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.locale << " " << c.value << " decimals " << c.decimals);
        // Set anew for each case, so format has to read the default locale at the time of the
        // call.
        LocaleScope locale(c.locale);
        EXPECT_EQ(SkinNumericEdit::format(c.value, c.decimals, c.type).toStdString(), c.expected);
    }
}

TEST(SkinNumericEdit, KeepsTheWrittenValueAndShowsItRounded) {
    LocaleScope locale("ru_RU");
    SkinNumericEdit edit;
    EXPECT_EQ(edit.text(), "0");
    EXPECT_EQ(edit.decimals(), SkinNumericEdit::kDefaultDecimals);

    edit.setDecimals(3); // nothing written yet: the layout's text stays
    EXPECT_EQ(edit.text(), "0");

    // Each later text is rounded from this stored value and not from the text before it: three
    // decimals give -17,601, two give -17,60, and Integer gives -18. value() goes on returning the
    // full number.
    edit.setValue(-17.6012345);
    EXPECT_EQ(edit.text(), "-17,601");
    EXPECT_DOUBLE_EQ(edit.value(), -17.6012345);

    edit.setDecimals(2);
    EXPECT_EQ(edit.text(), "-17,60");
    edit.setValueType(ValueType::Integer);
    EXPECT_EQ(edit.text(), "-18");
    EXPECT_DOUBLE_EQ(edit.value(), -17.6012345);
}

TEST(SkinNumericEdit, IsAnOutputOnlyWithoutFocusCaretOrTyping) {
    LocaleScope locale("ru_RU");
    QWidget window;
    // The window owns both edits as their parent and deletes them when it goes out of scope.
    auto* edit = new SkinNumericEdit(&window);
    auto* other = new QLineEdit(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    edit->setValue(6.4);
    EXPECT_EQ(edit->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(edit->isReadOnly()); // a read-only line edit draws no caret
    // The focus is placed elsewhere first, so the check after the click shows that clicking did
    // not pull it over.
    other->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_FALSE(edit->hasFocus());
    // The test library sends the keys straight to this widget, focused or not, so the refusal has
    // to come from the edit being read-only.
    QTest::keyClicks(edit, QStringLiteral("-12,5"));
    // Two decimals appear without a call to setDecimals, so 6.4 reads "6,40".
    EXPECT_EQ(edit->text(), "6,40");
    EXPECT_DOUBLE_EQ(edit->value(), 6.4);
    // Writing from code still works: the edit refuses the user's input, not the program's.
    edit->setValue(-157.25);
    EXPECT_EQ(edit->text(), "-157,25");
}

// The dark pixels of a read-out box as it is drawn, with the skin's colours.
int darkPixels(SkinNumericEdit& edit) {
    // The widget is drawn into an image, and pixels with a grey level below 110 of 255 are
    // counted. The one-pixel border is skipped, so a 41 x 19 image is scanned over 39 x 17 pixels.
    const QImage image = edit.grab().toImage();
    int count = 0;
    // The frame is left out: only what lies inside it.
    for (int y = 1; y < image.height() - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x)
            if (qGray(image.pixel(x, y)) < 110)
                ++count;
    return count;
}

// A figure too wide for the box in the layout's font gets a smaller one, and
// shows as whole as in a box wide enough for it.
TEST(SkinNumericEdit, FitsItsFontToTheFigureNeverCuttingIt) {
    LocaleScope locale("ru_RU");
    QWidget window;
    skin::applySkin(&window, "Techno2.skn");
    auto* narrow = new SkinNumericEdit(&window);
    auto* wide = new SkinNumericEdit(&window);
    for (SkinNumericEdit* edit : {narrow, wide}) {
        edit->setFont(skin::layoutFont("Arial", 12, true));
        edit->setAlignment(Qt::AlignCenter);
        edit->setDecimals(3);
    }
    // The two boxes share their height and differ in width alone, so a difference between them
    // comes from the room for the figure.
    narrow->setGeometry(0, 0, 41, 19);
    wide->setGeometry(0, 30, 200, 19);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    narrow->setValue(1.5);
    ASSERT_EQ(narrow->text(), "1,500");
    EXPECT_EQ(narrow->font().pixelSize(), 12); // fits as it is
    // The figure grows from five characters to seven. The font has to drop below 12 pixels but not
    // under the minimum, must stay bold, and the text must fit in textRoom().
    narrow->setValue(-16.5);
    ASSERT_EQ(narrow->text(), "-16,500");
    EXPECT_LT(narrow->font().pixelSize(), 12);
    EXPECT_GE(narrow->font().pixelSize(), SkinNumericEdit::kMinimumPixels);
    EXPECT_LE(QFontMetrics(narrow->font()).horizontalAdvance(narrow->text()), narrow->textRoom());
    EXPECT_TRUE(narrow->font().bold());

    // The wide box takes over the reduced font, so both draw the same figure at the same size.
    // Fewer dark pixels in the narrow one then mean that part of the figure is missing.
    wide->setFont(narrow->font());
    wide->setValue(-16.5);
    ASSERT_EQ(wide->font(), narrow->font());
    const int whole = darkPixels(*wide);
    // Makes sure that something was drawn at all; two blank boxes would agree with each other just
    // as well.
    ASSERT_GT(whole, 20);
    // The tolerance is about 3 percent by integer division: for 150 dark pixels it is 5.
    EXPECT_NEAR(darkPixels(*narrow), whole, whole / 30) << "the figure is cut";

    // A short figure again: the layout's size comes back.
    narrow->setValue(2.0);
    // The reduced size must not become the new starting point, or the font could shrink and not
    // grow back.
    EXPECT_EQ(narrow->font().pixelSize(), 12);
}

TEST(SkinSlider, RaisesChangeOnlyForANewValue) {
    skin::SkinSlider slider;
    EXPECT_EQ(slider.minimum(), 0);
    EXPECT_EQ(slider.maximum(), 100);
    EXPECT_EQ(slider.value(), 0);
    EXPECT_EQ(slider.pageStep(), 10);
    EXPECT_EQ(slider.orientation(), Qt::Horizontal);

    int changes = 0;
    slider.onChange = [&] { ++changes; };
    struct Case {
        int set;
        int value;
        int changes;
    };
    // The cases run in order on one slider, and changes is the running total. 150 is held at the
    // maximum 100 and counts as the second change; 200 ends at 100 too and adds nothing. -5 is
    // held at 0, the third change, and setting 0 again adds nothing.
    const Case cases[] = {{30, 30, 1},   {30, 30, 1}, {150, 100, 2},
                          {200, 100, 2}, {-5, 0, 3},  {0, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        slider.setValue(c.set);
        EXPECT_EQ(slider.value(), c.value);
        EXPECT_EQ(changes, c.changes);
    }
}

TEST(SkinRadioGroup, FillsColumnsAndRaisesClickOnANewItem) {
    skin::SkinRadioGroup group(QStringLiteral("Выбор угла шарнира (гр)"));
    skin::place(&group, 16, 504, 161, 137);
    group.setColumns(2);
    group.setItems({"0", "5", "10", "15", "20", "25", "30", "35"});
    EXPECT_EQ(group.items().size(), 8);
    // -1 stands for no item chosen, which is the state after the items are filled in.
    EXPECT_EQ(group.itemIndex(), -1);

    // Column by column: items 0-3 on the left, 4-7 on the right.
    const QRect first = group.button(0)->geometry();
    EXPECT_EQ(group.button(3)->geometry().left(), first.left());
    EXPECT_GT(group.button(3)->geometry().top(), group.button(2)->geometry().top());
    EXPECT_EQ(group.button(4)->geometry().top(), first.top());
    EXPECT_GT(group.button(4)->geometry().left(), first.left());
    // Button 7 is the last of the right column, so its lower right corner bounds the whole grid of
    // 2 columns by 4 rows.
    EXPECT_LE(group.button(7)->geometry().bottom(), group.height());
    EXPECT_LE(group.button(7)->geometry().right(), group.width());

    int clicks = 0;
    group.onClick = [&] { ++clicks; };
    // Choosing an item from code raises onClick just as a user's click does, provided that the
    // index is new.
    group.setItemIndex(0);
    EXPECT_EQ(group.itemIndex(), 0);
    EXPECT_EQ(clicks, 1);
    group.setItemIndex(0);
    EXPECT_EQ(clicks, 1);
    group.button(5)->click(); // the user picks "25"
    EXPECT_EQ(group.itemIndex(), 5);
    EXPECT_EQ(clicks, 2);
    // Clearing the choice changes the index but raises no click, so handlers are not called with
    // nothing chosen.
    group.setItemIndex(-1);
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_EQ(clicks, 2);
}

TEST(SkinControls, HandlerErrorsGoToTheErrorSink) {
    // Set up before the handlers run, so that it is there to collect their messages in the order
    // they were raised.
    CapturedErrors errors;
    skin::SkinSlider slider;
    slider.onChange = [] { throw std::runtime_error("slider failed"); };
    skin::SkinButton button;
    button.onClick = [] { throw std::runtime_error("button failed"); };

    // Neither call may let the exception out. Qt does not support exceptions passing through its
    // signal delivery, so the control has to catch them and hand over the message.
    slider.setValue(10);
    button.click();

    ASSERT_EQ(errors.messages.size(), 2u);
    EXPECT_EQ(errors.messages[0], "slider failed");
    EXPECT_EQ(errors.messages[1], "button failed");
}

TEST(SkinButton, ClickHintAndCursor) {
    QWidget parent;
    skin::SkinButton button(&parent);
    EXPECT_EQ(button.size(), QSize(skin::SkinButton::kDefaultSize, skin::SkinButton::kDefaultSize));

    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    button.click();
    button.click();
    EXPECT_EQ(clicks, 2);

    // The hint and the tooltip are kept apart. Switching the hint off empties the tooltip but
    // keeps the text, which is how switching it on again can restore it without another setHint.
    skin::setHint(&button, QStringLiteral("Включить анимацию"));
    EXPECT_TRUE(skin::showHint(&button));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Включить анимацию"));
    skin::setShowHint(&button, false);
    EXPECT_TRUE(button.toolTip().isEmpty());
    EXPECT_EQ(skin::hint(&button), QStringLiteral("Включить анимацию"));
    skin::setShowHint(&button, true);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Включить анимацию"));

    button.setHandCursor(true);
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    button.setHandCursor(false);
    EXPECT_NE(button.cursor().shape(), Qt::PointingHandCursor);

    QPixmap picture(24, 24);
    picture.fill(Qt::red);
    button.setPicture(picture);
    // The icon size follows the picture, so a 24 x 24 picture is not scaled to some other size.
    EXPECT_EQ(button.iconSize(), QSize(24, 24));
    EXPECT_FALSE(button.icon().isNull());
}

TEST(SkinGauge, TextIsProgressTextThenTruncatedPercent) {
    const QString prefix = QStringLiteral("Подождите пожалуйста. Идёт загрузка - ");
    struct Case {
        int min, max, value;
        bool showText, showPercent;
        QString expected;
    };
    // The percent is the share of the range that has been covered: for 10 to 20 at 15 it is 5 *
    // 100 / 10 = 50. It is cut, not rounded, so 2 of 3 shows 66 and 100 appears when the value
    // reaches the maximum.
    const Case cases[] = {
        {0, 100, 0, true, true, prefix + "0%"},
        {0, 100, 93, true, true, prefix + "93%"},
        {0, 100, 100, true, true, prefix + "100%"},
        {0, 3, 2, true, true, prefix + "66%"}, // 66.7 truncated
        {10, 20, 15, true, true, prefix + "50%"},
        {0, 100, 30, false, true, "30%"},
        {0, 100, 30, true, false, prefix},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        skin::SkinGauge gauge;
        gauge.setRange(c.min, c.max);
        gauge.setValue(c.value);
        gauge.setProgressText(prefix);
        gauge.setShowProgressText(c.showText);
        gauge.setShowPercent(c.showPercent);
        // With the percent switched off the progress text stands as it is, its trailing dash and
        // space included.
        EXPECT_EQ(gauge.text(), c.expected);
    }
}

TEST(SkinControls, LayoutPlacementAndCaptions) {
    QWidget window;
    skin::SkinGroupBox group(QStringLiteral("Движения:"), &window);
    skin::place(&group, 8, 8, 153, 521);
    skin::SkinLabel label(QStringLiteral("Выбора передачи"), &group);
    skin::place(&label, 24, 24, 113, 25);
    label.setAlignment(Qt::AlignCenter);
    skin::SkinButton button(&group);
    // Without a width and height the button keeps its default size, which the last check gives as
    // 33 x 33.
    skin::place(&button, 40, 56);

    EXPECT_EQ(group.geometry(), QRect(8, 8, 153, 521));
    EXPECT_EQ(group.title(), QStringLiteral("Движения:"));
    EXPECT_EQ(group.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(label.geometry(), QRect(24, 24, 113, 25));
    EXPECT_NE(label.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(button.geometry(), QRect(40, 56, 33, 33));
}

TEST(SkinFonts, WindowsFamiliesResolveToAFontWithCyrillic) {
    // The substitutes have to be in place before the fonts below are looked up by their Windows
    // names.
    skin::installFontSubstitutes();
    for (const char* family : {"Arial", "Tahoma", "MS Sans Serif"}) {
        SCOPED_TRACE(family);
        EXPECT_EQ(QFont::substitute(QString::fromLatin1(family)).toLower(),
                  QStringLiteral("liberation sans"));
        const QFont font = skin::layoutFont(QString::fromLatin1(family), 13, true);
        EXPECT_EQ(font.pixelSize(), 13);
        EXPECT_TRUE(font.bold());
        // QFontInfo tells which font is really in use, while the substitute table holds just a
        // name to try. This check therefore needs Liberation Sans to be installed on the machine.
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
        EXPECT_TRUE(QFontMetrics(font).inFontUcs4(U'Ж'));
    }
}

TEST(SkinFonts, ALabelTooNarrowForItsTextGetsASmallerFontDownToTheMinimum) {
    skin::installFontSubstitutes();
    const QString text = QString::fromUtf8("Угол рычага водителя:");
    struct Case {
        int width;
        bool shrinks;
    };
    // 400 pixels hold the text at its full size, 120 call for a smaller one, and 10 are too few at
    // a readable size, so the font must stop at 8.
    for (const Case& c : {Case{400, false}, Case{120, true}, Case{10, true}}) {
        SCOPED_TRACE(c.width);
        skin::SkinStdLabel label(text);
        label.setFont(skin::layoutFont("MS Sans Serif", 11, true));
        label.setGeometry(0, 0, c.width, 13);
        skin::shrinkFontToFit(&label);
        const int size = label.font().pixelSize();
        EXPECT_EQ(size < 11, c.shrinks);
        EXPECT_GE(size, 8);
        EXPECT_TRUE(label.font().bold());
        // At 8 pixels the text may still be wider than the label, as it is bound to be at width
        // 10, so the fit is required above that size alone.
        if (size > 8) { // fits, and one pixel more would not
            EXPECT_LE(QFontMetrics(label.font()).horizontalAdvance(text), c.width);
        }
        if (c.shrinks && size > 8) {
            QFont larger = label.font();
            larger.setPixelSize(size + 1);
            EXPECT_GT(QFontMetrics(larger).horizontalAdvance(text), c.width);
        }
    }
    // A name shown later: a long one shrinks, a short one gets the full size back.
    skin::SkinStdLabel label(text);
    label.setFont(skin::layoutFont("MS Sans Serif", 11, true));
    label.setGeometry(0, 0, 120, 13);
    skin::shrinkFontToFit(&label);
    EXPECT_LT(label.font().pixelSize(), 11);
    label.setText(QString::fromUtf8("Вал"));
    // A new text is not fitted by itself; the call has to be repeated. It starts again from the
    // layout's 11 pixels and not from the size left by the long text.
    skin::shrinkFontToFit(&label);
    EXPECT_EQ(label.font().pixelSize(), 11);
}

// Names of parts in a 137 x 17 framed label over a slider, as the tools have
// them: one line while a readable font holds the name, else two lines in a
// taller label, and back to its own place for a short name.
TEST(FitTextToLabel, OneLineThenTwoWithinTheParent) {
    QWidget group;
    group.resize(161, 97);
    skin::applySkin(&group, "Techno2.skn");
    auto* label = new skin::SkinLabel(&group);
    label->setFont(skin::layoutFont("Arial", 13, true));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(8, 32, 137, 17);
    // The layout's own place, noted before the first fitting. One-line names must end up exactly
    // here, and two-line ones centred on it.
    const QRect place = label->geometry();
    group.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&group));

    struct Case {
        const char* name;
        bool twoLines;
    };
    const Case cases[] = {
        {"Вал", false},
        {"Бортовая передача", false},
        {"Картер моста с угловым редуктором", true},
        {"Ведущая шестерня углового редуктора", true},
        {"Фиксаторы", false},
    };
    // One label serves the cases in order, so the last name, which follows two wrapped ones, shows
    // that wrapping and extra height are undone.
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        label->setText(name);
        skin::fitTextToLabel(label);
        EXPECT_EQ(label->wordWrap(), c.twoLines);
        EXPECT_GE(label->font().pixelSize(), 8);
        const QFontMetrics metrics(label->font());
        // The area inside the frame, which is less than the label's full size and is what the text
        // really has.
        const QRect room = label->contentsRect();
        // Measured with wrapping just where the label wraps, so the rectangle covers both lines of
        // a long name.
        const QRect needed =
            metrics.boundingRect(room, (c.twoLines ? Qt::TextWordWrap : 0) | Qt::AlignCenter, name);
        EXPECT_LE(needed.width(), room.width());
        EXPECT_LE(needed.height(), room.height());
        if (c.twoLines) {
            EXPECT_GT(label->height(), place.height());
            // The label grows up and down by equal parts. One pixel is allowed because an odd
            // growth cannot be split evenly.
            EXPECT_NEAR(label->geometry().center().y(), place.center().y(), 1);
            // Two lines have to keep a larger font than the 8 pixels accepted for one line.
            EXPECT_GE(label->font().pixelSize(), 9);
        } else {
            EXPECT_EQ(label->geometry(), place);
        }
        // The taller label must still lie within the 161 x 97 parent, which would otherwise cut it
        // off.
        EXPECT_TRUE(group.rect().contains(label->geometry()));
    }
}

} // namespace
