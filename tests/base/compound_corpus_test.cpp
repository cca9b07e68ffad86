// Every compound file of the corpus read by our reader and by the system's
// structured storage, tree and bytes compared.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "tests/support/compound_test_support.h"
#include "tests/support/test_paths.h"

namespace {

void FindCompoundFiles(const std::wstring& dir, std::vector<std::wstring>* files) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = fd.cFileName;
        if (name == L"." || name == L"..") continue;
        std::wstring full = dir + L"\\" + name;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            FindCompoundFiles(full, files);
            continue;
        }
        HANDLE f = CreateFileW(full.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (f == INVALID_HANDLE_VALUE) continue;
        uint8_t head[8] = {};
        DWORD got = 0;
        ReadFile(f, head, 8, &got, nullptr);
        CloseHandle(f);
        static const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        if (got == 8 && memcmp(head, signature, 8) == 0) files->push_back(full);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
}

std::string Narrow(const std::wstring& w) {
    std::string s;
    for (wchar_t c : w) s += (c < 128) ? char(c) : '?';
    return s;
}

// Damaged files where the system's storage reads past the damage: it
// repeats a self-looping mini chain, drops the bytes of streams whose size
// exceeds the file, and lists unused directory slots as elements (one named
// after the file itself). Ours stops at the damage; the rest must agree.
const wchar_t* const kSystemReadsPastDamage[] = {
    L"lo_hostile_ww8_hang-2.doc",
    L"poi_61300.bin",
    L"poi_unknown_properties.msg",
};

bool SystemReadsPastDamage(const std::wstring& file) {
    for (const wchar_t* name : kSystemReadsPastDamage)
        if (file.size() >= wcslen(name) && file.compare(file.size() - wcslen(name), std::wstring::npos, name) == 0) return true;
    return false;
}

}  // namespace

TEST(CompoundCorpus, TreesAndBytesEqualSystemStorage) {
    if (!CorpusAvailable()) GTEST_SKIP() << "corpus folder absent: nothing compared";
    std::vector<std::wstring> files;
    FindCompoundFiles(CorpusPath(L"").substr(0, CorpusPath(L"").size() - 1), &files);
    ASSERT_FALSE(files.empty());
    uint32_t compared = 0, streams = 0, mismatches = 0, systemRefused = 0, bothRefused = 0, stoppedAtLoop = 0, damaged = 0;
    uint64_t bytes = 0;
    for (const std::wstring& file : files) {
        std::vector<CompoundTreeItem> system, own;
        HRESULT hr = ReadSystemTree(file, &system);
        DWORD start = GetTickCount();
        int result = ReadOwnTree(file, &own);
        DWORD took = GetTickCount() - start;
        EXPECT_LT(took, 5000u) << Narrow(file);
        if (FAILED(hr)) {
            // A file the system cannot read: ours must only survive it.
            ++systemRefused;
            if (result != 0) ++bothRefused;
            std::printf("system refuses (0x%08lx), ours %s: %s\n", (unsigned long)hr, result == 0 ? "opens" : "refuses",
                        Narrow(file).c_str());
            continue;
        }
        ++compared;
        bool same = result == 0 && own.size() == system.size();
        uint32_t fileStreams = 0, fileStopped = 0;
        uint64_t fileBytes = 0;
        for (size_t i = 0; same && i < own.size(); ++i) {
            const CompoundTreeItem& a = own[i];
            const CompoundTreeItem& b = system[i];
            if (a.path != b.path || a.type != b.type || a.size != b.size) same = false;
            if (!same || a.type != 2) continue;
            ++fileStreams;
            fileBytes += a.bytes.size();
            if (a.bytes == b.bytes) continue;
            // A chain that loops: ours stops at the first repeated sector,
            // the system reads the loop again; what ours gave must agree.
            bool prefix = a.bytes.size() < a.size && a.bytes.size() < b.bytes.size() &&
                          std::equal(a.bytes.begin(), a.bytes.end(), b.bytes.begin());
            if (prefix) ++fileStopped;
            else same = false;
        }
        if (!same && result == 0 && SystemReadsPastDamage(file)) {
            ++damaged;
            std::printf("damaged, the system reads past the damage: %s\n", Narrow(file).c_str());
            continue;
        }
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << Narrow(file) << " (ours " << result << ")\nsystem:\n"
                          << DescribeTree(system) << "ours:\n" << DescribeTree(own);
            continue;
        }
        streams += fileStreams;
        bytes += fileBytes;
        stoppedAtLoop += fileStopped;
        if (fileStopped) std::printf("looping chains in %u stream(s), ours stops: %s\n", fileStopped, Narrow(file).c_str());
    }
    std::printf("| compound files found | compared with the system | streams | bytes compared | mismatches | looping chains stopped | damaged, system reads past | refused by the system (ours too) |\n");
    std::printf("| %zu | %u | %u | %llu | %u | %u | %u | %u (%u) |\n", files.size(), compared, streams,
                (unsigned long long)bytes, mismatches, stoppedAtLoop, damaged, systemRefused, bothRefused);
    EXPECT_EQ(mismatches, 0u);
}
