// The handlers of the selection window: each takes an entry into the selection
// state, recalculates and refills the grids, and some turn the input notebook.
#include "selectionwindow.h"

#include "animate1.h"
#include "arrowbuttons.h"
#include "calculation.h"
#include "catalogue.h"
#include "errorreport.h"
#include "help.h"
#include "notebook.h"
#include "numbertext.h"
#include "resultgrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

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
    Berechnung(m_state);
    Ausgabe();
}

void TForm2::enterNumber(QLineEdit *field, StoredReal &variable)
{
    if (const std::optional<double> value = ParseNumber(field->text().toStdString())) {
        variable = *value;
        return;
    }
    field->clear();
    variable = 0.0;
}

QWidget *TForm2::receivingControl()
{
    // Inside a FocusOut Qt has already made the receiver the focus widget.
    return QApplication::focusWidget();
}

void TForm2::FormCreate()
{
    Initialisierung(m_state);
    Ausgabe();
}

void TForm2::Ausgabe()
{
    fillResultGrids(m_state, m_grids);
}

void TForm2::emasseExit()
{
    enterNumber(m_emasse, m_state.Mass);
    recalculate();
}

void TForm2::el1Exit()
{
    enterNumber(m_el1, m_state.L1);
    recalculate();
}

void TForm2::el2Exit()
{
    enterNumber(m_el2, m_state.L2);
    recalculate();
}

void TForm2::el3Exit()
{
    enterNumber(m_el3, m_state.L3);
    recalculate();
}

void TForm2::edtBetriebsdruckExit()
{
    if (const std::optional<double> value = ParseNumber(m_pressure->text().toStdString())) {
        m_state.Pressure = *value;
    } else {
        m_pressure->setText(QStringLiteral("6.0"));
        m_state.Pressure = 6.0;
    }
    recalculate();
}

void TForm2::egedClick()
{
    m_state.MassCushionedExternally = m_eged->isChecked();
    recalculate();
}

void TForm2::egedExit()
{
    recalculate();
}

void TForm2::egefClick()
{
    m_state.MassGuidedExternally = m_egef->isChecked();
    recalculate();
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
    enterNumber(m_efx, m_state.Fx);
    recalculate();
}

void TForm2::efyExit()
{
    enterNumber(m_efy, m_state.Fy);
    recalculate();
}

void TForm2::efzExit()
{
    enterNumber(m_efz, m_state.Fz);
    recalculate();
}

void TForm2::es1exit()
{
    enterNumber(m_es[0], m_state.S1);
    recalculate();
}

void TForm2::es2exit()
{
    enterNumber(m_es[1], m_state.S2);
    recalculate();
}

void TForm2::es3exit()
{
    enterNumber(m_es[2], m_state.S3);
    recalculate();
}

void TForm2::es4exit()
{
    enterNumber(m_es[3], m_state.S4);
    recalculate();
}

void TForm2::es5exit()
{
    enterNumber(m_es[4], m_state.S5);
    recalculate();
}

void TForm2::es6Exit()
{
    enterNumber(m_es[5], m_state.S6);
    recalculate();
    const QWidget *receiver = receivingControl();
    // The result notebook's tab strip counts, a grid inside it does not.
    const bool staysOnPage =
        receiver == m_notebook2 || std::find(m_es.begin(), m_es.end(), receiver) != m_es.end();
    if (!staysOnPage)
        m_notebook1->setCurrentPage(2);
}

void TForm2::ehubExit()
{
    enterNumber(m_ehub, m_state.Stroke);
    recalculate();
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
    // value / 1000 is the double nearest to the speed in m/s (value * 0.001 is not
    // always), so a speed of 300 mm/s equals a maximum speed of 0.3 exactly.
    m_state.Speed = m_ev->value() / 1000.0;
    recalculate();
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
    m_state.MountingPosition = MountingPosition::Horizontal;
    m_groupBox2->show();
    recalculate();
}

void TForm2::RadioButton2Click()
{
    m_state.MountingPosition = MountingPosition::Vertical;
    m_groupBox2->hide();
    recalculate();
}

void TForm2::eschoClick()
{
    m_state.CarriagePosition = CarriagePosition::Top;
    recalculate();
}

void TForm2::eschsClick()
{
    m_state.CarriagePosition = CarriagePosition::Side;
    recalculate();
}

void TForm2::eschuClick()
{
    m_state.CarriagePosition = CarriagePosition::Bottom;
    recalculate();
}

void TForm2::GroupBox2Exit()
{
    m_notebook1->setCurrentPage(5);
}

void TForm2::stepPressure(double step)
{
    // Each step starts from the field's text, which carries two decimals, so
    // that steps do not pile up rounding errors.
    const std::optional<double> typed = ParseNumber(m_pressure->text().toStdString());
    m_state.Pressure = typed ? *typed : 6.0;
    m_state.Pressure = m_state.Pressure + step;
    if (step > 0 && m_state.Pressure >= 10)
        m_state.Pressure = 10.0;
    if (step < 0 && !(m_state.Pressure > 0))
        m_state.Pressure = 0.0;
    m_pressure->setText(QString::fromStdString(FormatFixed(m_state.Pressure, 4, 2)));
    recalculate();
}

void TForm2::SpinButton1UpClick()
{
    stepPressure(0.1);
}

void TForm2::SpinButton1DownClick()
{
    stepPressure(-0.1);
}

void TForm2::Exit1Click()
{
    close();
}

void TForm2::Inhalt1Click()
{
    requestHelp(HelpCommand::Contents, 0);
}

void TForm2::Hilfebenutzen1Click()
{
    requestHelp(HelpCommand::HelpOnHelp, 0);
}

void TForm2::Info1Click()
{
    requestHelp(HelpCommand::Context, kHelpInformation);
}

void TForm2::PrintClick()
{
    // The numbers as the fields show them, also a value typed but not yet
    // taken; the flags, positions and results as the state holds them.
    ReportInput input;
    input.notes = m_ebemerkung->text();
    input.mass = m_emasse->text();
    input.l1 = m_el1->text();
    input.l2 = m_el2->text();
    input.l3 = m_el3->text();
    input.fx = m_efx->text();
    input.fy = m_efy->text();
    input.fz = m_efz->text();
    input.s1 = m_es[0]->text();
    input.s2 = m_es[1]->text();
    input.s3 = m_es[2]->text();
    input.s4 = m_es[3]->text();
    input.s5 = m_es[4]->text();
    input.s6 = m_es[5]->text();
    input.stroke = m_ehub->text();
    input.speed = m_ev->text();
    input.state = m_state;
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
        requestHelp(HelpCommand::Context, context);
}

} // namespace korvix
