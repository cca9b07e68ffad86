#include "tests/support/word_test_files.h"

#include "base/compound_file.h"
#include "base/compound_stream.h"

WordTestFile::~WordTestFile() {
    if (fib) fib->Release();
    if (table && table != document) CompoundStream::Release(table);
    if (document) CompoundStream::Release(document);
    if (file) CompoundFile::Release(file);
}

int WordTestFile::Open(const std::wstring& path) {
    file = new CompoundFile;
    file->writable = 0;
    int opened = file->Open(path.c_str(), -1);
    if (opened != kCompoundOpened) {
        failure = "not a readable compound file (" + std::to_string(opened) + ")";
        return 0;
    }
    if (file->OpenStream(L"/", L"WordDocument", 0, &document) != kStreamOpened) {
        failure = "no WordDocument stream";
        return 0;
    }
    fib = new FibReader;
    if (!fib->Read(document, 0)) {
        failure = "FIB cut short";
        return 0;
    }
    version = fib->GetVersion();
    if (version < 6 || version > 11) {
        failure = "unknown FIB version " + std::to_string(version);
        return 0;
    }
    if (version < 8) {
        table = document;
    } else if (file->OpenStream(L"/", fib->GetTableStreamFlag() ? L"1Table" : L"0Table", 0, &table) != kStreamOpened) {
        table = nullptr;
        failure = "no table stream";
        return 0;
    }
    return 1;
}

WordScratchStream::WordScratchStream(const std::wstring& path) {
    file = new CompoundFile;
    if (file->Create(path.c_str()) != 0 || file->CreateStream(L"/", L"Table", &stream) != 0) stream = nullptr;
}

WordScratchStream::~WordScratchStream() {
    if (stream) CompoundStream::Release(stream);
    if (file) CompoundFile::Release(file);
}

std::string NarrowForLog(const std::wstring& text) {
    std::string s;
    for (wchar_t c : text) s += (c >= 32 && c < 127) ? char(c) : '?';
    return s;
}
