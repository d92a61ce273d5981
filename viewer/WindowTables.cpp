/*
 * Finds a control's concrete type by trying casts in turn and moves the handler into that type's
 * event member, so table code can connect a row knowing only a QWidget.
 */
#include "viewer/WindowTables.h"

namespace viewer {

void setEventHandler(QWidget& control, std::function<void()> handler) {
    if (auto* button = dynamic_cast<skin::SkinButton*>(&control))
        button->onClick = std::move(handler);
    else if (auto* slider = dynamic_cast<skin::SkinSlider*>(&control))
        slider->onChange = std::move(handler);
    else if (auto* group = dynamic_cast<skin::SkinRadioGroup*>(&control))
        group->onClick = std::move(handler);
    else
        throw std::logic_error("control " + control.objectName().toStdString() +
                               " raises no event to handle");
}

} // namespace viewer
