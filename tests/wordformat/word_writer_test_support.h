// What the Word writer tests share: an owned document and a writer set up
// for it.
#pragma once
#include <memory>

#include "docmodel/document.h"
#include "view/document_life.h"
#include "wordimport/word_writer.h"

struct DocumentCloser {
    void operator()(Document* doc) const { FreeDocument(doc); }
};
using OwnedDocument = std::unique_ptr<Document, DocumentCloser>;

// A new document and a writer prepared for it in the target version.
struct WriterFixture {
    OwnedDocument doc{NewDocument(nullptr, 0)};
    WordWriter w;
    explicit WriterFixture(int version = 8) { PrepareWordWriter(&w, doc.get(), version); }
};
