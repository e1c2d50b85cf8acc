#pragma once
// The diagnostic lines written since the capture was made.
#include "core/DebugLog.h"

class LogCapture {
public:
    LogCapture() : m_start(DebugLogLines().size()) {}
    QStringList lines() const { return DebugLogLines().mid(m_start); }

private:
    qsizetype m_start;
};
