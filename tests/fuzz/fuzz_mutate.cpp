// Writes one damaged copy as the fuzz run makes it, for a person to look
// at: fuzz_mutate SEED_FILE READER CASE RUN_SEED OUT_FILE.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_mutator.h"
#include "tests/fuzz/fuzz_package.h"
#include "tests/support/compound_test_support.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: fuzz_mutate SEED_FILE READER CASE RUN_SEED OUT_FILE\n");
        return 2;
    }
    std::string reader;
    for (const wchar_t* c = argv[2]; *c; ++c) reader += char(*c);
    const uint32_t caseNumber = uint32_t(wcstoul(argv[3], nullptr, 10));
    const uint64_t runSeed = _wcstoui64(argv[4], nullptr, 10);
    std::string damage;
    std::vector<uint8_t> bytes = MutateCase(reader, argv[1], FuzzCaseSeed(runSeed, reader, caseNumber), &damage);
    if (!WriteWholeFile(argv[5], bytes)) return 1;
    std::printf("%zu bytes: %s\n", bytes.size(), damage.c_str());
    return 0;
}
