// The least of the status line: the text it shows, kept until the frame
// window and its status bar exist.
#pragma once

void SetStatusLineText(const wchar_t* text);
const wchar_t* GetStatusLineText();
