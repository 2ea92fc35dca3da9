#pragma once

#include "windowservices.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace korvix {

class TForm2;

// The start window: the program's main window. "Start" opens the selection
// window modally; closing this window ends the program.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // Size of the client area; the form's outer size of 648 x 488 includes a
    // 4-pixel border and a 19-pixel caption.
    static constexpr QSize kClientSize{640, 461};

    explicit TForm1(QWidget *parent = nullptr);

    // The selection window that "Start" opens: made on first need, as a child
    // of this window, unless one was given before.
    TForm2 *selectionWindow();
    void setSelectionWindow(TForm2 *form2) { m_form2 = form2; }

    // The error report and the help requests of this window.
    WindowServices &services() { return m_services; }

    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

protected:
    // Closing ends the program: a load case that differs from its file is asked about first.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void connectHandlers();

    WindowServices m_services;
    TForm2 *m_form2 = nullptr;
    QLabel *m_image1 = nullptr;
    QPushButton *m_button1 = nullptr;
    QPushButton *m_button2 = nullptr;
    QPushButton *m_button3 = nullptr;
    QPushButton *m_button4 = nullptr;
};

} // namespace korvix
