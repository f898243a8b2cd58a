// The program: the application with its error box, the main window, the event loop.
#include <QTimer>
#include <exception>

#include "StartupFile.h"
#include "Unit1.h"
#include "platform/ErrorBox.h"
#include "platform/HelpPage.h"
#include "platform/QtDialogs.h"

int main(int argc, char** argv) {
    varno::QtDialogs dialogs;
    varno::ErrorBoxApplication application(argc, argv, dialogs);
    try {
        TForm1 form(dialogs, varno::InstalledHelpPage());
        form.show();
        // After the welcome window, once the main window has been drawn on screen.
        if (const std::optional<QString> file = StartupPictureFile(QApplication::arguments())) {
            QTimer::singleShot(0, &form, [&form, file] {
                varno::RunHandler([&form, &file] { form.OpenPictureFile(*file); });
            });
        }
        QApplication::exec();
    } catch (const std::exception& failure) {
        // Escaped the event loop itself: shown the same way, and the program ends.
        application.ShowErrorBox(failure.what());
    }
    return 0;
}
