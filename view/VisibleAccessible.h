#pragma once
// Assistive technology sees only the child widgets that are on screen: the window keeps
// widgets hidden for good (the command echo) or until asked for (the debug console), and
// the list keeps the style it does not show, none of which a screen reader should find.
#include <QAccessible>

// From now on, widgets whose class is 'className' (its meta-object's name) show only their
// visible children to assistive technology, in the role given.
void ExposeOnlyVisibleChildren(const char* className, QAccessible::Role role);
