/*
 * Turns rows of a control table into live Qt widgets. For each row the parent is found first, then
 * a widget of the row's kind is created, and name, place, font and hint are applied the same way
 * for all kinds. Parents are looked up by the object name set here on earlier widgets, so a
 * parent's row must precede its children's.
 */
#include "viewer/ControlLayout.h"

#include "platform/skin/Controls.h"
#include "viewer/ButtonPictures.h"
#include "viewer/RecordGroup.h"

#include <QLabel>

namespace viewer {

namespace {

QPixmap picture(ButtonPicture which) {
    switch (which) {
    case ButtonPicture::Start:
        return startPicture();
    case ButtonPicture::Stop:
        return stopPicture();
    case ButtonPicture::Record:
        return recordPicture();
    case ButtonPicture::Measure:
        return measurePicture();
    case ButtonPicture::None:
        break;
    }
    // A null pixmap; `make` tests for None itself and does not ask for it.
    return {};
}

QWidget* make(QWidget& window, const ControlLayout& c, QWidget* parent) {
    const QString text = QString::fromUtf8(c.text);
    switch (c.kind) {
    case ControlKind::GroupBox:
        return new skin::SkinGroupBox(text, parent);
    case ControlKind::Label: {
        auto* label = new skin::SkinLabel(text, parent);
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
    case ControlKind::Button: {
        auto* button = new skin::SkinButton(parent);
        if (c.picture != ButtonPicture::None)
            button->setPicture(picture(c.picture));
        return button;
    }
    case ControlKind::Slider:
        return new skin::SkinSlider(parent);
    case ControlKind::StdLabel:
        return new skin::SkinStdLabel(text, parent);
    case ControlKind::NumericEdit: {
        auto* box = new skin::SkinNumericEdit(parent);
        box->setDecimals(c.decimals);
        box->setAlignment(Qt::AlignCenter);
        return box;
    }
    case ControlKind::RecordGroup:
        return buildRecordGroup(window, c, parent);
    }
    throw std::logic_error("unknown control kind");
}

} // namespace

QWidget* buildControl(QWidget& window, const ControlLayout& c) {
    QWidget* parent = c.parent ? control<QWidget>(window, c.parent) : &window;
    QWidget* widget = make(window, c, parent);
    widget->setObjectName(QString::fromLatin1(c.name));
    // Both sides must be positive for the size to apply: a place of 120 x 0 sets the position
    // alone.
    if (c.place.w > 0 && c.place.h > 0)
        skin::place(widget, c.place.x, c.place.y, c.place.w, c.place.h);
    else
        skin::place(widget, c.place.x, c.place.y);
    // Must come before the shrinking below, which would otherwise be overwritten by the layout
    // font.
    if (c.fontPixels > 0)
        widget->setFont(skin::layoutFont(QString::fromLatin1(c.fontFamily), c.fontPixels, true));
    if (auto* label = qobject_cast<QLabel*>(widget); label && c.place.w > 0)
        skin::shrinkFontToFit(label);
    // The hint is dereferenced, so a row may leave it empty but not null.
    if (*c.hint)
        skin::setHint(widget, QString::fromUtf8(c.hint));
    skin::setShowHint(widget, c.showHint);
    // Qt keeps a child added to an already visible parent hidden until it is shown.
    widget->show();
    return widget;
}

void buildControls(QWidget& window, std::span<const ControlLayout> controls) {
    for (const ControlLayout& c : controls)
        buildControl(window, c);
}

} // namespace viewer
