// Writes small dBASE tables and memo files byte by byte for the tests, so
// that each fixture shows exactly the bytes a case is about.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TestField {
    std::string name;
    char type;
    int length;
    int decimals = 0;
};

struct TestTable {
    uint8_t version = 0x03;
    uint8_t language = 0;
    std::vector<TestField> fields;
    std::vector<std::string> records;  // each with its delete mark first
    int32_t countOverride = -1;        // the header's record count
    int32_t recordLengthOverride = -1;
    int32_t headerLengthOverride = -1;

    // A record from field texts: C left-aligned, N right-aligned, others as given.
    void Add(const std::vector<std::string>& values, bool deleted = false);
    std::string Bytes() const;
};

// A dBASE III memo file: block 0 the header, then one memo per entry
// starting at the given blocks, each ended by 0x1A 0x1A.
std::string Dbase3Memo(const std::vector<std::pair<int, std::string>>& memos);
// A dBASE IV memo file with the block size in its header and block
// headers FF FF 08 00 and a length that counts the header.
std::string Dbase4Memo(int blockSize, const std::vector<std::pair<int, std::string>>& memos);
