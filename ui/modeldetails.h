#pragma once

// The "Model details" window: why the chosen model of a result grid is rated as
// it is: the verdict, what single change would make it fit, its reserves, the
// first model of each family that fits, a picture of how much of each limit it
// uses and of its cushioning curve, and a small table with units. It stands beside the selection
// window, blocks nothing and never takes the keyboard focus on its own: showing it and refilling it
// after an entry leave the focus where it was, so the entries' leave handling is untouched. Esc or
// the close box closes it; F1 asks for its help page.
#include "breakdown.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QLayout;
class QTableWidget;

namespace korvix {

class RatingPictureView;
class WindowServices;

inline constexpr int kHelpModelDetails = 16;

class ModelDetailsWindow : public QWidget
{
    Q_OBJECT

public:
    ModelDetailsWindow(WindowServices &services, QWidget *parent);

    // Shows the model's breakdown for the state's inputs; after a calculation
    // error, the error text. The breakdown needs to hold only that model and
    // the first suitable models: a link to one it does not hold asks the owner
    // for it (modelLinked), who keeps the rating they come from.
    void showModel(const LoadCase &inputs, const SelectionBreakdown &breakdown, CatalogueSlot at);
    std::optional<CatalogueSlot> model() const { return m_model; }
    QTableWidget *table() const { return m_table; }
    QLabel *verdict() const { return m_verdict; }
    QLabel *wouldFit() const { return m_wouldFit; }
    QLabel *reserves() const { return m_reserves; }
    QLabel *firstSuitable() const { return m_firstSuitable; }
    RatingPictureView *utilisationView() const { return m_utilisation; }
    RatingPictureView *curveView() const { return m_curve; }
    // Shows the window to the right of the owner without taking the keyboard.
    void showBeside(QWidget *owner);
    // Moves the keyboard into the window: a click into it, Enter on the row it
    // already shows, F6 or Ctrl+D in the owner.
    void takeKeyboard();
    // F6 (the window stays) or Esc (it closes): the owner takes the keyboard
    // again, in the control that had it when the owner lost it.
    void returnKeyboard();

signals:
    // The sizing record of the model shown, on paper or as PDF.
    void printRecordRequested();
    void saveRecordRequested();
    // A first suitable model's link, to a model the breakdown shown does not hold.
    void modelLinked(korvix::CatalogueSlot at);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLayout *recordButtons();

    static constexpr int kSettleTime = 1000; // ms a platform may take to activate it
    // Its size where the screen has room for it; smaller screens get a smaller window.
    static constexpr QSize kPreferredSize{640, 720};

    WindowServices &m_services;
    QPointer<QWidget> m_returnTo;
    void showSections(const ModelBreakdown &model);
    void openLinked(const QString &link);

    QLabel *m_verdict = nullptr;
    QLabel *m_wouldFit = nullptr;
    QLabel *m_reserves = nullptr;
    QLabel *m_firstSuitable = nullptr;
    RatingPictureView *m_utilisation = nullptr;
    RatingPictureView *m_curve = nullptr;
    QTableWidget *m_table = nullptr;
    std::optional<CatalogueSlot> m_model;
    // What the shown model was explained from, for the links to other models.
    LoadCase m_inputs;
    SelectionBreakdown m_breakdown;
};

} // namespace korvix
