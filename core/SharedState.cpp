/*
 * Defines the shared globals, starting with no player attached and empty status lines.
 */
#include "core/SharedState.h"

char PlayerDrive = 'Z';
QString StatusLine1;
QString StatusLine2;
