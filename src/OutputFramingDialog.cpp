// The Output Framing dialog: its controls and their values.
#include "OutputFramingDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

// Every control and layout below is owned by its Qt parent.
// NOLINTBEGIN(cppcoreguidelines-owning-memory)
OutputFramingDialog::OutputFramingDialog(const varno::FramingOptions& framing,
                                         const varno::TextStyle& style, QWidget* parent)
    : QDialog(parent) {
    // The object names give the form and each control a fixed name by which they can be found with
    // Qt's findChild, apart from their visible labels.
    setObjectName(QStringLiteral("OutputFramingForm"));
    setWindowTitle(QStringLiteral("Output Framing"));
    auto* form = new QFormLayout;
    exactCentre_ = new QCheckBox(QStringLiteral("Disk centre exactly in the middle"), this);
    exactCentre_->setObjectName(QStringLiteral("ExactCentreBox"));
    exactCentre_->setChecked(framing.exactCentre);
    exactCentre_->setToolTip(
        QStringLiteral("Resample the picture so the fitted centre lies on the output's centre "
                       "to a fraction of a pixel, instead of cutting it 1:1"));
    form->addRow(exactCentre_);
    radius_ = new QSpinBox(this);
    radius_->setObjectName(QStringLiteral("RadiusBox"));
    // A radius of 0 is the lowest value, so the box shows "as in the picture" in place of a
    // number; framing() then returns 0.
    radius_->setRange(0, static_cast<int>(varno::kMostFramedSide));
    radius_->setSpecialValueText(QStringLiteral("as in the picture"));
    radius_->setSuffix(QStringLiteral(" px"));
    radius_->setValue(framing.radius);
    form->addRow(QStringLiteral("Disk radius:"), radius_);
    sampler_ = new QComboBox(this);
    sampler_->setObjectName(QStringLiteral("SamplerBox"));
    // The items stand in the same order as the FramingSampler values, because the index is cast to
    // the enum and back, here and in framing(); a new sampler must be added at the same position
    // in both.
    sampler_->addItems(
        {QStringLiteral("bilinear"), QStringLiteral("bicubic"), QStringLiteral("lanczos3")});
    sampler_->setCurrentIndex(static_cast<int>(framing.sampler));
    form->addRow(QStringLiteral("Sampler:"), sampler_);
    anchor_ = new QCheckBox(QStringLiteral("Count each text's X, Y from its own corner"), this);
    anchor_->setObjectName(QStringLiteral("AnchorBox"));
    // Checked stands for Corners alone; any other anchor shows unchecked and comes back from
    // textStyle() as TopLeft.
    anchor_->setChecked(style.anchor == varno::TextAnchor::Corners);
    form->addRow(anchor_);
    points_ = new QSpinBox(this);
    points_->setObjectName(QStringLiteral("TextPointsBox"));
    points_->setRange(4, 400);
    points_->setSuffix(QStringLiteral(" pt"));
    // The size is cut to a whole number, and the spin box clamps a value outside 4 to 400 to the
    // nearer end.
    points_->setValue(static_cast<int>(style.points));
    form->addRow(QStringLiteral("Text size:"), points_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &OutputFramingDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &OutputFramingDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// The options are built fresh from the controls, so any field the dialog has no control for keeps
// its default. For example, with the box unchecked and radius 0, samplerChosen is false; with a
// radius of 500, it is true.
varno::FramingOptions OutputFramingDialog::framing() const {
    varno::FramingOptions framing;
    framing.exactCentre = exactCentre_->isChecked();
    framing.radius = radius_->value();
    framing.sampler = static_cast<varno::FramingSampler>(sampler_->currentIndex());
    framing.samplerChosen = framing.exactCentre || framing.radius > 0;
    return framing;
}

// A fresh style as well: only the anchor and the size come from the controls.
varno::TextStyle OutputFramingDialog::textStyle() const {
    varno::TextStyle style;
    style.anchor = anchor_->isChecked() ? varno::TextAnchor::Corners : varno::TextAnchor::TopLeft;
    style.points = points_->value();
    return style;
}
// NOLINTEND(cppcoreguidelines-owning-memory)
