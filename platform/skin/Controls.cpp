/*
 * Adapts Qt widgets to fixed pixel layouts: labels, radio groups, buttons, number boxes, sliders
 * and gauges, with helpers for placing, hints and font fitting. Facts that must outlast a call,
 * such as hints, a control's first font size and a label's first geometry, are kept as dynamic
 * properties on the widget itself, so the helpers work on plain Qt widgets too. User actions
 * travel from a Qt signal to the control's std::function member, which is run through runGuarded.
 */
#include "platform/skin/Controls.h"

#include "platform/skin/Errors.h"

#include <QButtonGroup>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace skin {
namespace {

constexpr const char* kHintProperty = "skinHint";
constexpr const char* kShowHintProperty = "skinShowHint";

// Must follow each change of either property, as Qt sees only the tooltip; an empty one shows
// nothing.
void refreshToolTip(QWidget* control) {
    control->setToolTip(showHint(control) ? hint(control) : QString());
}

// A half is settled by rounding v / 2 and doubling: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2
// * round(1.75) = 4.
double roundHalfToEven(double v) {
    const double r = std::round(v); // halves away from zero
    if (std::fabs(v - std::trunc(v)) == 0.5)
        return 2.0 * std::round(v / 2.0);
    return r;
}

} // namespace

void place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
}

void place(QWidget* control, int left, int top) {
    control->move(left, top);
}

QFont layoutFont(const QString& family, int pixelSize, bool bold) {
    QFont font(family);
    // A pixel size keeps the text in step with pixel coordinates, whatever the screen's resolution
    // in dots per inch.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

namespace {

// Gives `control` the largest font, from the size it was first given down to
// `minimumPixels`, at which `text` takes at most `room` pixels. Starting from
// the first size each time lets a shorter text get its full size back.
// The pixel size of the font the control was first fitted with.
int fullPixelSize(QWidget* control) {
    static const char* const kFullSize = "skinFullPixelSize";
    // Recorded on the first call only, so the control must have its intended font by then; a
    // larger font set later does not raise the limit. QFontInfo yields pixels even for a font
    // specified in points, where QFont::pixelSize() returns -1.
    if (!control->property(kFullSize).isValid())
        control->setProperty(kFullSize, QFontInfo(control->font()).pixelSize());
    return control->property(kFullSize).toInt();
}

void fitFontToWidth(QWidget* control, const QString& text, int room, int minimumPixels) {
    QFont font = control->font();
    font.setPixelSize(fullPixelSize(control));
    // Stops at the minimum even if the text is still too wide, so callers that need a true fit
    // must measure again.
    while (font.pixelSize() > minimumPixels && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(font.pixelSize() - 1);
    if (font != control->font())
        control->setFont(font);
}

} // namespace

void shrinkFontToFit(QLabel* label, int minimumPixels) {
    fitFontToWidth(label, label->text(), label->contentsRect().width(), minimumPixels);
}

// Tries one line first, shrinking no further than readablePixels. If that is still too wide, it
// wraps to two lines, starting again at the full size and going down to minimumPixels if need be.
void fitTextToLabel(QLabel* label, int readablePixels, int minimumPixels) {
    static const char* const kFirstPlace = "skinFirstGeometry";
    // The geometry of the first call is the reference for all later ones, so the label must be
    // placed before then. Without this reset, a label enlarged for a long text would stay enlarged
    // for a short one.
    if (!label->property(kFirstPlace).isValid())
        label->setProperty(kFirstPlace, label->geometry());
    const QRect first = label->property(kFirstPlace).toRect();
    label->setWordWrap(false);
    label->setGeometry(first);
    const QString text = label->text();
    const int room = label->contentsRect().width();
    fitFontToWidth(label, text, room, readablePixels);
    if (QFontMetrics(label->font()).horizontalAdvance(text) <= room)
        return;

    // Two lines, broken where the label itself breaks them, in the largest
    // font that holds each line whole.
    QFont font = label->font();
    QRect lines;
    for (int pixels = fullPixelSize(label); pixels >= minimumPixels; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        lines = metrics.boundingRect(QRect(0, 0, room, 4 * metrics.lineSpacing()),
                                     Qt::TextWordWrap | Qt::AlignHCenter, text);
        // The width can exceed the room despite wrapping when a single word is too long. If no
        // size passes, the last one tried, minimumPixels, is used.
        if (lines.width() <= room && lines.height() <= 2 * metrics.lineSpacing())
            break;
    }
    label->setFont(font);
    label->setWordWrap(true);
    // The label grows about its middle to hold both lines, inside its parent.
    const int frame = first.height() - label->contentsRect().height();
    // The frame is what the label's border takes from its height. With a first top of 100 and
    // height of 20, lines of 32 and a frame of 2 give height 34 and top 100 - 14 / 2 = 93.
    const int height = std::max(first.height(), lines.height() + frame);
    int top = first.top() - (height - first.height()) / 2;
    if (const QWidget* parent = label->parentWidget())
        top = std::clamp(top, 0, std::max(0, parent->height() - height));
    label->setGeometry(first.left(), top, first.width(), height);
}

void setHint(QWidget* control, const QString& text) {
    control->setProperty(kHintProperty, text);
    refreshToolTip(control);
}

QString hint(const QWidget* control) {
    return control->property(kHintProperty).toString();
}

void setShowHint(QWidget* control, bool show) {
    control->setProperty(kShowHintProperty, show);
    refreshToolTip(control);
}

// A control whose property was never set shows its hint.
bool showHint(const QWidget* control) {
    const QVariant v = control->property(kShowHintProperty);
    return !v.isValid() || v.toBool();
}

// ---------------------------------------------------------------------------

SkinLabel::SkinLabel(QWidget* parent) : SkinLabel(QString(), parent) {}

SkinLabel::SkinLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

SkinStdLabel::SkinStdLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // Layouts give only the top-left corner of plain labels.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

SkinGroupBox::SkinGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    setAlignment(Qt::AlignHCenter);
}

// ---------------------------------------------------------------------------

SkinRadioGroup::SkinRadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)) {
    setAlignment(Qt::AlignHCenter);
    m_group->setExclusive(true);
    // Changing the choice toggles two buttons, the old one off and the new one on; only the second
    // counts, so the handler runs once. It also runs when the program checks a button through
    // setItemIndex.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (!checked || !onClick)
            return;
        // Runs a copy, so the handler may replace or clear onClick without destroying the function
        // being executed.
        const std::function<void()> handler = onClick;
        runGuarded(handler);
    });
}

// Replaces all buttons without calling onClick. The new ones start unchecked, so itemIndex() is -1
// afterwards and a wanted choice must be set again.
void SkinRadioGroup::setItems(const QStringList& items) {
    const QSignalBlocker blocker(m_group);
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setFocusPolicy(Qt::NoFocus);
        // The id equals the item's index, which lets itemIndex() return checkedId() directly.
        m_group->addButton(button, i);
        m_buttons.append(button);
        // Qt keeps a child hidden if it is added to a parent that is already visible, so it has to
        // be shown explicitly.
        button->show();
    }
    arrange();
}

QStringList SkinRadioGroup::items() const {
    QStringList result;
    for (const QRadioButton* button : m_buttons)
        result << button->text();
    return result;
}

void SkinRadioGroup::setColumns(int columns) {
    // At least one column, since arrange() divides by this number.
    m_columns = std::max(1, columns);
    arrange();
}

int SkinRadioGroup::itemIndex() const {
    return m_group->checkedId();
}

// Any index outside the list clears the choice, and does so silently; a valid new index reaches
// onClick through the toggle signal.
void SkinRadioGroup::setItemIndex(int index) {
    if (index == itemIndex())
        return;
    if (index < 0 || index >= m_buttons.size()) {
        // An exclusive group cannot uncheck its last button directly.
        const QSignalBlocker blocker(m_group);
        m_group->setExclusive(false);
        for (QRadioButton* button : m_buttons)
            button->setChecked(false);
        m_group->setExclusive(true);
        return;
    }
    m_buttons[index]->setChecked(true);
}

QRadioButton* SkinRadioGroup::button(int index) const {
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

void SkinRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    arrange();
}

void SkinRadioGroup::arrange() {
    if (m_buttons.isEmpty())
        return;
    constexpr int kCaptionHeight = 22;
    constexpr int kMargin = 6;
    // Rounded up, and filled column by column: 5 items in 2 columns give (5 + 1) / 2 = 3 per
    // column, so items 0 to 2 stand in the first and item 3 starts the second. Pixels left over by
    // the integer divisions below stay free at the right and bottom.
    const int perColumn = (int(m_buttons.size()) + m_columns - 1) / m_columns;
    const QRect area = rect().adjusted(kMargin, kCaptionHeight, -kMargin, -kMargin / 2);
    const int columnWidth = area.width() / m_columns;
    const int rowHeight = area.height() / perColumn;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int column = i / perColumn;
        const int row = i % perColumn;
        m_buttons[i]->setGeometry(area.left() + column * columnWidth, area.top() + row * rowHeight,
                                  columnWidth, rowHeight);
    }
}

// ---------------------------------------------------------------------------

SkinButton::SkinButton(QWidget* parent) : QPushButton(parent) {
    init();
}

SkinButton::SkinButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    init();
}

void SkinButton::init() {
    resize(kDefaultSize, kDefaultSize);
    // Clicking the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        if (!onClick)
            return;
        // Copied for the same reason as in the radio group: the handler may reassign onClick while
        // it runs.
        const std::function<void()> handler = onClick;
        runGuarded(handler);
    });
}

void SkinButton::setPicture(const QPixmap& picture) {
    setIcon(QIcon(picture));
    // Without this the style's default icon size would apply and a larger picture would be scaled
    // down.
    setIconSize(picture.size());
}

void SkinButton::setHandCursor(bool on) {
    m_handCursor = on;
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

// ---------------------------------------------------------------------------

SkinNumericEdit::SkinNumericEdit(QWidget* parent) : QLineEdit(QStringLiteral("0"), parent) {
    // An output only: no focus, no caret, nothing typed.
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
}

// Width in pixels left for the figure: a contents rectangle of 60 without text margins leaves 60 -
// 4 - 2 = 54.
int SkinNumericEdit::textRoom() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    // The line edit keeps 2 pixels free on each side, and a text that leaves no
    // pixel for the cursor is scrolled instead of aligned.
    return contents.width() - 2 * 2 - 2;
}

void SkinNumericEdit::setValue(double value) {
    m_value = value;
    // Has to be set before refresh(), which does nothing until then. Decimals or type set earlier
    // are stored and take effect with this first value.
    m_written = true;
    refresh();
}

void SkinNumericEdit::setDecimals(int decimals) {
    m_decimals = std::max(0, decimals);
    refresh();
}

void SkinNumericEdit::setValueType(ValueType type) {
    m_valueType = type;
    refresh();
}

void SkinNumericEdit::refresh() {
    // Until the program writes a value the box keeps the text of its layout.
    if (!m_written)
        return;
    const QString text = format(m_value, m_decimals, m_valueType);
    // Our stand-in fonts run wider than the layouts' own: a figure gets a
    // smaller font rather than lose a digit at the box's edge.
    fitFontToWidth(this, text, textRoom(), kMinimumPixels);
    setText(text);
    // A figure still wider than the box shows its sign and first digits.
    setCursorPosition(0);
}

// Not-a-number and infinities get fixed words, and other values follow the default locale without
// group separators. For Integer the decimals are ignored and halves go to the even neighbour, so
// 2.5 is shown as 2.
QString SkinNumericEdit::format(double value, int decimals, ValueType type) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = type == ValueType::Integer ? locale.toString(roundHalfToEven(value), 'f', 0)
                                              : locale.toString(value, 'f', std::max(0, decimals));

    // A value that rounds to zero is shown as zero, without a minus sign.
    const QString minus = locale.negativeSign();
    if (text.startsWith(minus)) {
        bool allZero = true;
        // Looks at digit values rather than the character '0', as a locale may use other digits.
        // With two decimals, -0.004 is written as -0.00 and becomes 0.00, while -0.01 keeps its
        // sign.
        for (QChar c : text.mid(minus.size()))
            if (c.isDigit() && c.digitValue() != 0)
                allZero = false;
        if (allZero)
            text.remove(0, minus.size());
    }
    return text;
}

// ---------------------------------------------------------------------------

SkinSlider::SkinSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setRange(0, 100);
    setSingleStep(10);
    setPageStep(10);
    setValue(0);
    // The signal comes with any change of value, whether the user or the program made it, but not
    // when the same value is set again.
    connect(this, &QSlider::valueChanged, this, [this] {
        if (!onChange)
            return;
        const std::function<void()> handler = onChange;
        runGuarded(handler);
    });
}

// ---------------------------------------------------------------------------

SkinGauge::SkinGauge(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
}

void SkinGauge::setProgressText(const QString& text) {
    m_progressText = text;
    // Only schedules a repaint; the new string is picked up when the progress bar asks for text()
    // while painting.
    update();
}

void SkinGauge::setPercentSuffix(const QString& suffix) {
    m_suffix = suffix;
    update();
}

void SkinGauge::setShowProgressText(bool on) {
    m_showProgressText = on;
    update();
}

void SkinGauge::setShowPercent(bool on) {
    m_showPercent = on;
    update();
}

int SkinGauge::percent() const {
    // Computed in 64 bits, because the span of two ints and the product with 100 can both overflow
    // an int. An empty range gives 0, and fractions are cut off: 2 of 0..3 is 200 / 3 = 66.
    const qint64 span = qint64(maximum()) - minimum();
    if (span <= 0)
        return 0;
    return static_cast<int>((qint64(value()) - minimum()) * 100 / span);
}

// Overrides what the bar paints: with the text "Reading ", the suffix "%" and both parts on, 40 of
// 100 gives "Reading 40%". With both off the string is empty.
QString SkinGauge::text() const {
    QString result;
    if (m_showProgressText)
        result += m_progressText;
    if (m_showPercent)
        result += QString::number(percent()) + m_suffix;
    return result;
}

} // namespace skin
