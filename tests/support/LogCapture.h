#pragma once
// The lines written to a log since the capture was made.
#include "core/DebugLog.h"

class LogCapture {
public:
    explicit LogCapture(const DebugLog& log) : m_log(log), m_start(log.lines().size()) {}
    QStringList lines() const { return m_log.lines().mid(m_start); }

private:
    const DebugLog& m_log;
    qsizetype m_start;
};
