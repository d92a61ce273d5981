#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <functional>

class QButtonGroup;
class QPixmap;

namespace skin {

// Layouts place every control absolutely: left, top, width and height in
// pixels of its parent's area.
void place(QWidget* control, int left, int top, int width, int height);
void place(QWidget* control, int left, int top);

// A font as layouts give it: family, height in pixels, bold or not. The
// Windows families resolve through installFontSubstitutes().
QFont layoutFont(const QString& family, int pixelSize, bool bold = false);
// Our stand-in fonts run wider than the ones the layouts were drawn with: a
// label whose text would be cut at its right edge gets a smaller font, down to
// `minimumPixels`, so that the whole text shows in its place. Called again
// after the text changed, it starts from the label's first size.
void shrinkFontToFit(QLabel* label, int minimumPixels = 8);
// For a label that shows names of any length: one line, in a font as much
// smaller as the whole text needs down to `readablePixels`; where that is not
// enough, two lines broken between words in the largest font down to
// `minimumPixels` that holds them, the label growing about its middle to the
// height they need. Called again after the text changed, it starts from the
// label's first font and place.
void fitTextToLabel(QLabel* label, int readablePixels = 9, int minimumPixels = 8);

// Hints work on any control: the hint is kept even while it is not shown,
// and appears as a tool tip only while showHint is on (the default).
void setHint(QWidget* control, const QString& text);
QString hint(const QWidget* control);
void setShowHint(QWidget* control, bool show);
bool showHint(const QWidget* control);

// Framed label.
class SkinLabel : public QLabel {
    Q_OBJECT
public:
    explicit SkinLabel(QWidget* parent = nullptr);
    SkinLabel(const QString& text, QWidget* parent = nullptr);
};

// Plain label without a frame.
class SkinStdLabel : public QLabel {
    Q_OBJECT
public:
    explicit SkinStdLabel(const QString& text = {}, QWidget* parent = nullptr);
};

// Group box; its caption is centred, children are placed from its top-left corner.
class SkinGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit SkinGroupBox(const QString& caption = {}, QWidget* parent = nullptr);
};

// Group of radio buttons laid out in columns below the caption, filled
// column by column.
class SkinRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit SkinRadioGroup(const QString& caption = {}, QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    QStringList items() const;
    int columns() const { return m_columns; }
    void setColumns(int columns);

    // -1 when nothing is selected.
    int itemIndex() const;
    void setItemIndex(int index);

    QRadioButton* button(int index) const;

    // Raised when the selected item changes, by the user or by setItemIndex.
    // Errors go to skin::reportError.
    std::function<void()> onClick;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    QButtonGroup* m_group;
    QList<QRadioButton*> m_buttons;
    int m_columns = 1;
};

// Picture and/or text button (also serves where layouts have speed buttons).
class SkinButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kDefaultSize = 33;

    explicit SkinButton(QWidget* parent = nullptr);
    SkinButton(const QString& text, QWidget* parent = nullptr);

    // Shows the picture at its own size.
    void setPicture(const QPixmap& picture);

    bool handCursor() const { return m_handCursor; }
    void setHandCursor(bool on);

    // Raised on every click; errors go to skin::reportError.
    std::function<void()> onClick;

private:
    void init();
    bool m_handCursor = false;
};

// Numeric box used as a read-out. Shows the value in fixed-point notation with
// the current locale's decimal separator, or rounded to an integer (halves to
// even), never clamped; value() gives back the double last written, unrounded.
// An output only: it takes no focus, shows no caret and takes no typing. A
// figure too wide for the box in its font is shown in a smaller one, down to
// kMinimumPixels.
class SkinNumericEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class ValueType { Float, Integer };
    static constexpr int kDefaultDecimals = 2;
    static constexpr int kMinimumPixels = 8;

    explicit SkinNumericEdit(QWidget* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);

    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);

    ValueType valueType() const { return m_valueType; }
    void setValueType(ValueType type);

    // The text shown for a value, in the current default QLocale.
    static QString format(double value, int decimals, ValueType type = ValueType::Float);

    // The width a figure may take without being cut or scrolled.
    int textRoom() const;

private:
    void refresh();

    double m_value = 0.0;
    int m_decimals = kDefaultDecimals;
    ValueType m_valueType = ValueType::Float;
    bool m_written = false;
};

// Horizontal slider, 0 to 100 in steps of 10 by default.
class SkinSlider : public QSlider {
    Q_OBJECT
public:
    explicit SkinSlider(QWidget* parent = nullptr);

    // Raised only when the value really changes, by the user or by setValue.
    // Errors go to skin::reportError.
    std::function<void()> onChange;
};

// Progress gauge whose text is the progress text, then the percentage as a
// whole number (truncated), then the percent suffix.
class SkinGauge : public QProgressBar {
    Q_OBJECT
public:
    explicit SkinGauge(QWidget* parent = nullptr);

    QString progressText() const { return m_progressText; }
    void setProgressText(const QString& text);
    QString percentSuffix() const { return m_suffix; }
    void setPercentSuffix(const QString& suffix);
    bool showProgressText() const { return m_showProgressText; }
    void setShowProgressText(bool on);
    bool showPercent() const { return m_showPercent; }
    void setShowPercent(bool on);

    int percent() const;
    QString text() const override;

private:
    QString m_progressText;
    QString m_suffix = QStringLiteral("%");
    bool m_showProgressText = true;
    bool m_showPercent = true;
};

} // namespace skin
