#pragma once
// A message box must never wait for a person during tests: a window the tests build gets
// its boxes answered at once and reported on standard error, unless the test looks at the
// boxes itself and gives them a handler of its own.
#include "app/MessageBox.h"

#include <cstdio>

inline MessageHandler BoxesToStandardError()
{
    return [](const QString& text) { std::fprintf(stderr, "[message box] %s\n", qPrintable(text)); };
}

inline void QuietBoxes(Boxes& boxes) { boxes.setHandler(BoxesToStandardError()); }
