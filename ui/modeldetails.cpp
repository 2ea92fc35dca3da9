/*
 * Builds a tool window that explains one catalogue model of a selection: verdict, would-fit and
 * reserve texts, links to the first suitable model of each family, utilisation and curve pictures,
 * a breakdown table, and buttons that ask for the sizing record to be printed or saved. showModel
 * keeps copies of the inputs and refills every section from them; a link shows another model from
 * that copy or emits modelLinked. showBeside places the window next to its owner without handing
 * it the keyboard; the filter and key handlers move the keyboard here on a click and back on Esc
 * or F6.
 */
#include "modeldetails.h"

#include "accessibility.h"
#include "besideplacement.h"
#include "breakdownrows.h"
#include "buttonkeys.h"
#include "catalogue.h"
#include "fitsif.h"
#include "ratingpictures.h"
#include "ratingpictureview.h"
#include "reserves.h"
#include "utilisation.h"
#include "windowservices.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace korvix {

namespace {

QTableWidgetItem *cellItem(QTableWidget *table, int row, int column)
{
    // A cell is created on first use with only enabled and selectable flags, so no cell can be
    // edited and later calls reuse the same item.
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table->setItem(row, column, item);
    }
    return item;
}

void setCell(QTableWidget *table, int row, int column, const std::string &text, bool heading)
{
    QTableWidgetItem *item = cellItem(table, row, column);
    const QString value = QString::fromStdString(text);
    // Text and font change only when they differ, so showing the same model again leaves unchanged
    // cells untouched.
    if (item->text() != value)
        item->setText(value);
    QFont font = item->font();
    if (font.bold() != heading) {
        font.setBold(heading);
        item->setFont(font);
    }
}

QLabel *sectionLabel(QWidget *parent, const QString &objectName, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAccessibleName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    return label;
}

// A label's text, also as its description: a screen reader that announces the
// name reads what it says as well.
void setSectionText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
    if (label->accessibleDescription() != text)
        label->setAccessibleDescription(text);
}

} // namespace

ModelDetailsWindow::ModelDetailsWindow(WindowServices &services, QWidget *parent)
    : QWidget(parent, Qt::Window), m_services(services)
{
    setObjectName("ModelDetails");
    setWindowTitle("Model details");
    setAccessibleName("Model details");
    // Showing does not activate the window, so the owner keeps the keyboard until the user turns
    // here.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setProperty("helpContext", kHelpModelDetails);

    // Created in the order they stand, which is the order Tab visits them.
    m_firstSuitable = sectionLabel(this, "DetailsFirstSuitable", "First suitable models");
    m_firstSuitable->setTextFormat(Qt::RichText);
    // Links can be followed by mouse or keyboard, each one calling openLinked.
    m_firstSuitable->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(m_firstSuitable, &QLabel::linkActivated, this, &ModelDetailsWindow::openLinked);
    m_verdict = sectionLabel(this, "DetailsVerdict", "Verdict");
    m_wouldFit = sectionLabel(this, "DetailsWouldFit", "Would fit");
    m_reserves = sectionLabel(this, "DetailsReserves", "Reserves");

    m_utilisation = new RatingPictureView("Utilisation", this);
    m_utilisation->setObjectName("DetailsUtilisation");
    m_curve = new RatingPictureView("Cushioning curve", this);
    m_curve->setObjectName("DetailsCushioningCurve");

    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName("DetailsTable");
    m_table->setAccessibleName("Breakdown of the model");
    m_table->setAccessibleDescription("Each value that decided the model's row, with its unit");
    m_table->setHorizontalHeaderLabels({"what", "value", "unit"});
    m_table->verticalHeader()->hide();
    // Rows as tight as the text: the whole breakdown of a model fits on one screen.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the buttons: the arrows already move through the cells.
    m_table->setTabKeyNavigation(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setWordWrap(false);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);

    // The viewport gets the mouse presses and the table the keys: a click into the cells brings
    // the keyboard here, and Esc, F1 and F6 go on as key presses to this window.
    m_table->viewport()->installEventFilter(this);
    m_table->installEventFilter(this);

    auto *pictures = new QHBoxLayout;
    pictures->addWidget(m_utilisation, 3);
    pictures->addWidget(m_curve, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_firstSuitable);
    layout->addWidget(m_verdict);
    layout->addWidget(m_wouldFit);
    layout->addWidget(m_reserves);
    layout->addLayout(pictures);
    layout->addWidget(m_table, 1);
    layout->addLayout(recordButtons());
    resize(kPreferredSize);
    installAccessibleInterfaces();
    pressButtonsOnEnter(this);
}

QLayout *ModelDetailsWindow::recordButtons()
{
    auto *print = new QPushButton(tr("&Print..."), this);
    print->setObjectName("DetailsPrintRecord");
    print->setAccessibleName(QStringLiteral("Print the sizing record"));
    print->setToolTip(QStringLiteral("Print the sizing record of this model"));
    auto *save = new QPushButton(tr("&Save as PDF..."), this);
    save->setObjectName("DetailsSaveRecord");
    save->setAccessibleName(QStringLiteral("Save the sizing record as PDF"));
    save->setToolTip(QStringLiteral("Save the sizing record of this model as PDF"));
    connect(print, &QPushButton::clicked, this, &ModelDetailsWindow::printRecordRequested);
    connect(save, &QPushButton::clicked, this, &ModelDetailsWindow::saveRecordRequested);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(print);
    row->addWidget(save);
    return row;
}

void ModelDetailsWindow::showModel(const LoadCase &inputs, const SelectionBreakdown &breakdown,
                                   CatalogueSlot at)
{
    // Copies are kept because openLinked and showSections read them after this call returns.
    m_model = at;
    m_inputs = inputs;
    m_breakdown = breakdown;
    const ModelBreakdown *model = m_breakdown.find(at);
    // No breakdown for the slot: every section is emptied and the table has no rows, only the
    // error text stays in the verdict.
    if (!model) {
        // The calculation stopped: what the window's error report said.
        setSectionText(m_verdict, QString::fromStdString(breakdown.error));
        for (QLabel *label : {m_wouldFit, m_reserves, m_firstSuitable})
            setSectionText(label, QString());
        m_utilisation->setDrawing({}, QString());
        m_curve->setDrawing({}, QString());
        m_table->setRowCount(0);
        return;
    }
    setWindowTitle(QString::fromStdString("Model details: " + model->designation));
    // A screen reader names the window by the model as the title bar does.
    setAccessibleName(windowTitle());
    setSectionText(m_verdict, QString::fromStdString(verdictLine(*model)));
    showSections(*model);
    const std::vector<BreakdownRow> rows = breakdownRows(*model);
    // setRowCount drops surplus rows and keeps the rest, which setCell then updates in place.
    m_table->setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        const BreakdownRow &r = rows[size_t(row)];
        setCell(m_table, row, 0, r.what, r.heading);
        setCell(m_table, row, 1, r.value, r.heading);
        setCell(m_table, row, 2, r.unit, false);
    }
}

void ModelDetailsWindow::showSections(const ModelBreakdown &model)
{
    const std::optional<FitsIf> fits = fitsIf(m_inputs, model);
    m_wouldFit->setVisible(fits.has_value());
    setSectionText(m_wouldFit, fits ? QString::fromStdString(wouldFitText(*fits)) : QString());
    setSectionText(m_reserves, QString::fromStdString(reservesText(reservesOf(model))));

    QString links = "First suitable:";
    QString spoken = links;
    // recommended is read at each family number from 1 to kFamilyCount. A suitable model becomes a
    // link "family/slot" that openLinked splits again, a family without one reads "none", and the
    // spoken list carries the same names without markup.
    for (int family = 1; family <= kFamilyCount; ++family) {
        const auto first = m_breakdown.recommended[family];
        const QString name =
            first ? QString::fromStdString(entryAt(builtInCatalogue(), *first).Designation)
                  : "none";
        links += family == 1 ? " " : ", ";
        spoken += family == 1 ? " " : ", ";
        spoken += name;
        if (first)
            links += QString("<a href=\"%1/%2\">%3</a>")
                         .arg(first->family)
                         .arg(first->slot)
                         .arg(name.toHtmlEscaped());
        else
            links += name;
    }
    if (m_firstSuitable->text() != links)
        m_firstSuitable->setText(links);
    m_firstSuitable->setAccessibleDescription(spoken);

    const std::vector<UtilisationBar> bars = utilisationBars(model);
    // The lambda holds its own copy of the bars, so the picture can be redrawn from them after
    // this call.
    m_utilisation->setDrawing(
        [bars](ReportCanvas &canvas, const QRect &area) { drawUtilisation(canvas, area, bars); },
        QString::fromStdString(utilisationText(bars)));
    if (const std::optional<CurvePicture> curve = curvePicture(model)) {
        m_curve->setVisible(true);
        m_curve->setDrawing(
            [picture = *curve](ReportCanvas &canvas, const QRect &area) {
                drawCushioningCurve(canvas, area, picture);
            },
            QString::fromStdString(curvePictureText(*curve)));
    } else {
        // With no curve the view is cleared and hidden rather than left showing the previous
        // model's curve.
        m_curve->setDrawing({}, "no cushioning curve limits this model");
        m_curve->setVisible(false);
    }
}

void ModelDetailsWindow::openLinked(const QString &link)
{
    const QStringList parts = link.split('/');
    // A link must be exactly "family/slot": "2/7" gives the slot {2, 7}, and a part that is not a
    // number becomes 0.
    if (parts.size() != 2)
        return;
    const CatalogueSlot at{parts[0].toInt(), parts[1].toInt()};
    if (m_breakdown.find(at)) {
        // Copies are passed so that showModel's arguments do not alias the members it assigns.
        const SelectionBreakdown breakdown = m_breakdown;
        const LoadCase inputs = m_inputs;
        showModel(inputs, breakdown, at);
    } else if (std::ranges::find(m_breakdown.recommended, std::optional(at)) !=
               m_breakdown.recommended.end()) {
        // A model outside this breakdown but among the recommended ones is left to whoever handles
        // modelLinked.
        emit modelLinked(at);
    }
}

void ModelDetailsWindow::showBeside(QWidget *owner)
{
    // The frame is known only once the window has been shown; until then the
    // owner's, which the same window manager draws, stands in for it.
    const auto frameMargins = [](const QWidget *window) {
        const QRect frame = window->frameGeometry();
        const QRect inner = window->geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                        frame.right() - inner.right(), frame.bottom() - inner.bottom());
    };
    QMargins margins = frameMargins(this);
    if (margins.isNull())
        margins = frameMargins(owner);
    const QRect ownerFrame = owner->frameGeometry();
    const QScreen *screen = owner->screen();
    const QRect available = screen ? screen->availableGeometry() : ownerFrame;
    // Example: margins of 8 at the sides and bottom and 30 at the top give extra as 16 by 38,
    // added to the preferred size before placing.
    const QSize extra(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QRect frame = placeBeside(ownerFrame, kPreferredSize + extra, available);
    // placeBeside works on outer rectangles: resize takes the frame off, while move takes the
    // frame's top-left, as QWidget::move positions a window including its frame.
    resize(frame.size() - extra);
    move(frame.topLeft());
    // Some platforms activate every window that shows, whatever it asks; the
    // activation that comes with the showing goes back to the window that had it.
    m_returnTo = owner->isActiveWindow() ? owner : nullptr;
    show();
    // After kSettleTime the pending return is dropped, so activating the window later keeps the
    // keyboard here; the timer is bound to this window and does not fire after it is gone.
    QTimer::singleShot(kSettleTime, this, [this] { m_returnTo = nullptr; });
}

void ModelDetailsWindow::takeKeyboard()
{
    // Cleared first, so the activation this call causes is not sent back to the owner.
    m_returnTo = nullptr;
    raise();
    activateWindow();
    // The table takes the focus, so the arrows move through the breakdown at once.
    m_table->setFocus(Qt::OtherFocusReason);
}

void ModelDetailsWindow::returnKeyboard()
{
    // The owner keeps its focus widget while another window is active, so
    // activating it is enough to put the keyboard back where it was.
    if (QWidget *owner = parentWidget()) {
        owner->raise();
        owner->activateWindow();
    }
}

bool ModelDetailsWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && m_returnTo) {
        // Copied and cleared before activating the owner, so each showBeside sends at most one
        // activation back.
        QPointer<QWidget> owner = m_returnTo;
        m_returnTo = nullptr;
        owner->activateWindow();
    }
    return QWidget::event(event);
}

bool ModelDetailsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Esc and F1 belong to this window, not to the shortcuts of the one that owns it.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver these keys to the watched table as ordinary key
        // presses, which reach keyPressEvent, instead of triggering a shortcut.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_F1 || key == Qt::Key_F6) {
            event->accept();
            return true;
        }
    }
    // A click while the window is inactive takes the keyboard and cancels any pending return to
    // the owner.
    if (event->type() == QEvent::MouseButtonPress && !isActiveWindow())
        takeKeyboard();
    return QWidget::eventFilter(watched, event);
}

void ModelDetailsWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc closes the window and then hands the keyboard back to the owner.
        close();
        returnKeyboard();
        return;
    }
    if (event->key() == Qt::Key_F6) {
        // F6 switches to the owner while this window stays open.
        returnKeyboard();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        m_services.requestHelp(HelpCommand::Context, kHelpModelDetails);
        return;
    }
    // Ctrl+Tab leaves a control that keeps Tab for itself, such as the links.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::ControlModifier)) {
        // Ctrl+Tab goes forward; Ctrl+Shift+Tab, which may arrive as Backtab, goes back.
        const bool forward =
            event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        focusNextPrevChild(forward);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace korvix
