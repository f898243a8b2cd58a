// The dialog of the output's framing: the disk exactly in the middle, its radius, the sampler,
// and the corner texts' anchor and size.
#pragma once

#include <QDialog>

#include "Unit2/CornerPlacement.h"
#include "Unit2/FramedOutput.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

class OutputFramingDialog : public QDialog {
    Q_OBJECT
  public:
    OutputFramingDialog(const varno::FramingOptions& framing, const varno::TextStyle& style,
                        QWidget* parent = nullptr);

    // The sampler counts as chosen only with an exact centre or a radius, as in the options
    // file: without them the output is cut 1:1.
    varno::FramingOptions framing() const;
    varno::TextStyle textStyle() const;

  private:
    QCheckBox* exactCentre_ = nullptr;
    QSpinBox* radius_ = nullptr;
    QComboBox* sampler_ = nullptr;
    QCheckBox* anchor_ = nullptr;
    QSpinBox* points_ = nullptr;
};
