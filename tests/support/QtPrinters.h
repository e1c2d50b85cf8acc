#pragma once
// Readable Qt lists in GoogleTest's failure messages.
#include <QStringList>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << '"' << list.join("\", \"").toStdString() << '"'; }
QT_END_NAMESPACE
