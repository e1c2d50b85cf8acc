#include "view/VisibleAccessible.h"

#include <QAccessibleWidget>
#include <QHash>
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

QHash<QByteArray, QAccessible::Role>& roles()
{
    static QHash<QByteArray, QAccessible::Role> registered;
    return registered;
}

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    const auto it = roles().constFind(className.toLatin1());
    if (it == roles().cend() || !object || !object->isWidgetType())
        return nullptr;
    return new VisibleChildrenAccessible(static_cast<QWidget*>(object), *it);  // owned by Qt's cache
}
}  // namespace

void ExposeOnlyVisibleChildren(const char* className, QAccessible::Role role)
{
    if (roles().isEmpty())
        QAccessible::installFactory(factory);
    roles().insert(QByteArray(className), role);
}
