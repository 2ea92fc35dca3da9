// The "&File" menu of the selection window: load case files opened, saved and
// dropped on the window, and the results exported as CSV.
#include "selectionwindow.h"

#include "arrowbuttons.h"
#include "casefile.h"
#include "errorreport.h"
#include "notebook.h"
#include "numbertext.h"
#include "programnames.h"
#include "recentfiles.h"
#include "resultsdocument.h"
#include "utf8text.h"
#include "wholefile.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRadioButton>
#include <QScopedValueRollback>

#include <stdexcept>
#include <utility>

namespace korvix {

namespace {

// The bare program name. It is the whole title of an untitled case and the tail of a titled one.
const QString kTitle = QString::fromLatin1(kProgramName);

QString fromUtf8(const std::string &text)
{
    // Case texts are held as UTF-8 std::string, while controls show QString.
    return textFromUtf8(text);
}

// Each control that enters the input, with the word it stands for (radio buttons).
template <typename Bindings, typename Visit>
void forEachControlOf(const Bindings &bindings, const LoadCaseInput &input, Visit visit)
{
    // bindings maps each control to the input index and word it stands for. Only controls bound to
    // this input are visited.
    for (const auto &[control, binding] : bindings)
        if (binding.input == indexOf(input))
            visit(control, std::size_t(binding.word));
}

// The load case file a drag carries: one local file, whatever its name.
QString draggedFile(const QMimeData *data)
{
    // Anything other than exactly one URL refuses the drag. A remote URL yields an empty name,
    // which dragEnterEvent and dropEvent both treat as a refusal.
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().constFirst();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

void TForm2::buildFileMenu(QMenuBar *menuBar)
{
    m_fileMenu = menuBar->addMenu(QStringLiteral("&File"));
    m_fileMenu->setObjectName(QStringLiteral("File1"));
    // Each entry's handler is copied into the connection and run through m_services.runHandler,
    // like the window's other handlers.
    auto addEntry = [this](const QString &caption, const char *name, const QKeySequence &keys,
                           auto handler) {
        QAction *action = m_fileMenu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this,
                [this, handler] { m_services.runHandler(this, [&] { handler(); }); });
    };
    addEntry(QStringLiteral("&New"), "New1", QKeySequence(Qt::CTRL | Qt::Key_N),
             [this] { newCaseClick(); });
    addEntry(QStringLiteral("&Open Load Case..."), "OpenLoadCase1",
             QKeySequence(Qt::CTRL | Qt::Key_O), [this] { openCaseClick(); });
    addEntry(QStringLiteral("&Save Load Case"), "SaveLoadCase1", QKeySequence(Qt::CTRL | Qt::Key_S),
             [this] { saveCase(); });
    addEntry(QStringLiteral("Save Load Case &As..."), "SaveLoadCaseAs1", {},
             [this] { saveCaseAs(); });
    addEntry(QStringLiteral("&Export Results..."), "ExportResults1",
             QKeySequence(Qt::CTRL | Qt::Key_E), [this] { exportResults(); });
    // Another window may have opened or saved a file since the menu was last shown.
    connect(m_fileMenu, &QMenu::aboutToShow, this, &TForm2::fillRecentMenu);
    // Also filled once while the menu is built, so the entries exist before it is first shown.
    fillRecentMenu();
}

void TForm2::fillRecentMenu()
{
    // Deletes the previous separator and entries, which removes them from the menu, and
    // std::exchange leaves the list empty for the new ones.
    qDeleteAll(std::exchange(m_recentEntries, {}));
    const QStringList recent = RecentFiles::list();
    // The separator is added only when there is at least one recent file.
    if (!recent.isEmpty())
        m_recentEntries.append(m_fileMenu->addSeparator());
    for (qsizetype i = 0; i < recent.size(); ++i) {
        const QString file = recent[i];
        // The ampersand makes the number a mnemonic. The first file shows as "&1 name", so
        // pressing 1 picks it.
        QAction *action = m_fileMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(file).fileName()));
        action->setObjectName(QStringLiteral("RecentLoadCase%1").arg(i + 1));
        action->setToolTip(QDir::toNativeSeparators(file));
        connect(action, &QAction::triggered, this, [this, file] {
            // Opens only once replacing the case is allowed. A file that fails to open and no
            // longer exists is dropped from the list; one that exists but fails to read is kept.
            if (mayReplaceCase() && !openCaseFile(file) && !QFileInfo::exists(file))
                RecentFiles::forget(file);
        });
        m_recentEntries.append(action);
    }
}

void TForm2::setFileDialogs(std::shared_ptr<FileDialogs> dialogs)
{
    // A null pointer restores the standard dialogs, so m_fileDialogs is never null after this
    // call.
    m_fileDialogs = dialogs ? std::move(dialogs) : std::make_shared<StandardFileDialogs>();
}

void TForm2::newCaseClick()
{
    if (!mayReplaceCase())
        return;
    // completeCase of an empty case supplies the text of every input.
    applyCaseTexts(completeCase({}));
    {
        // As the window was created: on the first page, the keyboard in the
        // mass field; no leave handler runs on the way there.
        const QScopedValueRollback filling(m_filling, true);
        m_notebook1->setCurrentPage(0);
        m_emasse->setFocus(Qt::OtherFocusReason);
    }
    // The state starts over as the window's was created: Initialisierung
    // leaves the result tables it does not set as it finds them.
    m_state = SelectionState{};
    // Runs the creation handler again on the fresh state, through runHandler.
    m_services.runHandler(this, [this] { FormCreate(); });
    // Untitled again: the shown texts now count as saved, so mayReplaceCase will not ask, and no
    // earlier Discard answer carries over.
    m_caseFile.clear();
    m_savedTexts = caseTexts();
    m_discardedTexts.clear();
    setWindowTitle(kTitle);
    setWindowModified(false);
}

void TForm2::openCaseClick()
{
    if (!mayReplaceCase())
        return;
    // The dialog starts in the current file's folder, or with no folder when the case is untitled.
    const QString folder = m_caseFile.isEmpty() ? QString() : QFileInfo(m_caseFile).absolutePath();
    const QString fileName = m_fileDialogs->openCaseFileName(this, folder);
    giveKeyboardBack(this);
    if (!fileName.isEmpty())
        openCaseFile(fileName);
}

bool TForm2::openCaseFile(const QString &fileName)
{
    // On a read error nothing is changed and false is returned. Warnings are reported only after
    // the texts are applied and the file is recorded, so the case still opens.
    const CaseReading reading = readCaseFile(fileName);
    if (!reading.ok()) {
        m_services.reportError(this, reading.error);
        return false;
    }
    applyCaseTexts(reading.texts);
    caseFileUsed(fileName);
    if (!reading.warnings.isEmpty())
        m_services.reportWarning(this, reading.warnings.join(QLatin1Char('\n')));
    return true;
}

void TForm2::applyCaseTexts(const CaseTexts &texts)
{
    {
        // Filled as the program fills a control: the handlers of its signals stay silent.
        const QScopedValueRollback filling(m_filling, true);
        for (const auto &[key, text] : completeCase(texts)) {
            // findInput's result is dereferenced unchecked, so every key completeCase yields must
            // be a known input.
            const LoadCaseInput &input = *findInput(key);
            const QString shown = fromUtf8(text);
            switch (input.kind) {
            case InputKind::Number:
                qobject_cast<QLineEdit *>(m_textFields[indexOf(input)])->setText(shown);
                storeInput(m_textFields[indexOf(input)]);
                break;
            case InputKind::Speed:
                // Text that does not parse sets 0, and a fractional value is truncated by int().
                m_ev->setValue(int(ParseNumber(text).value_or(0)));
                setAnimationInterval();
                storeInput(m_ev);
                break;
            case InputKind::Text:
                m_ebemerkung->setText(shown);
                break;
            case InputKind::Flag:
            case InputKind::Choice:
                forEachControlOf(m_bindings, input, [&](const QWidget *control, std::size_t word) {
                    auto *widget = const_cast<QWidget *>(control);
                    if (auto *box = qobject_cast<QCheckBox *>(widget)) {
                        // The box is checked only when the text equals its first word; any other
                        // text clears it.
                        box->setChecked(text == input.words[0]);
                        storeInput(widget);
                    } else if (auto *radio = qobject_cast<QRadioButton *>(widget);
                               radio && text == input.words[word]) {
                        // Checking one clears the others of its group.
                        radio->setChecked(true);
                        storeInput(widget);
                    }
                });
                break;
            }
        }
        // Reads m_state only after every control of the case has been stored.
        m_groupBox2->setVisible(m_state.MountingPosition == MountingPosition::Horizontal);
    }
    // Runs after m_filling is restored, and once for the whole case rather than once per control.
    m_services.runHandler(this, [this] { recalculate(); });
}

CaseTexts TForm2::caseTexts() const
{
    CaseTexts texts;
    // One entry per input, in kLoadCaseInputs order, so two results compare equal exactly when no
    // control's text differs.
    for (const LoadCaseInput &input : kLoadCaseInputs) {
        std::string text;
        switch (input.kind) {
        case InputKind::Number:
        case InputKind::Speed:
            text = inputText(input).toStdString();
            // A text that was refused stands for the value the results were
            // calculated with, the one its field last gave.
            if (!caseTextProblem(input, text).empty())
                text = m_takenTexts[indexOf(input)];
            break;
        case InputKind::Text:
            text = m_ebemerkung->text().toStdString();
            break;
        case InputKind::Flag:
        case InputKind::Choice:
            forEachControlOf(m_bindings, input, [&](const QWidget *control, std::size_t word) {
                // A check box writes word 0 when checked and word 1 otherwise. A radio button
                // writes its own word only when it is the checked one.
                if (const auto *box = qobject_cast<const QCheckBox *>(control))
                    text = input.words[box->isChecked() ? 0 : 1];
                else if (const auto *radio = qobject_cast<const QRadioButton *>(control);
                         radio && radio->isChecked())
                    text = input.words[word];
            });
            break;
        }
        texts.emplace_back(std::string(input.key), std::move(text));
    }
    return texts;
}

bool TForm2::takeTypedEntries()
{
    return m_services.runHandler(this, [this] {
        // A field is taken only when its text differs from the last taken one and is acceptable.
        // Refused text stays on screen but is not stored.
        bool typed = false;
        for (const LoadCaseInput &input : kLoadCaseInputs) {
            if (input.kind != InputKind::Number && input.kind != InputKind::Speed)
                continue;
            const std::string text = inputText(input).toStdString();
            if (text != m_takenTexts[indexOf(input)] && caseTextProblem(input, text).empty()) {
                storeInput(m_textFields[indexOf(input)]);
                typed = true;
            }
        }
        // With nothing new taken, no recalculation runs.
        if (!typed)
            return;
        try {
            recalculate();
        } catch (const std::exception &) {
            // A load case that cannot be rated is refused by the caller, in
            // one message naming the file and why; any other error is reported here.
            if (m_ratingError.isEmpty())
                throw;
        }
    });
}

bool TForm2::writeShownCase(const QString &fileName)
{
    // Typed entries are taken first, so the file matches the results shown after recalculating.
    if (!takeTypedEntries())
        return false;
    // The file would open to other results than the grids show.
    QString error =
        m_ratingError.isEmpty()
            ? writeCaseFile(fileName, caseTexts())
            : QStringLiteral("%1: cannot be saved: the load case could not be rated: %2")
                  .arg(QDir::toNativeSeparators(fileName), m_ratingError);
    if (!error.isEmpty()) {
        m_services.reportError(this, error);
        return false;
    }
    return true;
}

bool TForm2::saveCase()
{
    // An untitled case goes through Save As.
    if (m_caseFile.isEmpty())
        return saveCaseAs();
    if (!writeShownCase(m_caseFile))
        return false;
    // Marks the texts as saved, adds the file to the recent list and updates the title.
    caseFileUsed(m_caseFile);
    return true;
}

bool TForm2::saveCaseAs()
{
    // Suggests "loadcase." plus the case file suffix when untitled, and the current path
    // otherwise.
    const QString suggested =
        m_caseFile.isEmpty() ? QStringLiteral("loadcase.%1").arg(QLatin1String(kCaseFileSuffix))
                             : m_caseFile;
    const QString fileName = m_fileDialogs->saveCaseFileName(this, suggested);
    giveKeyboardBack(this);
    // An empty name writes nothing and returns false, as does a failed write, so
    // askBeforeDiscarding keeps the case.
    if (fileName.isEmpty() || !writeShownCase(fileName))
        return false;
    caseFileUsed(fileName);
    return true;
}

void TForm2::caseFileUsed(const QString &fileName)
{
    m_caseFile = fileName;
    m_savedTexts = caseTexts();
    m_discardedTexts.clear();
    RecentFiles::remember(fileName);
    updateTitle();
}

bool TForm2::isCaseModified() const
{
    // An untitled case never counts as modified here, so its title carries no marker.
    // mayReplaceCase compares the texts directly to cover that case.
    return !m_caseFile.isEmpty() && caseTexts() != m_savedTexts;
}

bool TForm2::mayDiscardCase()
{
    return !isCaseModified() || askBeforeDiscarding();
}

bool TForm2::mayReplaceCase()
{
    // Entries typed into an untitled case are lost as surely as a file's changes.
    return caseTexts() == m_savedTexts || askBeforeDiscarding();
}

bool TForm2::askBeforeDiscarding()
{
    // After a Discard answer, the same texts are not asked about again; any further change asks
    // anew.
    if (caseTexts() == m_discardedTexts)
        return true;
    const UnsavedChoice choice = m_fileDialogs->askUnsaved(this, m_caseFile);
    giveKeyboardBack(this);
    switch (choice) {
    case UnsavedChoice::Save:
        // Replacing goes ahead only if the save succeeds; a failed or cancelled save keeps the
        // case.
        return saveCase();
    case UnsavedChoice::Discard:
        m_discardedTexts = caseTexts();
        return true;
    case UnsavedChoice::Cancel:
        break;
    }
    return false;
}

void TForm2::updateTitle()
{
    // An untitled window keeps the bare title newCaseClick set.
    if (m_caseFile.isEmpty())
        return;
    // Qt replaces [*] with its modified marker whenever setWindowModified(true) is set.
    setWindowTitle(QFileInfo(m_caseFile).fileName() + QStringLiteral("[*] - ") + kTitle);
    setWindowModified(isCaseModified());
}

void TForm2::watchCaseChanges()
{
    // Only children existing at call time are connected, so this must run after every control is
    // built.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        connect(edit, &QLineEdit::textChanged, this, &TForm2::updateTitle);
    for (QAbstractButton *button : findChildren<QAbstractButton *>())
        connect(button, &QAbstractButton::toggled, this, &TForm2::updateTitle);
    connect(m_ev, &QSpinBox::valueChanged, this, &TForm2::updateTitle);
}

void TForm2::exportResults()
{
    // For example, a case file frame.lc suggests frame.csv; an untitled case suggests results.csv.
    const QString suggested =
        m_caseFile.isEmpty() ? QStringLiteral("results.csv")
                             : QFileInfo(m_caseFile).completeBaseName() + QStringLiteral(".csv");
    const QString fileName = m_fileDialogs->exportFileName(this, suggested);
    giveKeyboardBack(this);
    // An empty name exports nothing, and typed entries are taken before the document is built.
    if (fileName.isEmpty() || !takeTypedEntries())
        return;
    const QString refused = QStringLiteral("%1: the results cannot be written: ")
                                .arg(QDir::toNativeSeparators(fileName));
    std::string document;
    try {
        // Built from the case texts, so what is exported matches what the case file would hold.
        document = resultsDocument(caseTexts());
    } catch (const std::exception &error) {
        // The grids show an earlier load case's results: no document is made of them.
        m_services.reportError(this, refused +
                                         QStringLiteral("the load case could not be rated: ") +
                                         QString::fromUtf8(error.what()));
        return;
    }
    if (const QString reason = writeDocument(fileName, QByteArray::fromStdString(document));
        !reason.isEmpty())
        m_services.reportError(this, refused + reason);
}

void TForm2::dragEnterEvent(QDragEnterEvent *event)
{
    // Only an accepted enter event lets the drop arrive. A drag carrying no single local file
    // shows as refused.
    if (!draggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm2::dropEvent(QDropEvent *event)
{
    const QString fileName = draggedFile(event->mimeData());
    if (fileName.isEmpty())
        return;
    event->acceptProposedAction();
    // The drop is accepted before the replace check, so declining the unsaved-changes question
    // still ends the drag as accepted.
    if (mayReplaceCase())
        openCaseFile(fileName);
}

} // namespace korvix
