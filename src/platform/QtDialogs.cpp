// Qt's dialogs behind the dialog door. Qt's file dialogs have no read-only check box to hide
// and never change the current directory, so those two wishes need nothing here.
#include "platform/QtDialogs.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

#include "platform/FileFilter.h"

namespace varno {
namespace {

// "PNG files (*.png)" gives "png"; a filter of no single extension gives nothing.
QString FirstExtensionOf(const QString& filter) {
    // The last "(*." marks where the pattern list starts, and three characters on is the first
    // extension: "TIFF files (*.tif *.tiff)" leaves "tif *.tiff)", which is cut at its first
    // space, ')' or ';' to "tif". With none of those characters the whole rest is returned.
    const qsizetype star = filter.lastIndexOf(QStringLiteral("(*."));
    if (star < 0) {
        return {};
    }
    QString rest = filter.mid(star + 3);
    const qsizetype end = rest.indexOf(QRegularExpression(QStringLiteral("[ );]")));
    return end < 0 ? rest : rest.left(end);
}

// Shared by the open and the save dialog. Gives nothing when the dialog is cancelled or returns no
// file, and otherwise the first selected file.
std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogRequest& request,
                                     QFileDialog::AcceptMode mode) {
    // The extra filters are joined with one more '|', so the string keeps its
    // "description|pattern|description|pattern" pairs for QtFileFilter to convert.
    const QString filters = request.MoreFilters.isEmpty()
                                ? request.Filter
                                : request.Filter + QLatin1Char('|') + request.MoreFilters;
    QFileDialog dialog(parent, request.Title, request.InitialDirectory, QtFileFilter(filters));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // DefaultExtension comes with its dot: ".png" becomes the suffix "png". A value without a
    // leading dot sets no default suffix.
    if (request.DefaultExtension.startsWith(QLatin1Char('.'))) {
        dialog.setDefaultSuffix(request.DefaultExtension.mid(1));
    }
    if (!request.InitialFilter.isEmpty()) {
        // Every converted filter that begins with InitialFilter is selected in turn, so when
        // several match, the last one stays selected.
        for (const QString& filter : dialog.nameFilters()) {
            if (filter.startsWith(request.InitialFilter)) {
                dialog.selectNameFilter(filter);
            }
        }
    }
    // The lambda holds the dialog by reference, which is sound because the dialog lives on this
    // stack frame until exec returns.
    if (mode == QFileDialog::AcceptSave) {
        // A name typed without an extension takes the one of the type chosen in the list.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString& filter) {
                             const QString extension = FirstExtensionOf(filter);
                             if (!extension.isEmpty()) {
                                 dialog.setDefaultSuffix(extension);
                             }
                         });
    }
    if (!request.FileName.isEmpty()) {
        dialog.selectFile(request.FileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace

std::optional<QString> QtDialogs::AskOpenFileName(QWidget* parent,
                                                  const FileDialogRequest& request) {
    return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtDialogs::AskSaveFileName(QWidget* parent,
                                                  const FileDialogRequest& request) {
    return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}

void QtDialogs::ShowStopMessage(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void QtDialogs::ShowModal(QDialog& window) {
    window.exec();
}

bool QtDialogs::OpenHelpPage(const QUrl& page) {
    return QDesktopServices::openUrl(page);
}

}  // namespace varno
