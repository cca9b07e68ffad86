// The Word export entry: a document to a Word file of the document type's
// version (13 Word 6/95, 2 Word 97, others later).
#pragma once

struct Document;

// 1 when the file was written, 0 when not (no file is left at path). A
// document with an open or modify password says that the passwords are not
// written.
// A document in a view mode other than normal is written in normal view
// while an object of its first object layer is marked (format flag 0x40).
int ExportWordDocument(Document* doc, const wchar_t* path, int documentType);
// The Word version written for a document type: 7 for Word 6/95 (13), 9
// for Word 97 (2), 11 for the others.
int WordVersionForDocumentType(int documentType);
// 1 when an object of the document's first object layer is marked.
int HasMarkedObject(const Document* doc);
