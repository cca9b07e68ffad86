// The uninstaller's texts, English and German, as 8-bit strings of the
// Windows ANSI code page.
#pragma once

struct UninstallTexts {
  const char* caption;           // also the owner window's class name
  const char* question;
  const char* success;
  const char* partial;           // heads the list of items that stayed
  const char* start_menu_folder;
  const char* viewer_shortcut;   // also the uninstall entry's name
  const char* uninstall_shortcut;
  const char* web_shortcut;
};

const UninstallTexts& EnglishTexts();
const UninstallTexts& GermanTexts();

// A language id as the locale query gives it (four hexadecimal digits) is
// German when its primary language is 07, whatever the country.
bool IsGermanLanguageId(const char* id);

// Asks the user's default language, first in UTF-16, then in 8 bits;
// English when both fail.
bool UserLanguageIsGerman();
