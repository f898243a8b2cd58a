// The dialog that holds the Sun's orientation: the observation time, the camera, north up,
// and the grid's step and the overlays' colour.
#pragma once

#include <QDialog>

#include "Unit2/SunOptionsText.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

class SunOrientationDialog : public QDialog {
    Q_OBJECT
  public:
    // pictureTime says what time the picture tells and where it comes from, or that no picture
    // is open.
    SunOrientationDialog(const varno::SunChoices& choices, const QString& pictureTime,
                         QWidget* parent = nullptr);

    // What the controls hold; the grid and the compass, switched in the Display menu, as given.
    varno::SunChoices choices() const;

    // A typed time that does not read is named beside the edit and the dialog stays open.
    void accept() override;

  private:
    void ShowSiteEnabled();

    varno::SunChoices given_;
    QLineEdit* time_ = nullptr;
    QLabel* timeFault_ = nullptr;
    QDoubleSpinBox* cameraAngle_ = nullptr;
    QCheckBox* altAzimuth_ = nullptr;
    QDoubleSpinBox* latitude_ = nullptr;
    QDoubleSpinBox* longitude_ = nullptr;
    QCheckBox* northUp_ = nullptr;
    QDoubleSpinBox* gridStep_ = nullptr;
    QComboBox* compassNorth_ = nullptr;
    QComboBox* overlayColour_ = nullptr;
};
