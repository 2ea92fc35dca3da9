#include "accessibility.h"

#include "resultgrid.h"
#include "resultgridaccessible.h"

#include <QAccessibleWidget>

namespace korvix {

namespace {

QAccessibleInterface *programInterface(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("korvix::ResultGrid"))
        return new ResultGridAccessible(static_cast<ResultGrid *>(widget));
    // A picture, not empty space: read by its name, its content as description.
    if (className == QLatin1String("korvix::RatingPictureView"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    // Asked by class name from the most derived class upwards: reaching
    // QWidget means no class in between has its own interface.
    if (className == QLatin1String("QWidget") && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(programInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace korvix
