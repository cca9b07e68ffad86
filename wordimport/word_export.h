// The Word export entry: a document to a Word file of the document type's
// version (13 Word 6/95, 2 Word 97, others later). No command calls it.
#pragma once

struct Document;

// The document writer's answer: 0, as nothing is written yet. A document
// with an open or modify password says that the passwords are not written.
int ExportWordDocument(Document* doc, const wchar_t* path, int documentType);
