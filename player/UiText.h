#pragma once
// The table of user-interface texts: built-in English texts, overwritten from a
// player's "convert.dat". Readers take a slot at the moment of use; nobody keeps a copy.
#include <QString>

constexpr int UiTextCount = 20;
extern QString UiText[UiTextCount];

// Puts the built-in texts back (slots 0..18; slot 19 empty). Runs once at start-up;
// tests use it to start from a known table.
void ResetUiTextDefaults();
