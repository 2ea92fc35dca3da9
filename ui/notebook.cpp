/*
 * Implements the notebook: it paints its own rows of tabs and keeps each page as a child widget
 * placed at pageRect, with only the current page visible. Every page change, whether from a click,
 * an arrow key, Ctrl+Tab or an accessibility action, goes through setCurrentPage, which moves the
 * focus out of the pages before any page is hidden. Tab pressed on the strip goes through
 * focusNextPrevChild and enterPage into the page shown. For screen readers, a factory installed
 * once per process gives each Notebook a NotebookAccessible, which exposes one TabAccessible per
 * tab followed by the page widgets.
 */
#include "notebook.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

#include <map>

namespace korvix {

namespace {

// Gap in pixels between the pages and the tab rows and side edges; pageRect leaves only half of it
// below the pages.
constexpr int kPageInset = 4;

// Accessibility: the notebook is a page tab list whose first children are its
// tabs; its pages follow, so that the controls on them stay reachable.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // One interface per tab index. The QPointer becomes null when the notebook is deleted, so
    // every query then reports the tab as invalid.
    TabAccessible(Notebook *notebook, int index) : m_notebook(notebook), m_index(index) {}

    bool isValid() const override { return m_notebook && m_index < m_notebook->count(); }
    // A tab has no QObject of its own, which is why NotebookAccessible::indexOfChild finds tabs by
    // their registered interface and not by object.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_notebook ? m_notebook->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_notebook);
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        // Only the name is given, and it is the tab's caption.
        if (!isValid() || t != QAccessible::Name)
            return {};
        return m_notebook->tabText(m_index);
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // tabRect is in the notebook's coordinates; only its corner is mapped to the screen,
        // because the size stays the same.
        const QRect tab = m_notebook->tabRect(m_index);
        return QRect(m_notebook->mapToGlobal(tab.topLeft()), tab.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        // Selected follows the notebook's current page, so it changes with no event sent for the
        // tab itself.
        s.selected = m_notebook->currentPage() == m_index;
        s.invisible = !m_notebook->isVisible();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // Pressing a tab goes through setCurrentPage, so the focus steps happen just as they do
        // for a click.
        if (isValid() && name == pressAction())
            m_notebook->setCurrentPage(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<Notebook> m_notebook;
    int m_index;
};

// Child order: indexes 0 to count-1 are the tabs and count to 2*count-1 are the pages. With 3
// pages, child 4 is page 1.
class NotebookAccessible : public QAccessibleWidget
{
public:
    explicit NotebookAccessible(Notebook *notebook)
        : QAccessibleWidget(notebook, QAccessible::PageTabList)
    {}
    // Removes the tab interfaces this object registered in child(); the page interfaces belong to
    // the page widgets and are left alone.
    ~NotebookAccessible() override
    {
        for (const auto &[index, id] : m_tabIds)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return notebook()->count() * 2; }
    QAccessibleInterface *child(int index) const override
    {
        const int tabs = notebook()->count();
        if (index < 0 || index >= tabs * 2)
            return nullptr;
        if (index >= tabs)
            return QAccessible::queryAccessibleInterface(notebook()->page(index - tabs));
        // Tab interfaces are made on first request and cached by index, so repeated queries return
        // the same registered interface. The map is mutable because child() is const.
        auto found = m_tabIds.find(index);
        if (found == m_tabIds.end()) {
            auto *tab = new TabAccessible(notebook(), index);
            found = m_tabIds.emplace(index, QAccessible::registerAccessibleInterface(tab)).first;
        }
        return QAccessible::accessibleInterface(found->second);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        // Tabs are matched first; a tab's object() is null, so the page lookup below would give -1
        // for it.
        for (const auto &[index, id] : m_tabIds) {
            if (QAccessible::accessibleInterface(id) == child)
                return index;
        }
        // A page at index p is child count + p, the reverse of the mapping in child().
        const int page = notebook()->indexOf(qobject_cast<const QWidget *>(child->object()));
        return page < 0 ? -1 : notebook()->count() + page;
    }
    QString text(QAccessible::Text t) const override
    {
        // With no accessible name set, the list is named after the current page's caption;
        // setCurrentPage sends NameChanged so readers pick up the new name. Before any page
        // exists, tabText(-1) gives an empty string.
        if (t == QAccessible::Name && notebook()->accessibleName().isEmpty())
            return notebook()->tabText(notebook()->currentPage());
        return QAccessibleWidget::text(t);
    }

private:
    Notebook *notebook() const { return static_cast<Notebook *>(widget()); }
    mutable std::map<int, QAccessible::Id> m_tabIds;
};

QAccessibleInterface *notebookAccessibleFactory(const QString &className, QObject *object)
{
    // Only objects whose meta class name is korvix::Notebook get this interface; any other class
    // returns null.
    if (className == QLatin1String("korvix::Notebook") && object && object->isWidgetType())
        return new NotebookAccessible(static_cast<Notebook *>(object));
    return nullptr;
}

} // namespace

Notebook::Notebook(int tabsPerRow, int rowHeight, QWidget *parent)
    : QWidget(parent), m_tabsPerRow(tabsPerRow), m_rowHeight(rowHeight)
{
    // A function-local static runs the lambda once, so the factory is installed by the first
    // notebook constructed and never again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(notebookAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // The captions start in the widget's own font until setTabFont changes it.
    m_tabFont = font();

    // Not a tab stop and no focus by a click: only step 2 of a page change
    // gives the tab strip the focus.
    setFocusPolicy(Qt::NoFocus);

    // Ctrl+Tab turns the pages from anywhere inside the notebook, so that every
    // page can be reached without the mouse.
    auto *next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    // The shortcuts fire while the focus is on the notebook or on any widget inside it.
    next->setContext(Qt::WidgetWithChildrenShortcut);
    // Wraps around: with 3 pages, Ctrl+Tab on page 2 turns to page 0.
    connect(next, &QShortcut::activated, this,
            [this] { setCurrentPage((m_current + 1) % count()); });
    auto *previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    previous->setContext(Qt::WidgetWithChildrenShortcut);
    // Adding count() keeps the operand non-negative: with 3 pages, Ctrl+Shift+Tab on page 0 gives
    // (0 + 3 - 1) % 3 = 2.
    connect(previous, &QShortcut::activated, this,
            [this] { setCurrentPage((m_current + count() - 1) % count()); });
}

QWidget *Notebook::addPage(const QString &caption)
{
    auto *page = new QWidget(this);
    // The caption and the page are appended together, so an index selects both.
    m_captions.append(caption);
    m_pages.push_back(page);
    // A new row of tabs moves every page down.
    for (QWidget *p : m_pages)
        p->setGeometry(pageRect());
    // The first page added becomes current without currentPageChanged being emitted; every later
    // page starts hidden.
    if (m_current < 0)
        m_current = 0;
    else
        page->hide();
    update();
    return page;
}

void Notebook::setTabFont(const QFont &font)
{
    m_tabFont = font;
    update();
}

QWidget *Notebook::page(int index) const
{
    // Gives null outside the range, including the -1 current index before any page exists, which
    // enterPage relies on.
    return index >= 0 && index < count() ? m_pages[size_t(index)] : nullptr;
}

int Notebook::indexOf(const QWidget *page) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_pages[size_t(i)] == page)
            return i;
    }
    return -1;
}

int Notebook::rowCount() const
{
    // Ceiling division, and never less than one row, so the strip keeps its height with no pages.
    // Example: 5 pages at 4 per row gives (5 + 3) / 4 = 2 rows.
    return std::max(1, (count() + m_tabsPerRow - 1) / m_tabsPerRow);
}

void Notebook::setCurrentPage(int index)
{
    if (index < 0 || index >= count() || index == m_current)
        return;

    // The window's focus widget is the one receiving the focus while a leave
    // handler runs, and the one that had it while the window is inactive.
    QWidget *focus = window()->focusWidget();
    // Focusing the strip makes a control on a page lose focus now, so its leave handler runs while
    // its page is still shown.
    if (focus && focus != this && isAncestorOf(focus))
        setFocus(Qt::OtherFocusReason);

    // A leave handler run just now may have turned the page itself; the page
    // asked for here is shown all the same.
    if (index == m_current)
        return;
    m_current = index;
    // After this loop only the page asked for is visible.
    m_pages[size_t(index)]->show();
    for (int i = 0; i < count(); ++i) {
        if (i != index)
            m_pages[size_t(i)]->hide();
    }
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    emit currentPageChanged(index);
}

QRect Notebook::tabRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    // Every tab gets the same width by integer division, and the remainder stays at the right.
    // Example: width 400 with 3 per row gives 133; index 4 is row 1, column 1, at x 133.
    const int tabWidth = width() / m_tabsPerRow;
    const int row = index / m_tabsPerRow;
    const int column = index % m_tabsPerRow;
    return QRect(column * tabWidth, row * m_rowHeight, tabWidth, m_rowHeight);
}

int Notebook::tabAt(QPoint position) const
{
    for (int i = 0; i < count(); ++i) {
        if (tabRect(i).contains(position))
            return i;
    }
    return -1;
}

QRect Notebook::pageRect() const
{
    const int top = rowsHeight() + kPageInset;
    // Example: 2 rows of 20 pixels in a 300 by 200 notebook give a top of 44 and QRect(4, 44, 292,
    // 154).
    return QRect(kPageInset, top, width() - 2 * kPageInset, height() - top - kPageInset / 2);
}

void Notebook::paintEvent(QPaintEvent *)
{
    // Tabs and frame of the classic look: a raised pane, each tab a raised
    // card, the tab of the page shown in the pane's colour with no line
    // between it and its row.
    QPainter painter(this);
    const QPalette &pal = palette();
    const QColor light = pal.color(QPalette::Light);
    const QColor dark = pal.color(QPalette::Dark);
    const QColor shadow = pal.color(QPalette::Shadow);
    const QRect pane(0, rowsHeight(), width(), height() - rowsHeight());
    qDrawWinPanel(&painter, pane, pal, false, &pal.brush(QPalette::Window));

    painter.setFont(m_tabFont);
    for (int i = 0; i < count(); ++i) {
        const bool selected = i == m_current;
        // Tabs that are not selected are inset by 2 pixels on the left, top and right, so the
        // selected tab stands taller and wider. The bottom is not inset, so every tab reaches its
        // row's bottom.
        const QRect r =
            tabRect(i).adjusted(selected ? 0 : 2, selected ? 0 : 2, selected ? 0 : -2, 0);
        painter.fillRect(r.adjusted(1, 1, -1, 0),
                         pal.color(selected ? QPalette::Window : QPalette::Button));
        painter.setPen(light);
        painter.drawLine(r.left(), r.bottom(), r.left(), r.top() + 2);
        painter.drawLine(r.left() + 2, r.top(), r.right() - 2, r.top());
        painter.drawPoint(r.left() + 1, r.top() + 1);
        painter.setPen(dark);
        painter.drawLine(r.right() - 1, r.top() + 2, r.right() - 1, r.bottom());
        painter.setPen(shadow);
        painter.drawLine(r.right(), r.top() + 2, r.right(), r.bottom());
        painter.drawPoint(r.right() - 1, r.top() + 1);
        // Only a selected tab in the last row touches the pane. Painting over the pane's top edge
        // under it joins the tab to the pane.
        if (selected && r.bottom() + 1 == pane.top()) {
            painter.setPen(pal.color(QPalette::Window));
            painter.drawLine(r.left() + 1, pane.top(), r.right() - 2, pane.top());
        }
        painter.setPen(pal.color(QPalette::ButtonText));
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, m_captions[i]);
        // The focus frame is drawn only while the strip itself has focus; focusInEvent and
        // focusOutEvent repaint so it appears and goes away.
        if (selected && hasFocus()) {
            QStyleOptionFocusRect focusRect;
            focusRect.initFrom(this);
            const QSize text = QFontMetrics(m_tabFont).size(Qt::TextSingleLine, m_captions[i]);
            // The frame surrounds the caption's text, padded by 6 by 2 pixels and centred in the
            // tab, not the whole tab.
            focusRect.rect = QRect(QPoint(0, 0), text + QSize(6, 2));
            focusRect.rect.moveCenter(r.center());
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focusRect, &painter, this);
        }
    }
}

void Notebook::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const int index = tabAt(event->position().toPoint());
        // A click on a tab changes the page without taking focus, because the policy is NoFocus;
        // clicks elsewhere go to QWidget.
        if (index >= 0) {
            setCurrentPage(index);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void Notebook::keyPressEvent(QKeyEvent *event)
{
    // Arrows turn pages only while the strip has focus and no modifier is held. They stop at the
    // first and last pages instead of wrapping, because the clamped index equals the current one
    // there.
    if (hasFocus() && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up) {
            setCurrentPage(std::max(0, m_current - 1));
            return;
        }
        if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Down) {
            setCurrentPage(std::min(count() - 1, m_current + 1));
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void Notebook::resizeEvent(QResizeEvent *)
{
    // Pages follow pageRect whenever the notebook's size changes.
    for (QWidget *page : m_pages)
        page->setGeometry(pageRect());
}

void Notebook::focusInEvent(QFocusEvent *)
{
    update();
}

void Notebook::focusOutEvent(QFocusEvent *)
{
    update();
}

bool Notebook::focusNextPrevChild(bool next)
{
    // Pages hand Tab up to their parents; only Tab on the tab strip itself is ours.
    if (QApplication::focusWidget() == this && enterPage(next))
        return true;
    // When the strip has no focus, or the page has no tab stop, the default focus chain handles
    // Tab.
    return QWidget::focusNextPrevChild(next);
}

bool Notebook::enterPage(bool forward)
{
    QWidget *page = this->page(m_current);
    if (!page)
        return false;
    // The first tab stop of the page shown, in the window's tab order.
    auto isTabStop = [](QWidget *w) {
        return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() &&
               w->isEnabled();
    };
    QWidget *first = nullptr;
    // Walks the whole focus chain of the window once, from the window's successor back round to
    // the window itself.
    for (QWidget *w = window()->nextInFocusChain(); w != window(); w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && isTabStop(w)) {
            first = w;
            break;
        }
    }
    // A page with no visible, enabled tab stop gives false, so Tab falls back to the default
    // chain.
    if (!first)
        return false;
    if (forward) {
        first->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Backwards: the tab stop before the page, as if Shift+Tab had been pressed there.
    for (QWidget *w = first->previousInFocusChain(); w != first; w = w->previousInFocusChain()) {
        if (w != window() && !page->isAncestorOf(w) && isTabStop(w)) {
            w->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace korvix
