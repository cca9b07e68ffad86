// A document a test owns: freed when the pointer goes.
#pragma once
#include <memory>

struct Document;

struct DocDeleter {
    void operator()(Document* doc) const;
};
using DocPtr = std::unique_ptr<Document, DocDeleter>;
