// Property sets: the summary information of the corpus documents read as
// the system's property storage reports it, and a set written and read back.
#include <gtest/gtest.h>
#include <objbase.h>
#include <propidl.h>
#include <windows.h>

#include <cstring>

#include "base/byte_order.h"
#include "base/compound_property_set.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/test_paths.h"

namespace {

const PROPID kStringIds[] = {2, 3, 4, 5, 6, 8};
const PROPID kTimeIds[] = {11, 12, 13};

void FindDocuments(const std::wstring& dir, std::vector<std::wstring>* files) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = fd.cFileName;
        if (name == L"." || name == L"..") continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) FindDocuments(dir + L"\\" + name, files);
        else files->push_back(dir + L"\\" + name);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
}

std::string Narrow(const std::wstring& w) {
    std::string s;
    for (wchar_t c : w) s += (c < 128) ? char(c) : '?';
    return s;
}

}  // namespace

TEST(CompoundPropertySet, SummaryInformationEqualsSystemPropertyStorage) {
    if (!CorpusAvailable()) GTEST_SKIP() << "corpus folder absent: nothing compared";
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::vector<std::wstring> files;
    for (const wchar_t* dir : {L"doc", L"doc95", L"dot", L"ole"}) FindDocuments(CorpusPath(dir), &files);
    uint32_t documents = 0, strings = 0, times = 0, mismatches = 0, unterminated = 0;
    for (const std::wstring& path : files) {
        IStorage* storage = nullptr;
        if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage))) continue;
        IPropertySetStorage* sets = nullptr;
        IPropertyStorage* properties = nullptr;
        storage->QueryInterface(IID_IPropertySetStorage, reinterpret_cast<void**>(&sets));
        if (sets) sets->Open(FMTID_SummaryInformation, STGM_READ | STGM_SHARE_EXCLUSIVE, &properties);
        PROPSPEC specs[9];
        PROPVARIANT values[9];
        for (int i = 0; i < 9; ++i) {
            specs[i].ulKind = PRSPEC_PROPID;
            specs[i].propid = i < 6 ? kStringIds[i] : kTimeIds[i - 6];
            PropVariantInit(&values[i]);
        }
        HRESULT hr = properties ? properties->ReadMultiple(9, specs, values) : E_FAIL;
        if (properties) properties->Release();
        if (sets) sets->Release();
        storage->Release();
        if (FAILED(hr)) continue;

        CompoundFile* file = new CompoundFile;
        file->writable = 0;
        ASSERT_EQ(file->Open(path.c_str(), -1), 0) << Narrow(path);
        PropertySetStream* set = new PropertySetStream;
        set->SetFile(file);
        PropertySection* section = nullptr;
        if (set->Open(L"\x05SummaryInformation", L"/", 0)) section = set->FindSection(kSummaryInformationFormatId);
        ++documents;
        for (int i = 0; i < 9; ++i) {
            PropertyValue* v = section ? section->FindProperty(specs[i].propid) : nullptr;
            if (values[i].vt == VT_LPSTR) {
                ++strings;
                std::string own;
                if (v && v->GetType() == VT_LPSTR) {
                    std::vector<char> text(v->Bytes().size() + 1, 0);
                    v->GetBytes(text.data(), uint32_t(text.size() - 1));
                    own = text.data();
                    // A count without room for the terminator: the system takes
                    // the last counted byte for it.
                    const uint32_t n = LoadU32(v->Bytes().data());
                    if (n > 0 && n + 4 <= v->Bytes().size() && v->Bytes()[4 + n - 1] != 0 && own.size() == n) {
                        own.pop_back();
                        ++unterminated;
                    }
                    // The system hands strings out in the process's ANSI code
                    // page, converted from the section's.
                    uint32_t page = section->GetCodePage();
                    if (page != GetACP() && !own.empty()) {
                        int n = MultiByteToWideChar(page, 0, own.c_str(), int(own.size()), nullptr, 0);
                        std::wstring wide(n > 0 ? n : 0, L'\0');
                        if (n > 0) MultiByteToWideChar(page, 0, own.c_str(), int(own.size()), wide.data(), n);
                        int m = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), int(wide.size()), nullptr, 0, nullptr, nullptr);
                        std::string ansi(m > 0 ? m : 0, '\0');
                        if (m > 0) WideCharToMultiByte(CP_ACP, 0, wide.c_str(), int(wide.size()), ansi.data(), m, nullptr, nullptr);
                        own = ansi;
                    }
                }
                if (own != values[i].pszVal) {
                    ++mismatches;
                    ADD_FAILURE() << Narrow(path) << " property " << specs[i].propid << ": '" << own << "' against '"
                                  << values[i].pszVal << "'";
                }
            } else if (values[i].vt == VT_FILETIME) {
                ++times;
                uint64_t own = 0, system = (uint64_t(values[i].filetime.dwHighDateTime) << 32) | values[i].filetime.dwLowDateTime;
                if (v && v->GetType() == VT_FILETIME && v->Bytes().size() >= 8) own = LoadU64(v->Bytes().data());
                if (own != system) {
                    ++mismatches;
                    ADD_FAILURE() << Narrow(path) << " time " << specs[i].propid;
                }
            } else if (values[i].vt != VT_EMPTY && v) {
                // Types the summary record does not take are not compared.
            }
            PropertyValue::Release(v);
            PropVariantClear(&values[i]);
        }
        PropertySection::Release(section);
        PropertySetStream::Release(set);
        CompoundFile::Release(file);
    }
    std::printf("| documents with summary information | strings compared | times compared | mismatches | strings without terminator |\n");
    std::printf("| %u | %u | %u | %u | %u |\n", documents, strings, times, mismatches, unterminated);
    EXPECT_GT(documents, 0u);
    EXPECT_EQ(mismatches, 0u);
}

TEST(CompoundPropertySet, WrittenSetReadBackAndBySystem) {
    ScratchFolder scratch;
    const std::wstring path = scratch.File(L"props.cfb");
    CompoundFile* file = new CompoundFile;
    ASSERT_EQ(file->Create(path.c_str()), 0);
    PropertySetStream* set = new PropertySetStream;
    set->SetFile(file);
    ASSERT_EQ(set->Create(L"\x05SummaryInformation", L"/"), 1);
    PropertySection* section = set->AddSection(kSummaryInformationFormatId);
    ASSERT_NE(section, nullptr);
    section->SetCodePage(1252);
    PropertyValue::Release(section->AddProperty(2, VT_LPSTR, nullptr, "Title", 6));
    PropertyValue::Release(section->AddProperty(4, VT_LPSTR, nullptr, "Author", 7));
    const uint64_t stamp = 0x01D0000012345678ull;
    uint8_t time[8];
    StoreU64(time, stamp);
    PropertyValue::Release(section->AddProperty(12, VT_FILETIME, nullptr, time, 8));
    PropertySection::Release(section);
    PropertySetStream::Release(set);
    CompoundFile::Release(file);

    // The section keeps its properties in descending id order, the code
    // page included.
    file = new CompoundFile;
    ASSERT_EQ(file->Open(path.c_str(), -1), 0);
    set = new PropertySetStream;
    set->SetFile(file);
    ASSERT_EQ(set->Open(L"\x05SummaryInformation", L"/", 0), 1);
    section = set->FindSection(kSummaryInformationFormatId);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->GetCodePage(), 1252);
    ASSERT_EQ(section->GetPropertyCount(), 4u);
    const uint32_t order[] = {12, 4, 2, 1};
    for (uint32_t i = 0; i < 4; ++i) {
        PropertyValue* v = section->GetPropertyAt(i);
        EXPECT_EQ(v->GetId(), order[i]);
        PropertyValue::Release(v);
    }
    PropertySection::Release(section);
    PropertySetStream::Release(set);
    CompoundFile::Release(file);

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IStorage* storage = nullptr;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage), S_OK);
    IPropertySetStorage* sets = nullptr;
    IPropertyStorage* properties = nullptr;
    ASSERT_EQ(storage->QueryInterface(IID_IPropertySetStorage, reinterpret_cast<void**>(&sets)), S_OK);
    ASSERT_EQ(sets->Open(FMTID_SummaryInformation, STGM_READ | STGM_SHARE_EXCLUSIVE, &properties), S_OK);
    PROPSPEC specs[3];
    PROPVARIANT values[3];
    const PROPID ids[] = {2, 4, 12};
    for (int i = 0; i < 3; ++i) {
        specs[i].ulKind = PRSPEC_PROPID;
        specs[i].propid = ids[i];
        PropVariantInit(&values[i]);
    }
    ASSERT_EQ(properties->ReadMultiple(3, specs, values), S_OK);
    ASSERT_EQ(values[0].vt, VT_LPSTR);
    EXPECT_STREQ(values[0].pszVal, "Title");
    ASSERT_EQ(values[1].vt, VT_LPSTR);
    EXPECT_STREQ(values[1].pszVal, "Author");
    ASSERT_EQ(values[2].vt, VT_FILETIME);
    EXPECT_EQ((uint64_t(values[2].filetime.dwHighDateTime) << 32) | values[2].filetime.dwLowDateTime, stamp);
    for (PROPVARIANT& v : values) PropVariantClear(&v);
    properties->Release();
    sets->Release();
    storage->Release();
}
