#pragma once
// Reading and writing small fixture files in tests.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// The whole file, or 'missing' when it cannot be read.
inline QByteArray ReadFile(const QString& path, const QByteArray& missing = {})
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : missing;
}

// Creates or truncates the file and writes 'data' into it.
inline void WriteFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(data), data.size());
}

// A name as boxes and the status panel set it inside their sentences: between U+2068 and
// U+2069, so right-to-left names keep the sentence's order.
inline QString Isolated(const QString& name) { return QChar(0x2068) + name + QChar(0x2069); }
