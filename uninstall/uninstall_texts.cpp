/*
 * Holds the texts of both languages and decides which set fits the user. Each set is a
 * function-local static, so the references handed out stay valid for the whole run. The choice
 * rests on the last two digits of the user's language id.
 */
#include "uninstall_texts.h"

#include <windows.h>

const UninstallTexts& EnglishTexts() {
  static const UninstallTexts texts = {
      "Remove Quillora Viewer",
      "Do you really want to remove Quillora Viewer?",
      "Quillora Viewer was successfully removed.",
      "Quillora Viewer could not be removed completely. These items are still there:",
      "Dravinel Viewer",
      "Quillora Viewer",
      "Uninstall Quillora Viewer",
      "Dravinel Web site",
  };
  return texts;
}

// "\xF6" is o-umlaut and "\xE4" a-umlaut in code page 1252.
const UninstallTexts& GermanTexts() {
  // The literal is split after \xF6 because a hex escape takes in every hex digit that follows,
  // and the c of "chten" is one. The n after \xE4 isn't, so that word needs no split.
  static const UninstallTexts texts = {
      "Quillora Viewer entfernen",
      "M\xF6" "chten Sie den Quillora Viewer wirklich entfernen?",
      "Der Quillora Viewer wurde entfernt.",
      "Der Quillora Viewer konnte nicht vollst\xE4ndig entfernt werden. Diese Elemente sind noch vorhanden:",
      "Dravinel Viewer",
      "Quillora Viewer",
      "Quillora Viewer deinstallieren",
      "Dravinel im Internet",
  };
  return texts;
}

bool IsGermanLanguageId(const char* id) {
  if (id == nullptr) return false;
  for (int i = 0; i < 2; ++i)
    if (id[i] == '\0') return false;
  // 0407 (Germany) and 0807 (Switzerland) pass, 0409 (US English) doesn't. The loop has shown that
  // the first two characters exist; a string ending there fails on id[2], before id[3] is read.
  return id[2] == '0' && id[3] == '7';
}

bool UserLanguageIsGerman() {
  wchar_t wide[16] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTLANGUAGE, wide, 16) > 0) {
    char narrow[16] = {};
    // Stops at 15 so that the last zero of narrow remains as the terminator.
    for (int i = 0; i < 15 && wide[i] != 0; ++i)
      narrow[i] = wide[i] < 0x80 ? static_cast<char>(wide[i]) : '?';
    return IsGermanLanguageId(narrow);
  }
  char narrow[16] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTLANGUAGE, narrow, 16) > 0)
    return IsGermanLanguageId(narrow);
  return false;
}
