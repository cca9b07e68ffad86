// The document's sorted string list, as far as the native reader fills it
// before the view's string code exists: find or insert a text in order.
#pragma once

struct Document;

// The index of the text in the list; a copy is inserted in sorted order
// (code-unit order) when it is new. Negative when memory is short.
int FindOrAddDocumentString(Document* doc, const wchar_t* text);
