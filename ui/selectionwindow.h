#pragma once

// The selection window: the engineer enters one load case in the input
// notebook (upper half) and reads the six result grids (lower half).
//
// There is no calculate button. Every handled entry stores its value in the
// one SelectionState, runs Berechnung and refills the grids with Ausgabe.
// Entries are taken when the focus leaves a field ("leave" handlers, see
// LeaveWatcher), on every toggle of a check box or radio button and on every
// step of the speed field. Every handler runs under the error report: an
// exception ends the handler where it was raised (nothing after it runs, what
// was stored before it stays stored) and is shown in a message box.
//
// The window is created once at program start, hidden, and opened modally by
// the start window; it is never re-created, so texts, checks, the page shown
// and the results persist between openings.
//
// Widgets carry the names of the form (objectName) and handlers the names of
// its events, so that the two can be told apart from each other's reference.

#include "breakdown.h"
#include "casetexts.h"
#include "filedialogs.h"
#include "loadcaseinputs.h"
#include "printcommands.h"
#include "selectionstate.h"
#include "sizingrecord.h"
#include "windowservices.h"

#include <QDialog>
#include <QList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QMenuBar;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

namespace korvix {

class LeaveWatcher;
class ModelDetailsWindow;
class Notebook;
class ResultGrid;
class SpinButton;
class StepEdit;
class TAnimated;

class TForm2 : public QDialog
{
    Q_OBJECT

public:
    // The client area below the menu bar; the form's outer size of 640 x 480
    // adds a 4-pixel border, the caption and the menu bar.
    static constexpr QSize kClientSize{632, 434};

    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    // What the print command reads: the load case and the results as they stand.
    const SelectionState &state() const { return m_state; }

    // Shows the window, centred on the screen and modal to the start window,
    // and returns when it has been closed.
    void ShowModal();

    QWidget *client() const { return m_client; }
    Notebook *inputNotebook() const { return m_notebook1; }
    Notebook *resultNotebook() const { return m_notebook2; }
    ResultGrid *resultGrid(int family) const { return m_grids[size_t(family - 1)]; }
    // The "Model details" window, once a grid's row has been opened in it.
    ModelDetailsWindow *detailsWindow() const { return m_details; }
    // Opens the details of the model in a grid's row (the grid's current row
    // when row is -1); a row without a model opens nothing.
    void openDetails(int family, int row = -1);
    // F6 and Ctrl+D: the keyboard into the details window, which opens on the
    // chosen row of the result page shown (its first model when none is chosen).
    void keyboardToDetails();

    // Creation and output
    void FormCreate();
    void Ausgabe();

    // Entry handlers
    void emasseExit();
    void el1Exit();
    void el2Exit();
    void el3Exit();
    void edtBetriebsdruckExit();
    void egedClick();
    void egedExit();
    void egefClick();
    void egefExit();
    void EFXExit();
    void efyExit();
    void efzExit();
    void es1exit();
    void es2exit();
    void es3exit();
    void es4exit();
    void es5exit();
    void es6Exit();
    void ehubExit();
    void evChange();
    void evExit();
    void ewaagrechtClick();
    void RadioButton2Click();
    void eschoClick();
    void eschsClick();
    void eschuClick();
    void GroupBox2Exit();
    void SpinButton1UpClick();
    void SpinButton1DownClick();

    // Menu and toolbar
    void Exit1Click();
    void Inhalt1Click();
    void Hilfebenutzen1Click();
    void Info1Click();
    void PrintClick();
    void PrinterSetupClick();
    // The sizing record of the model the open details window shows, else of
    // the model in the chosen row of the result page shown.
    void SizingRecordClick();
    // The sizing record of a model, printed or saved as PDF from a window; a
    // snapshot of the load case as rated, the notes and the file, made at the
    // clock's time.
    void printRecord(CatalogueSlot at, QWidget *from);
    void saveRecord(CatalogueSlot at, QWidget *from);
    SizingRecord sizingRecord(CatalogueSlot at) const;
    // Where the records take their date and time from; null restores the system clock.
    void setClock(std::function<QDateTime()> clock);

    // The printer and the dialogs of the two print commands.
    PrintCommands &printCommands() { return m_printCommands; }
    // The error report and the help requests of this window.
    WindowServices &services() { return m_services; }

    // F1: help on the control that has the focus, by the nearest help context.
    void helpOnFocus();

    // Load case files. Opening fills every control as the file has it and
    // recalculates once, as a menu choice: no focus moves, no leave handler
    // runs, a text typed but not yet taken is replaced. A file that cannot be
    // read changes nothing; the error report says why.
    bool openCaseFile(const QString &fileName);
    // False when nothing was saved (cancelled or failed; the error report says why).
    bool saveCase();
    bool saveCaseAs();
    void exportResults();
    // The load case as the controls hold it, every input of the table.
    CaseTexts caseTexts() const;
    // The file last opened or saved; empty while none was used.
    const QString &caseFileName() const { return m_caseFile; }
    bool isCaseModified() const;
    // Asks whether to save a load case that differs from its file; false when
    // the user cancels or the save fails. A user who never used a file is not asked.
    bool mayDiscardCase();
    // The same question before New or Open replaces the load case, asked also
    // for an untitled case that differs from the start values.
    bool mayReplaceCase();
    // Null restores the standard dialogs.
    void setFileDialogs(std::shared_ptr<FileDialogs> dialogs);
    // True for the shortcut of an enabled command of the window's menus, or of
    // one of the window's own keys.
    bool isMenuShortcut(QKeyCombination keys) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildFrame();
    void buildMenu();
    void buildInputPages();
    void buildResultPages();
    void setTabOrders();
    void connectHandlers();
    // The grids' ways into the details window, and what follows each calculation.
    void connectDetails();
    void refreshDetails();
    // What the details window shows of a model: its breakdown, worked out now
    // from the load case the grids show, and the first suitable models.
    SelectionBreakdown shownBreakdown(CatalogueSlot at) const;
    void showInDetails(CatalogueSlot at);
    // A model row's verdict in a line, as its tooltip says it.
    QString verdictTip(int family, int row) const;
    void connectRecordButtons();
    void followRow(int family, int row);
    std::optional<CatalogueSlot> modelInRow(int family, int row) const;

    // Runs a handler under the error report.
    void handle(void (TForm2::*handler)());
    void handle(const std::function<void()> &handler);
    void recalculate();
    // The one step of every entry: stores what the control holds for its
    // input, then recalculates. storeInput alone leaves the recalculation to
    // the caller.
    void takeInput(QWidget *control);
    void storeInput(QWidget *control);
    // The text of an input as its field shows it; empty for inputs without one.
    QString inputText(const LoadCaseInput &input) const;
    // One step of a number field's stepper (+1 up, -1 down) within its input's range.
    void stepInput(std::size_t input, int direction);
    void setAnimationInterval();
    // The control receiving the focus while a leave handler runs.
    static QWidget *receivingControl();

    template <typename T> T *control(const char *name) const;

    void buildFileMenu(QMenuBar *menuBar);
    void fillRecentMenu();
    // File > New: the start values, untitled, after the save question.
    void newCaseClick();
    void openCaseClick();
    void applyCaseTexts(const CaseTexts &texts);
    // Entries typed but not yet taken (their field not left) are taken, so
    // that what is saved or exported is the load case the grids show. A load
    // case that cannot be rated is left to the caller (m_ratingError says
    // why); false for any other failure (the error report says why).
    bool takeTypedEntries();
    // Saves the load case the grids show; false with a message when it cannot.
    bool writeShownCase(const QString &fileName);
    void caseFileUsed(const QString &fileName);
    // The save question, unless these changes were discarded before.
    bool askBeforeDiscarding();
    void updateTitle();
    void watchCaseChanges();

    struct InputBinding
    {
        std::size_t input; // index into the table of inputs
        int word;          // radio buttons: the choice's word
    };

    SelectionState m_state;
    std::map<const QWidget *, InputBinding> m_bindings;
    std::array<QWidget *, kLoadCaseInputCount> m_textFields{}; // edits and the speed field
    QWidget *m_client = nullptr;
    Notebook *m_notebook1 = nullptr;
    Notebook *m_notebook2 = nullptr;
    std::array<ResultGrid *, kFamilyCount> m_grids{};
    LeaveWatcher *m_leave = nullptr;
    ModelDetailsWindow *m_details = nullptr;
    // The load case as the grids show it rated, also after a later entry could
    // not be rated: what their tooltips and the details window explain.
    SelectionState m_rated;
    // Whether the result tables are a calculation's: Initialisierung's rate nothing.
    bool m_resultsRated = false;
    // The first model of each family (from 1) that the grids show as suitable.
    std::array<std::optional<CatalogueSlot>, kFamilyCount + 1> m_firstSuitable{};

    QToolButton *m_print = nullptr;
    QToolButton *m_printerSetup = nullptr;
    QLineEdit *m_emasse = nullptr;
    QLineEdit *m_el1 = nullptr;
    QLineEdit *m_el2 = nullptr;
    QLineEdit *m_el3 = nullptr;
    QLineEdit *m_pressure = nullptr;
    QCheckBox *m_eged = nullptr;
    QCheckBox *m_egef = nullptr;
    SpinButton *m_spinButton1 = nullptr;
    // Every stepper beside a number field, with the input it steps.
    std::vector<std::pair<SpinButton *, std::size_t>> m_steppers;
    QLineEdit *m_efx = nullptr;
    QLineEdit *m_efy = nullptr;
    QLineEdit *m_efz = nullptr;
    std::array<QLineEdit *, 6> m_es{};
    QLineEdit *m_ehub = nullptr;
    StepEdit *m_ev = nullptr;
    TAnimated *m_speedAnimation = nullptr;
    QRadioButton *m_ewaagrecht = nullptr;
    QRadioButton *m_radioButton2 = nullptr;
    QGroupBox *m_groupBox2 = nullptr;
    QRadioButton *m_escho = nullptr;
    QRadioButton *m_eschs = nullptr;
    QRadioButton *m_eschu = nullptr;
    QLineEdit *m_ebemerkung = nullptr;

    // Why the load case as stored could not be rated; empty while the grids show its results.
    QString m_ratingError;
    // The text each number field last gave the state: what a refused text stands for.
    std::array<std::string, kLoadCaseInputCount> m_takenTexts;
    QString m_caseFile;
    CaseTexts m_savedTexts;     // as the file holds the load case; untitled: as it started
    CaseTexts m_discardedTexts; // changes the user chose to lose: not asked about again
    bool m_filling = false;     // the controls are being filled from a file; no handler runs
    std::shared_ptr<FileDialogs> m_fileDialogs = std::make_shared<StandardFileDialogs>();
    QMenu *m_fileMenu = nullptr;
    // The recent files at the end of the File menu, with their separator.
    QList<QAction *> m_recentEntries;

    PrintCommands m_printCommands;
    WindowServices m_services;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
    bool m_watchesClicks = false;
};

} // namespace korvix
