#pragma once
// Assistive technology sees only the child widgets that are on screen: the window keeps
// widgets hidden for good (the command echo) or until asked for (the debug console), and
// the list keeps the style it does not show, none of which a screen reader should find.
#include <QAccessible>

class QWidget;

// 'widget' shows only its visible children to assistive technology, in the role given.
// Call it before anything asks for the widget's accessible interface (in its constructor):
// Qt keeps the interface it made first. The role is kept on the widget itself; the one
// factory that reads it is installed with Qt once per process, as Qt's factory list is.
void ExposeOnlyVisibleChildren(QWidget* widget, QAccessible::Role role);
