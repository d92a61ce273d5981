#pragma once

// Recording panel of the master-support window (`TFormMasterOpora`).

#include "viewer/RecordingPanel.h"

namespace viewer {

class TFormVideo : public RecordingPanel {
    Q_OBJECT
public:
    explicit TFormVideo(BoundWindow bound, QWidget* parent = nullptr)
        : RecordingPanel("TFormVideo", std::move(bound), parent) {}
};

extern TFormVideo* FormVideo;

} // namespace viewer
