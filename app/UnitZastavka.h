#pragma once

#include <QWidget>

class QLabel;

namespace skin {
class SkinGauge;
}

namespace app {

// The splash window shown while the mechanism windows build their scenes.
class TFormZastavka : public QWidget {
    Q_OBJECT
public:
    explicit TFormZastavka(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    skin::SkinGauge* bsSkinGauge1 = nullptr;
};

} // namespace app
