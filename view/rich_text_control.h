// The rich-text control: a child window ("DVRTFCONTROL") that edits a small
// piece of formatted text with the program's own text engine. It holds a
// document and a view of its own in an inner document window, and trades
// its content with its owner as internal text codes (rich_text_codes.h).
#pragma once
#include <windows.h>

constexpr wchar_t kRichTextClassName[] = L"DVRTFCONTROL";

enum RichTextMessage : UINT {
    kRtCommand = 1326,      // wParam: a command word, sent on as WM_COMMAND
    kRtGetView = 1327,      // answers the inner View*
    kRtInsertCodes = 1328,  // wParam: with formats; lParam: codes, parsed at the cursor
    kRtGetCodes = 1329,     // wParam: flags; lParam: buffer or null; the length + 1
    kRtSetCodes = 1330,     // wParam: with formats; lParam: codes or null (empty)
    kRtSelect = 1331,       // wParam: nonzero selects all, 0 collapses to the start
};

// The class atom, 0 on failure.
ATOM RegisterRichTextControlClass(HINSTANCE instance);
LRESULT CALLBACK RichTextControlWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct Document;
// The window that holds the rich-text control whose document this is
// (the control's parent); null for any other document.
HWND RichTextHostOfDocument(const Document* doc);
