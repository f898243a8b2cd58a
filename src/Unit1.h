// The main window: option controls, the four images, the menus, and the program's start and end.
#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Unit2/CornerPlacement.h"
#include "Unit2/DiskTypes.h"
#include "Unit2/FramedOutput.h"
#include "Unit2/HandFit.h"
#include "Unit2/FitQuality.h"
#include "Unit2/Image.h"
#include "Unit2/PictureView.h"
#include "Unit2/Picture.h"
#include "Unit2/PictureAnalysis.h"
#include "Unit2/OptionsText.h"
#include "Unit2/PictureView.h"
#include "Unit2/PixelRect.h"
#include "Unit2/RotationPlan.h"
#include "Unit2/RotationPresets.h"
#include "Unit2/Settings.h"
#include "Unit2/SunOptionsText.h"
#include "Unit2/WindowFitting.h"
#include "platform/Dialogs.h"
#include "platform/Windows1252Validator.h"

namespace Ui {
class TForm1;
}
class ImageControl;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    // Creating the window runs FormCreate, which may show the welcome window first. helpPage is
    // the page Help > Contents opens.
    TForm1(varno::Dialogs& dialogs, QString helpPage, QWidget* parent = nullptr);
    ~TForm1() override;

    // The window's data, in the order the program declares it. Directories and file names hold
    // the file system's bytes (UTF-8); corner texts hold Windows-1252 bytes, as the settings file
    // does.
    std::string OpenDirectory;
    std::string OpenFileName;
    varno::EdgeTable EdgeTable{};
    varno::DiskFit DiskFit{};
    double RotationAngle = 0.0;  // degrees, clockwise on screen
    bool SkipWelcome = false;
    std::int32_t XSize = 0;  // output size in pixels, border not included
    std::int32_t YSize = 0;
    varno::CornerTexts CornerTexts{};
    std::int32_t TextColour = 0;  // packed 0x00BBGGRR: black or white
    bool BorderOn = false;
    std::int32_t BorderWidth = 0;  // pixels
    std::int32_t BorderColour = 0;
    std::string SaveDirectory;
    std::string SaveFileName;
    std::int32_t ScreenWidth = 0;  // the chosen screen size the window is fitted to
    std::int32_t ScreenHeight = 0;
    // True from a "Create Image" to the next opening: the working image then holds a copy of
    // the output, not the marked picture, and changing an overlay has to cut it again.
    bool WorkingHoldsOutput = false;
    // Where the marked picture differs from the reference image. The marked picture has a pixel
    // store of its own, so marks are drawn and taken off in place; while the output is on show
    // it waits here for the next change of an overlay.
    varno::PixelRect MarkedArea;
    varno::PicturePixels MarkedPicture;

    // What the two file dialogs show; their initial directories persist in the directory file.
    varno::FileDialogRequest OpenDialog1;
    varno::FileDialogRequest SaveDialog1;
    // Every option beyond the settings and directory files, read at start, written at close.
    varno::OptionStore Options;

    // How the pictures are shown: Fit (the default) or a fixed scale; kept in the options.
    varno::ZoomChoice ViewZoom;
    // The fit the last analysis found; DiskFit differs from it while the fit is set by hand.
    varno::DiskFit FoundFit{};
    bool FitSetByHand = false;
    // What the finder said of the last fit it made, shown beside the figures.
    varno::FitQuality FoundQuality{};
    std::vector<varno::PicturePoint> RejectedLimbPoints;
    // The Sun's orientation, the framing and the texts' style; kept in the options file. At
    // their defaults "Create Image" cuts 1:1 as always.
    varno::SunChoices Sun;
    varno::FramingOptions Framing;
    varno::TextStyle TextsStyle;

    // Opens a picture by its name, as the command line, a dropped file and the recent list
    // do: a file that cannot be read is reported and changes nothing, so the former picture
    // stays on show with its figures.
    void OpenPictureFile(const QString& fileName);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void ConnectHandlers();
    void FormCreate();
    void FormClose();

    void LoadDirectoryFile();
    varno::Settings LoadSettings();
    void SaveDirectoryFile();
    void SaveSettings();

    // The output options.
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void Edit4Change();
    void Edit5Change();
    void Edit6Change();
    void Edit7Change();
    void Edit8Change();
    void Edit9Change();
    void Edit10Change();
    void Edit11Change();
    void Edit12Change();
    void Edit13Change();
    void Edit14Change();
    void Edit15Change();
    void CheckBox1Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();

    // The rotation choice.
    void RadioButton5Click();
    void RadioButton6Click();
    void RadioButton7Click();
    void RadioButton8Click();
    void RadioButton9Click();
    void RadioButton10Click();
    void RadioButton11Click();
    void RadioButton12Click();
    void Edit16Change();
    void Edit16Click();
    void ShowRotationAngle();

    // The road of a picture: open, analyse, mark, turn, cut the output, save it.
    void Open1Click();
    void Button1Click();
    void Button2Click();
    void Points1Click();
    void Circle1Click();
    void Save1Click();
    void SaveAs1Click();
    void SaveOutput(const QString& fileName);
    void ShowLoadedPicture(const varno::Picture& picture, const QString& fileName);
    void CreateImage();
    void RotateImage();
    enum class Overlay { Points, Circle };
    void OverlaySwitched(bool switchedOn, Overlay overlay);
    void RemakeOutput();
    void AnalyseWorkingImage();
    void ShowImageLabels();
    void DrawCheckedOverlays();
    void DrawOverlay(Overlay overlay);
    void UnmarkWorkingImage(varno::PicturePixels spareStore = varno::Image());
    static void SetPicture(ImageControl& image, varno::PicturePixels picture);

    // The Sun's orientation, the framing and the overlays that follow them.
    void SunOrientation1Click();
    void OutputFraming1Click();
    void Grid1Click();
    void Compass1Click();
    void LoadChosenOptions();
    bool UsesChosenRoad() const;
    void CreateChosenImage();
    void ShowOutput(varno::PicturePixels output, varno::ImagePlace place);
    void ShowOutputNote(const std::array<bool, 4>& cutTexts, const std::string& timeNote);
    varno::PictureAnalysis ReferenceAnalysis() const;
    QString PictureTimeText() const;

    // The menus.
    void N6404801Click();
    void N8006001Click();
    void N10247681Click();
    void N11528641Click();
    void N128010241Click();
    void N160010241Click();
    void N160012001Click();
    void Exit1Click();
    void Contents1Click();
    void Welcome1Click();
    void About1Click();

    // The picture view: zoom, placement in the view, the hand-set fit.
    void FitToWindow1Click();
    void ActualSize1Click();
    void ZoomIn1Click();
    void ZoomOut1Click();
    void FoundFit1Click();
    void PreciseFinder1Click();
    void ShowRejectedPoints();
    void SetZoom(varno::ZoomChoice zoom);
    void ZoomBy(bool in, std::optional<QPoint> anchor);
    // The new zoom from the scale shown; the picture point under anchor (or the middle of the
    // picture on show) stays where it is.
    void ZoomTo(const std::function<varno::ZoomChoice(double)>& choose,
                std::optional<QPoint> anchor);
    void LayoutPictures();
    varno::PictureArea PictureAreaNow() const;
    bool PictureEvent(ImageControl& image, QEvent* event);
    bool CanSetFitByHand() const;
    void SetFitByHand(const varno::DiskFit& fit, bool redrawMarks);
    void RedrawMarks();
    void RedrawMarksSoon();
    // Before anything reads the marked picture.
    void FlushMarks();
    void ShowFitQuality();
    void ShowGuide();

    // The extensions of the menus: zoom items, the found fit, the recent pictures.
    void CreateExtraMenuItems();
    void ShowExtraMenuItems(QMenu& menu);
    void HideExtraMenuItems(QMenu& menu);
    void RememberRecentPicture(const QString& fileName);
    void FillRecentMenu();
    void OpenRecentPicture(const QString& fileName);

    // A number edit's text into its field; see IsNumericText and ToWholeNumber.
    static void StoreWholeNumber(const QLineEdit& edit, std::int32_t& field);
    static void StoreText(const QLineEdit& edit, std::string& field);
    void SelectRotationPreset(varno::RotationPreset preset);
    QRadioButton& RotationButton(varno::RotationPreset preset) const;
    void SelectScreenPreset(std::size_t index);
    void CheckScreenItem(std::optional<std::size_t> index);
    std::array<QAction*, 7> ScreenItems() const;
    void FitToOutputImage();

    std::unique_ptr<Ui::TForm1> ui;
    varno::Dialogs& dialogs_;
    QString helpPage_;

    // Menu items beyond the specified ones, owned by the window; they stand in their menus
    // while these are open and keep their shortcuts all the time.
    QAction* FitToWindow1 = nullptr;
    QAction* ActualSize1 = nullptr;
    QAction* ZoomIn1 = nullptr;
    QAction* ZoomOut1 = nullptr;
    QAction* FoundFit1 = nullptr;
    QAction* PreciseFinder1 = nullptr;
    QAction* ViewSeparator1 = nullptr;
    QMenu* Options1 = nullptr;
    QAction* Grid1 = nullptr;
    QAction* Compass1 = nullptr;
    QAction* SunOrientation1 = nullptr;
    QAction* OutputFraming1 = nullptr;
    // Names the corner texts that the output's edges cut, and what there is to know of the
    // observation time, without stopping the user.
    QLabel* OutputNoteLabel = nullptr;
    QMenu* RecentFiles1 = nullptr;
    QAction* RecentSeparator1 = nullptr;

    // Each opened picture counts one up; a name chosen in Save As belongs to the output of
    // the picture it was chosen for, and "&Save" writes to it only while that picture is open.
    int pictureNumber_ = 0;
    int savedPictureNumber_ = -1;
    QString openedPicture_;  // the full name of the picture on show
    // Where the working and the output image stand when shown 1:1.
    varno::ImagePlace workingPlace_{300, 8};
    varno::ImagePlace outputPlace_{300, 8};

    // A press on the picture: the handle of the circle taken, or a pan of the view.
    varno::FitHandle heldHandle_ = varno::FitHandle::None;
    varno::PicturePoint heldAt_;
    varno::DiskFit heldFit_{};
    std::optional<QPoint> panFrom_;
    // The fit set by hand on the opened picture, kept while its output is on show, so that
    // cutting the output again uses it.
    std::optional<varno::DiskFit> pictureHandFit_;
    // What the opened picture's header told, for its observation time; the presses of
    // "Rotate Image" since it was opened, which turned its sky; the analysis of the
    // reference picture, which the output on show no longer holds.
    varno::PictureFacts openedFacts_;
    std::vector<varno::RotationPlan> rotationPresses_;
    // The picture as opened, before the first press, and the presses since as one turn,
    // which exact framing folds into its one resampling.
    struct BeforePresses {
        varno::PicturePixels picture;
        varno::PictureAnalysis analysis;
        varno::FramingTurn turn;
    };
    std::optional<BeforePresses> beforePresses_;
    varno::PictureAnalysis referenceAnalysis_;
    // Marks waiting to follow a fit nudged by the keys.
    QTimer marksTimer_;
    bool marksPending_ = false;
    // Shared by the four corner-text edits, which only watch it: a line edit keeps a guarded
    // pointer to its validator, so the order of destruction does not matter.
    varno::Windows1252Validator cornerTextValidator_;
};
