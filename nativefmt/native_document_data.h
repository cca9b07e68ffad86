// Readers of the records whose contents go to the document's stored data:
// page formats (12), hyperlinks (34), named objects (43), the printer name
// (15), the mail-merge data source (9), fax recipients (32) and the page
// background (37).
#pragma once
#include <cstdint>

struct Document;
struct FileObject;

int32_t ReadPageFormats(Document* doc, int32_t count, FileObject* file);
int32_t ReadHyperlinks(Document* doc, int32_t count, FileObject* file);
int32_t ReadNamedObjects(Document* doc, int32_t count, FileObject* file);
// The name of at most 140 characters; units = the record's parameter.
int32_t ReadPrinterName(Document* doc, int32_t units, FileObject* file);
int32_t ReadDataSource(Document* doc, int32_t size, FileObject* file);
int32_t ReadFaxRecipients(Document* doc, FileObject* file);
int32_t ReadPageBackground(Document* doc, FileObject* file);

// Stored sizes of a page format by version.
int32_t PageFormatStoredSize(int32_t version);
