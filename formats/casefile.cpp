/*
 * Reads, checks and writes load case files. readCaseFile makes sure the name is a regular file and
 * reads it in checked chunks, stopping once the bytes pass kMaxCaseFileSize, then hands them to
 * parseCaseFile. parseCaseFile strips a leading byte order mark, parses the JSON, checks format,
 * version and the inputs object, and turns each known input into a text through valueText and
 * caseTextProblem. Any failure refuses the whole file, so a reading never holds only part of one.
 * caseFileBytes writes every input through completeCase, with U+FEFF escaped so that it survives a
 * round trip, and writeCaseFile passes those bytes to writeDocument.
 */
#include "casefile.h"

#include "utf8text.h"
#include "wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>

namespace korvix {

namespace {

// The name as the messages show it, with the platform's own separators.
QString shownName(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

QString fromUtf8(std::string_view text)
{
    return textFromUtf8(text);
}

// U+FEFF in UTF-8. In valid UTF-8 these three bytes can only be that character, so replacing them
// cannot split another one.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kEscapedMark[] = "\\ufeff";

// The JSON reader drops a U+FEFF written as it is at the start of a string,
// and the JSON writer writes it so; escaped, it is a character like any other.
QByteArray withMarksEscaped(QByteArray bytes)
{
    // Every occurrence is replaced, not only the first. Inside strings, this keeps a U+FEFF
    // through both parsing and writing.
    return bytes.replace(kByteOrderMark, kEscapedMark);
}

// The text a JSON value stands for as its input: strings as they are; numbers
// for numbers and the speed, true and false for flags, as a hand-written file
// may give them.
std::optional<std::string> valueText(const LoadCaseInput &input, const QJsonValue &value)
{
    // A string becomes its UTF-8 bytes, whatever the input's kind.
    if (value.isString())
        return value.toString().toStdString();
    if (value.isDouble() && (input.kind == InputKind::Number || input.kind == InputKind::Speed)) {
        char buffer[32];
        // std::to_chars without a format writes the shortest text that reads back as the same
        // double. For example, 10 gives "10" and 0.5 gives "0.5", which is far below the 32 bytes.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.toDouble()).ptr;
        return std::string(buffer, end);
    }
    // true takes the input's first word and false its second, so the text is the one a user would
    // type.
    if (value.isBool() && input.kind == InputKind::Flag)
        return std::string(input.words[value.toBool() ? 0 : 1]);
    // Null, objects, lists, and numbers or booleans for other kinds have no text, and the caller
    // refuses them.
    return std::nullopt;
}

QString quotedValue(const QJsonValue &value)
{
    // Cut to 40 UTF-16 units, so a long value cannot swamp the one-line message.
    if (value.isString())
        return QLatin1Char('"') + value.toString().left(40) + QLatin1Char('"');
    if (value.isObject())
        return QStringLiteral("an object");
    if (value.isArray())
        return QStringLiteral("a list");
    if (value.isNull())
        return QStringLiteral("null");
    // Other values come out as compact JSON by wrapping them in a one-element array and dropping
    // its brackets. For example, 2 gives "[2]" and then "2".
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

} // namespace

CaseReading readCaseFile(const QString &fileName)
{
    CaseReading reading;
    const QString name = shownName(fileName);
    const QFileInfo info(fileName);
    // Each check below fails with its own message, so the user learns what stands under the name.
    if (!info.exists()) {
        reading.error = QStringLiteral("%1: there is no such file").arg(name);
        return reading;
    }
    if (info.isDir()) {
        reading.error = QStringLiteral("%1 is a folder, not a load case file").arg(name);
        return reading;
    }
    // A pipe or a device would keep the reader waiting or never end.
    if (!info.isFile()) {
        reading.error = QStringLiteral("%1 is no regular file").arg(name);
        return reading;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        reading.error = QStringLiteral("%1: cannot be read: %2").arg(name, file.errorString());
        return reading;
    }
    // Read up to one byte past the limit, every read checked: the size a file
    // reports may not be its length, and a read may fail after the first bytes.
    QByteArray bytes;
    // A 64 KiB chunk on the stack. The loop appends it until a read returns 0 for end of file.
    char chunk[1 << 16];
    for (;;) {
        const qint64 n = file.read(chunk, sizeof chunk);
        // A failed read reports how many bytes had come before it.
        if (n < 0) {
            reading.error = QStringLiteral("%1: cannot be read after byte %2: %3")
                                .arg(name, QString::number(bytes.size()), file.errorString());
            return reading;
        }
        if (n == 0)
            break;
        bytes.append(chunk, qsizetype(n));
        // Checked after each append, so a file of exactly 1048576 bytes is read and one of 1048577
        // is refused. The "1 MB" in the message means this limit.
        if (bytes.size() > kMaxCaseFileSize) {
            reading.error =
                QStringLiteral("%1 is larger than 1 MB; it is no load case file").arg(name);
            return reading;
        }
    }
    // The file name is passed on so that parse messages name the same file.
    return parseCaseFile(bytes, fileName);
}

CaseReading parseCaseFile(const QByteArray &bytes, const QString &fileName)
{
    CaseReading reading;
    const QString name = shownName(fileName);
    // Returns a copy of the reading with the error set and any texts or warnings gathered so far
    // dropped. A refused file therefore contributes nothing.
    auto refuse = [&](const QString &text) {
        reading.error = name + QStringLiteral(": ") + text;
        reading.texts.clear();
        reading.warnings.clear();
        return reading;
    };
    // Only a mark at the very start of the file is one; any other stands in a text.
    const bool marked = bytes.startsWith(kByteOrderMark);
    QJsonParseError parseError;
    const QJsonDocument document =
        QJsonDocument::fromJson(withMarksEscaped(bytes.mid(marked ? 3 : 0)), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return refuse(QStringLiteral("is no JSON (%1 at byte %2)")
                          .arg(parseError.errorString(),
                               QString::number(parseError.offset + (marked ? 3 : 0))));
    if (!document.isObject())
        return refuse(QStringLiteral("is no load case file: it holds no JSON object"));
    const QJsonObject top = document.object();
    // A missing or non-string format reads as an empty text, so it is refused like a wrong name.
    if (top.value(QLatin1String("format")).toString() != QLatin1String(kCaseFormatName))
        return refuse(QStringLiteral("format: is no load case file (the format is not \"%1\")")
                          .arg(QLatin1String(kCaseFormatName)));
    const QJsonValue version = top.value(QLatin1String("version"));
    // Compared as JSON values, so the string "1" or a missing version is refused, not only another
    // number.
    if (version != QJsonValue(kCaseFormatVersion))
        return refuse(QStringLiteral("version: %1 is a version this program does not read "
                                     "(it reads version %2)")
                          .arg(quotedValue(version), QString::number(kCaseFormatVersion)));
    const QJsonValue inputsValue = top.value(QLatin1String("inputs"));
    if (!inputsValue.isObject())
        return refuse(
            QStringLiteral("inputs: %1 is no object of inputs").arg(quotedValue(inputsValue)));
    // Unknown top-level keys only warn: the file is still read.
    for (auto key = top.begin(); key != top.end(); ++key) {
        const QString k = key.key();
        if (k != QLatin1String("format") && k != QLatin1String("version") &&
            k != QLatin1String("inputs"))
            reading.warnings << QStringLiteral("%1: %2 is not read").arg(name, k.left(40));
    }
    const QJsonObject inputs = inputsValue.toObject();
    for (auto entry = inputs.begin(); entry != inputs.end(); ++entry) {
        const std::string key = entry.key().toStdString();
        // Keys that are not in the input table warn and are skipped. They do not refuse the file.
        const LoadCaseInput *input = findInput(key);
        if (!input) {
            reading.warnings << QStringLiteral("%1: %2 is no input; it is not read")
                                    .arg(name, entry.key().left(40));
            continue;
        }
        const std::optional<std::string> text = valueText(*input, entry.value());
        if (!text)
            return refuse(
                QStringLiteral("%1: %2 is no text").arg(entry.key(), quotedValue(entry.value())));
        // The problem is worded after the key and the text, which is re-quoted as JSON so that it
        // looks as it would in a file.
        if (const std::string problem = caseTextProblem(*input, *text); !problem.empty())
            return refuse(
                QStringLiteral("%1: %2 %3")
                    .arg(entry.key(), quotedValue(QJsonValue(fromUtf8(*text))), fromUtf8(problem)));
        // The key is kept as UTF-8 bytes, as the input table compares it.
        reading.texts.emplace_back(key, *text);
    }
    return reading;
}

QByteArray caseFileBytes(const CaseTexts &texts)
{
    QJsonObject inputs;
    // completeCase gives every input of the table in its order, with the last given text for a key
    // standing. Inputs the case lacks get their starting text.
    for (const auto &[key, text] : completeCase(texts))
        inputs.insert(fromUtf8(key), fromUtf8(text));
    QJsonObject top;
    top.insert(QLatin1String("format"), QLatin1String(kCaseFormatName));
    top.insert(QLatin1String("version"), kCaseFormatVersion);
    top.insert(QLatin1String("inputs"), inputs);
    return withMarksEscaped(QJsonDocument(top).toJson(QJsonDocument::Indented));
}

QString writeCaseFile(const QString &fileName, const CaseTexts &texts)
{
    // writeDocument either replaces the file whole or leaves it as it was, and returns an empty
    // reason on success.
    const QString reason = writeDocument(fileName, caseFileBytes(texts));
    if (reason.isEmpty())
        return {};
    return QStringLiteral("%1: cannot be saved: %2").arg(shownName(fileName), reason);
}

} // namespace korvix
