#pragma once
// The main window's controls by the names they carry (their design names: "Stop1",
// "memo1", "Label6"), for tests that look at them or use them as a user would.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QObject>
#include <QPlainTextEdit>
#include <QString>
#include <QTimer>

template <class T>
T* control(const QObject& window, const char* name)
{
    return window.findChild<T*>(QString::fromLatin1(name));
}
