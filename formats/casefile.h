#pragma once

// Load case files (.korvix): UTF-8 JSON of the form
//   {"format": "korvix-load-case", "version": 1, "inputs": {"mass": "10", ...}}
// with the inputs by the keys of the input table, each as the text
// korvix-select takes for it. A file is taken whole or not at all.

#include "casetexts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvix {

inline constexpr qint64 kMaxCaseFileSize = 1024 * 1024;
inline constexpr char kCaseFormatName[] = "korvix-load-case";
inline constexpr int kCaseFormatVersion = 1;
inline constexpr char kCaseFileSuffix[] = "korvix";

struct CaseReading
{
    CaseTexts texts; // the inputs the file holds; the others stay as the program starts
    QString error;   // one line naming the file and, where it has one, the key; empty when read
    QStringList warnings; // keys the file holds that are no inputs
    bool ok() const { return error.isEmpty(); }
};

CaseReading readCaseFile(const QString &fileName);
// The same for the bytes of a file of that name.
CaseReading parseCaseFile(const QByteArray &bytes, const QString &fileName);

// The file's bytes for a load case: every input of the table, as completeCase has them.
QByteArray caseFileBytes(const CaseTexts &texts);

// Writes the file whole or leaves what stood there before; returns why it
// could not, or an empty text.
QString writeCaseFile(const QString &fileName, const CaseTexts &texts);

} // namespace korvix
