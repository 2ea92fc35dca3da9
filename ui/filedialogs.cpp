/*
 * Implements the file dialog seam with Qt's standard dialogs: an open dialog for load cases, save
 * dialogs for load cases and CSV exports that add their suffix when none is typed, and a
 * three-button question about unsaved changes. Backing out gives an empty name or Cancel.
 */
#include "filedialogs.h"

#include "programnames.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace korvix {

namespace {

const QString kCaseFilter = QStringLiteral("Load cases (*.korvix);;All files (*)");

} // namespace

QString StandardFileDialogs::openCaseFileName(QWidget *parent, const QString &folder)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open Load Case"), folder,
                                        kCaseFilter);
}

QString StandardFileDialogs::saveCaseFileName(QWidget *parent, const QString &suggested)
{
    QFileDialog dialog(parent, QStringLiteral("Save Load Case As"), suggested, kCaseFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("korvix"));
    // Only the first selected file is returned; value(0) yields an empty string on an empty list,
    // which callers read as a cancel.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString StandardFileDialogs::exportFileName(QWidget *parent, const QString &suggested)
{
    QFileDialog dialog(parent, QStringLiteral("Export Results"), suggested,
                       QStringLiteral("CSV files (*.csv);;All files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

UnsavedChoice StandardFileDialogs::askUnsaved(QWidget *parent, const QString &fileName)
{
    // An empty name asks about an untitled load case; otherwise only the file's name, without its
    // folder, is shown, so "/cases/box.korvix" appears as "box.korvix".
    const QString question =
        fileName.isEmpty()
            ? QCoreApplication::translate("korvix::FileDialogs",
                                          "The load case has not been saved.\nSave the changes?")
            : QStringLiteral("The load case differs from %1.\nSave the changes?")
                  .arg(QFileInfo(fileName).fileName());
    const auto answer = QMessageBox::question(
        parent, QString::fromLatin1(kProgramName), question,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return UnsavedChoice::Save;
    // Any answer other than Save or Discard, closing the box included, counts as Cancel.
    return answer == QMessageBox::Discard ? UnsavedChoice::Discard : UnsavedChoice::Cancel;
}

} // namespace korvix
