#pragma once

#include <QString>

class QWidget;

namespace korvix {

// What the user answers when a changed load case would be lost.
enum class UnsavedChoice { Save, Discard, Cancel };

// The modal dialogs of the "&File" menu, behind one seam so that tests can
// choose files and answer without a user. An empty file name is a cancel.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    virtual QString openCaseFileName(QWidget *parent, const QString &folder) = 0;
    virtual QString saveCaseFileName(QWidget *parent, const QString &suggested) = 0;
    virtual QString exportFileName(QWidget *parent, const QString &suggested) = 0;
    // The load case of fileName differs from the file; an empty fileName: an
    // untitled load case differs from the start values.
    virtual UnsavedChoice askUnsaved(QWidget *parent, const QString &fileName) = 0;
};

class StandardFileDialogs final : public FileDialogs
{
public:
    QString openCaseFileName(QWidget *parent, const QString &folder) override;
    QString saveCaseFileName(QWidget *parent, const QString &suggested) override;
    QString exportFileName(QWidget *parent, const QString &suggested) override;
    UnsavedChoice askUnsaved(QWidget *parent, const QString &fileName) override;
};

} // namespace korvix
