// A new document from a template: the template file read as an untitled
// document that has never been saved, in a window of its own.
#pragma once
#include <windows.h>

struct Document;
struct View;

// Reads the file into the (fresh) document as a new one: it gets no file
// name, is not read-only, its creation time is now and its save format
// follows the default-format setting. 1 when the document holds the file.
int LoadDocumentAsNew(Document* doc, const wchar_t* path);
// The template folder followed by the default template name; empty when no
// such file can be read.
void GetDefaultTemplatePath(wchar_t* out, int capacity);
// A new untitled document from the default template (an empty one when
// there is none), in a new window. 1 only when a window was opened and
// flag is 0.
int NewFromDefaultTemplate(View* view, int flag);
