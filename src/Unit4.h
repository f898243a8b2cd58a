// The about window: the program's name, version, copyright and where to learn more.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class TAboutForm;
}

class TAboutForm : public QDialog {
    Q_OBJECT
  public:
    // helpPage: the installed help page, which the window names as the place to read more.
    explicit TAboutForm(QWidget* parent, QString helpPage = QString());
    ~TAboutForm() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormActivate();
    void AboutButtonClick();

    std::unique_ptr<Ui::TAboutForm> ui;
    QString helpPage_;
};
