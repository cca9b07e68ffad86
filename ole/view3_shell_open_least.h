// Handing web and mail addresses to the programs registered for them.
#pragma once
#include "base/hyperlink.h"


// Runs the shell open command registered for ".htm" with the text as its
// one argument in place of "%1"; 1 when a program was started.
int OpenFileWithHtmlHandler(const wchar_t* text);
// Runs the registered MailTo open command with the address; 1 when started.
int RunMailToCommand(const wchar_t* text);
// The text as one argument of a command line: quoted when it holds blanks,
// tabs or quotes, inner quotes and the backslashes before them escaped.
void QuoteCommandArgument(const wchar_t* text, wchar_t* out, int capacity);
// The command with the argument in place of "%1" (a quoted "%1" included),
// or appended when the command has none; false when it does not fit.
bool FillCommandArgument(const wchar_t* command, const wchar_t* argument, wchar_t* out, int capacity);
