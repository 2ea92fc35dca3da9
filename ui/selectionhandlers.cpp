// The handlers of the selection window: each takes an entry into the selection
// state, recalculates and refills the grids, and some turn the input notebook.
#include "selectionwindow.h"

#include "animate1.h"
#include "arrowbuttons.h"
#include "calculation.h"
#include "catalogue.h"
#include "errorreport.h"
#include "notebook.h"
#include "numbertext.h"
#include "resultgrid.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace korvix {

namespace {

// Frame interval of the speed animation (ms) by the speed field (mm/s): the
// thresholds are tested in ascending order and the last one that holds decides.
constexpr std::pair<int, int> kSpeedLadder[] = {{0, 200},   {200, 180},  {400, 160}, {600, 140},
                                                {800, 120}, {1000, 100}, {1200, 80}, {1400, 60},
                                                {1600, 40}, {1800, 20}};

} // namespace

void TForm2::recalculate()
{
    try {
        Berechnung(m_state);
    } catch (const std::exception &error) {
        // The grids keep an earlier load case's results.
        m_ratingError = QString::fromUtf8(error.what());
        throw;
    }
    m_ratingError.clear();
    m_resultsRated = true;
    Ausgabe();
}

void TForm2::storeInput(QWidget *control)
{
    const InputBinding binding = m_bindings.at(control);
    const LoadCaseInput &input = kLoadCaseInputs[binding.input];
    switch (input.kind) {
    case InputKind::Number:
    case InputKind::Speed: {
        const std::string text = inputText(input).toStdString();
        if (const std::optional<double> value = numberOf(input, text)) {
            m_state.*input.number = *value;
            m_takenTexts[binding.input] = text;
            return;
        }
        // A refused entry: the field starts over as the program started it.
        if (auto *field = qobject_cast<QLineEdit *>(control)) {
            if (input.initialText.empty())
                field->clear();
            else
                field->setText(QString::fromUtf8(input.initialText));
        }
        m_state.*input.number = initialNumber(input);
        m_takenTexts[binding.input] = inputText(input).toStdString();
        return;
    }
    case InputKind::Flag:
        m_state.*input.flag = qobject_cast<QCheckBox *>(control)->isChecked();
        return;
    case InputKind::Choice:
        input.choice.set(m_state, binding.word);
        return;
    case InputKind::Text:
        return;
    }
}

void TForm2::takeInput(QWidget *control)
{
    storeInput(control);
    recalculate();
}

QString TForm2::inputText(const LoadCaseInput &input) const
{
    const QWidget *field = m_textFields[indexOf(input)];
    if (const auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->text();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(field))
        return spin->text();
    return {};
}

QWidget *TForm2::receivingControl()
{
    // Inside a FocusOut Qt has already made the receiver the focus widget.
    return QApplication::focusWidget();
}

void TForm2::FormCreate()
{
    Initialisierung(m_state);
    m_resultsRated = false;
    for (const auto &[key, text] : completeCase({}))
        m_takenTexts[indexOf(*findInput(key))] = text;
    Ausgabe();
}

void TForm2::Ausgabe()
{
    fillResultGrids(m_state, m_grids);
    refreshDetails();
}

void TForm2::emasseExit()
{
    takeInput(m_emasse);
}

void TForm2::el1Exit()
{
    takeInput(m_el1);
}

void TForm2::el2Exit()
{
    takeInput(m_el2);
}

void TForm2::el3Exit()
{
    takeInput(m_el3);
}

void TForm2::edtBetriebsdruckExit()
{
    takeInput(m_pressure);
}

void TForm2::egedClick()
{
    takeInput(m_eged);
}

void TForm2::egedExit()
{
    recalculate();
}

void TForm2::egefClick()
{
    takeInput(m_egef);
}

void TForm2::egefExit()
{
    recalculate();
    const QWidget *receiver = receivingControl();
    const QWidget *massPage[] = {m_emasse, m_el1, m_el2, m_el3, m_egef, m_eged};
    if (std::find(std::begin(massPage), std::end(massPage), receiver) == std::end(massPage))
        m_notebook1->setCurrentPage(1);
}

void TForm2::EFXExit()
{
    takeInput(m_efx);
}

void TForm2::efyExit()
{
    takeInput(m_efy);
}

void TForm2::efzExit()
{
    takeInput(m_efz);
}

void TForm2::es1exit()
{
    takeInput(m_es[0]);
}

void TForm2::es2exit()
{
    takeInput(m_es[1]);
}

void TForm2::es3exit()
{
    takeInput(m_es[2]);
}

void TForm2::es4exit()
{
    takeInput(m_es[3]);
}

void TForm2::es5exit()
{
    takeInput(m_es[4]);
}

void TForm2::es6Exit()
{
    takeInput(m_es[5]);
    const QWidget *receiver = receivingControl();
    // The result notebook's tab strip counts, a grid inside it does not.
    const bool staysOnPage =
        receiver == m_notebook2 || std::find(m_es.begin(), m_es.end(), receiver) != m_es.end();
    if (!staysOnPage)
        m_notebook1->setCurrentPage(2);
}

void TForm2::ehubExit()
{
    takeInput(m_ehub);
    m_notebook1->setCurrentPage(3);
}

void TForm2::setAnimationInterval()
{
    const int speed = m_ev->value();
    int interval = m_speedAnimation->interval();
    if (speed == 0)
        interval = 0;
    for (const auto &[threshold, frameInterval] : kSpeedLadder) {
        if (speed > threshold)
            interval = frameInterval;
    }
    m_speedAnimation->setInterval(interval);
}

void TForm2::evChange()
{
    setAnimationInterval();
    takeInput(m_ev);
}

void TForm2::evExit()
{
    // Speed is stored by evChange alone; the turn comes before the recalculation.
    setAnimationInterval();
    m_notebook1->setCurrentPage(4);
    recalculate();
}

void TForm2::ewaagrechtClick()
{
    storeInput(m_ewaagrecht);
    m_groupBox2->show();
    recalculate();
}

void TForm2::RadioButton2Click()
{
    storeInput(m_radioButton2);
    m_groupBox2->hide();
    recalculate();
}

void TForm2::eschoClick()
{
    takeInput(m_escho);
}

void TForm2::eschsClick()
{
    takeInput(m_eschs);
}

void TForm2::eschuClick()
{
    takeInput(m_eschu);
}

void TForm2::GroupBox2Exit()
{
    m_notebook1->setCurrentPage(5);
}

void TForm2::stepInput(std::size_t index, int direction)
{
    // Each step starts from the field's text, which carries the step's
    // decimals, so that steps do not pile up rounding errors.
    const LoadCaseInput &input = kLoadCaseInputs[index];
    const InputSteps &steps = input.steps;
    auto *field = qobject_cast<QLineEdit *>(m_textFields[index]);
    StoredReal &value = m_state.*input.number;
    value = numberOf(input, field->text().toStdString()).value_or(initialNumber(input));
    value = value + direction * steps.step;
    if (direction > 0 && value >= steps.maximum)
        value = steps.maximum;
    if (direction < 0 && !(value > steps.minimum))
        value = steps.minimum;
    field->setText(QString::fromStdString(FormatFixed(value, 0, steps.decimals)));
    recalculate();
}

void TForm2::SpinButton1UpClick()
{
    stepInput(inputIndex("pressure"), +1);
}

void TForm2::SpinButton1DownClick()
{
    stepInput(inputIndex("pressure"), -1);
}

void TForm2::Exit1Click()
{
    if (mayDiscardCase())
        close();
}

void TForm2::Inhalt1Click()
{
    m_services.requestHelp(HelpCommand::Contents, 0);
}

void TForm2::Hilfebenutzen1Click()
{
    m_services.requestHelp(HelpCommand::HelpOnHelp, 0);
}

void TForm2::Info1Click()
{
    m_services.requestHelp(HelpCommand::Context, kHelpInformation);
}

void TForm2::PrintClick()
{
    // The numbers as the fields show them, also a value typed but not yet
    // taken; the flags, positions and results as the state holds them.
    const ReportInput input =
        makeReportInput([this](const LoadCaseInput &entry) { return inputText(entry); }, m_state);
    m_printCommands.print(this, input);
    giveKeyboardBack(this);
}

void TForm2::PrinterSetupClick()
{
    m_printCommands.printerSetup(this);
    giveKeyboardBack(this);
}

void TForm2::helpOnFocus()
{
    if (const int context = helpContextOf(focusWidget()))
        m_services.requestHelp(HelpCommand::Context, context);
}

} // namespace korvix
