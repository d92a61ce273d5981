#pragma once

// Recording panel of the cable-drive shift window (`TFormMehPerekl`).

#include "viewer/RecordingPanel.h"

namespace viewer {

class TFormVideo1 : public RecordingPanel {
    Q_OBJECT
public:
    explicit TFormVideo1(BoundWindow bound, QWidget* parent = nullptr)
        : RecordingPanel("TFormVideo1", std::move(bound), parent) {}
};

extern TFormVideo1* FormVideo1;

} // namespace viewer
