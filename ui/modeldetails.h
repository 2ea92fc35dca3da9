#pragma once

// The "Model details" window: why the chosen model of a result grid is rated as
// it is, as a small table with units. It stands beside the selection window,
// blocks nothing and never takes the keyboard focus on its own: showing it and
// refilling it after an entry leave the focus where it was, so the entries'
// leave handling is untouched. Esc or the close box closes it; F1 asks for its
// help page.
#include "breakdown.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QTableWidget;

namespace korvix {

class WindowServices;

inline constexpr int kHelpModelDetails = 16;

class ModelDetailsWindow : public QWidget
{
    Q_OBJECT

public:
    ModelDetailsWindow(WindowServices &services, QWidget *parent);

    // Shows the model's breakdown; after a calculation error, the error text.
    void showModel(const SelectionBreakdown &breakdown, CatalogueSlot at);
    std::optional<CatalogueSlot> model() const { return m_model; }
    QTableWidget *table() const { return m_table; }
    QLabel *verdict() const { return m_verdict; }
    // Shows the window to the right of the owner without taking the keyboard.
    void showBeside(QWidget *owner);
    // Moves the keyboard into the window: a click into it, Enter on the row it
    // already shows, F6 or Ctrl+D in the owner.
    void takeKeyboard();
    // F6 (the window stays) or Esc (it closes): the owner takes the keyboard
    // again, in the control that had it when the owner lost it.
    void returnKeyboard();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static constexpr int kSettleTime = 1000; // ms a platform may take to activate it
    // Its size where the screen has room for it; smaller screens get a smaller window.
    static constexpr QSize kPreferredSize{560, 520};

    WindowServices &m_services;
    QPointer<QWidget> m_returnTo;
    QLabel *m_verdict = nullptr;
    QTableWidget *m_table = nullptr;
    std::optional<CatalogueSlot> m_model;
};

} // namespace korvix
