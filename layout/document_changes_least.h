// The least of keeping a document in step with its changes until layout's
// own handling exists: the data record that merge fields show changed.
#pragma once
#include <cstdint>

struct Document;

constexpr uint32_t kChangeDataRecord = 0x1;
constexpr uint32_t kChangeKeepLoadedRecord = 0x2000;

// Data record changed: the field names are dropped (unless a print run
// holds them), the loaded record becomes the shown record (unless
// kChangeKeepLoadedRecord is given), the values are loaded again (from
// the print run's source when one is open) and every view of the document
// is laid out again.
void ApplyDocumentChanges(Document* doc, uint32_t flags);
