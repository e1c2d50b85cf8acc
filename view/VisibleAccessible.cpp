#include "view/VisibleAccessible.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace {
class VisibleChildrenAccessible : public QAccessibleWidget {
public:
    VisibleChildrenAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }
    int childCount() const override { return int(shown().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = shown();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(shown().indexOf(static_cast<QWidget*>(child->object())));
    }

private:
    // The direct child widgets on screen, in creation order (as Qt lists them).
    QList<QWidget*> shown() const
    {
        QList<QWidget*> children;
        for (QObject* object : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(object);
            if (w && !w->isWindow() && !w->isHidden() && w->isVisibleTo(widget()))
                children.append(w);
        }
        return children;
    }
};

// The dynamic property that marks a widget and holds its role.
constexpr char RoleProperty[] = "tunewellVisibleChildrenRole";

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    // Qt asks with each class name of the object's hierarchy, most derived first: answer
    // the first question only, so the object's own class decides.
    if (!object || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    const QVariant role = object->property(RoleProperty);
    if (!role.isValid())
        return nullptr;
    return new VisibleChildrenAccessible(static_cast<QWidget*>(object), QAccessible::Role(role.toInt()));  // owned by Qt's cache
}
}  // namespace

void ExposeOnlyVisibleChildren(QWidget* widget, QAccessible::Role role)
{
    widget->setProperty(RoleProperty, int(role));
    // Qt's list of factories is process-wide and has no way to ask whether one is in it;
    // this constant marks that the one stateless factory above has been added.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}
