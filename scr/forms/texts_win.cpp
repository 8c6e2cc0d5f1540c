#include "scr/forms/texts_win.h"

#include <windows.h>

namespace gelmo::forms {

Language UserLanguage() {
  // The UI language, not the code page: a Japanese Windows set to another
  // ANSI code page still speaks Japanese, and the programs show 932 texts on
  // any code page.
  static const Language chosen =
      PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? Language::kJapanese : Language::kEnglish;
  return chosen;
}

}  // namespace gelmo::forms
