// The language the programs speak, chosen once for the process from the
// user's UI language: Japanese where it is Japanese, English for any other.
#pragma once

#include "scr/forms/texts.h"

namespace gelmo::forms {

Language UserLanguage();
// The text in the user's language.
inline const char* UiText(Text text) { return TextIn(UserLanguage(), text); }

}  // namespace gelmo::forms
