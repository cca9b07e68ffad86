// The typing language follows the keyboard: when the user switches the
// keyboard language, the text typed next (or the selection) takes it.
#pragma once

// Sets the language of the active view's pending format, or of its
// selection, to `language` in the script that language belongs to; the
// other two scripts take it too. Nothing when the format has it already.
void SetTypingLanguageFromKeyboard(int language);
