// Opening Word documents for the Word format tests: the compound file, its
// WordDocument and table streams and the FIB, each step's failure named.
#pragma once
#include <string>

#include "wordformat/word_fib_reader.h"

class CompoundFile;
class CompoundStream;

struct WordTestFile {
    WordTestFile() = default;
    ~WordTestFile();
    WordTestFile(const WordTestFile&) = delete;
    WordTestFile& operator=(const WordTestFile&) = delete;

    // 1 when the FIB was read; otherwise 0 and `failure` says why.
    int Open(const std::wstring& path);

    CompoundFile* file = nullptr;
    CompoundStream* document = nullptr;
    CompoundStream* table = nullptr;  // the WordDocument stream for Word 6/95
    FibReader* fib = nullptr;
    int version = 0;
    std::string failure;
};

// A compound file on a scratch path with a stream to write Word tables to
// and read them back from.
struct WordScratchStream {
    explicit WordScratchStream(const std::wstring& path);
    ~WordScratchStream();
    WordScratchStream(const WordScratchStream&) = delete;
    WordScratchStream& operator=(const WordScratchStream&) = delete;

    CompoundFile* file = nullptr;
    CompoundStream* stream = nullptr;
};

std::string NarrowForLog(const std::wstring& text);
