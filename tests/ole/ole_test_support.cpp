/*
 * Starts OLE and registers the test server once in a process, then gives each test a scratch
 * folder and containers that TearDown cleans up. Notifications reach the tests through Record, a
 * plain function without access to the running fixture, so the list it fills is static and SetUp
 * empties it. NewTestObject needs a container first, normally one from NewContainer, which also
 * puts it on the list that TearDown releases.
 */
#include "tests/ole/ole_test_support.h"

#include <cstring>

#include "base/file_layer.h"
#include "ole/ole_app_state.h"
#include "ole/ole_container.h"
#include "ole/ole_object_life.h"
#include "ole/ole_object_site.h"

std::vector<RecordedNotice> OleTest::notices;

namespace {

bool gRegistered = false;

// Stores the bare site pointer, which does not keep the site alive.
int Record(OleContainer*, OleObjectSite* site, int code, int, int) {
    OleTest::notices.push_back({site, code});
    return 1;
}

// Takes one byte for one character, which suits ASCII paths. The unsigned cast prevents sign
// extension: where char is signed, byte 0xE9 would otherwise become 0xFFE9.
std::wstring Widen(const char* text) {
    std::wstring out;
    for (const char* p = text; *p; ++p) out += wchar_t(static_cast<unsigned char>(*p));
    return out;
}

}  // namespace

bool TestServerRegistered() { return gRegistered; }

void OleTest::SetUpTestSuite() { StartOleForTests(); }

void StartOleForTests() {
    static bool started = false;
    if (started) return;
    // Set before the work, so a failed start is not tried again by the next suite. The ASSERT
    // below returns from this function only, leaving gRegistered false.
    started = true;
    ASSERT_EQ(InitDocumentLinkSource(GetModuleHandleW(nullptr), kQlvLinkSourceClassId, kTextAppTitle), 1);
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dll(path);
    dll = dll.substr(0, dll.find_last_of(L"\\/") + 1) + Widen(QLV_TEST_OLE_SERVER);
    HMODULE server = LoadLibraryW(dll.c_str());
    if (!server) return;
    using Register = HRESULT(STDAPICALLTYPE*)();
    auto reg = reinterpret_cast<Register>(reinterpret_cast<void*>(GetProcAddress(server, "DllRegisterServer")));
    gRegistered = reg && SUCCEEDED(reg());
}

void OleTest::SetUp() {
    notices.clear();
    wchar_t temp[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, temp);
    wchar_t name[64];
    swprintf(name, 64, L"qlv_ole_%lu_%lu\\", GetCurrentProcessId(), GetTickCount());
    // The name ends in a backslash, so ScratchPath and TearDown can append file names directly.
    folder = std::wstring(temp) + name;
    CreateDirectoryW(folder.c_str(), nullptr);
}

void OleTest::TearDown() {
    // Containers go before the files, since Windows may refuse to delete a file that is still
    // open.
    for (OleContainer* c : containers) {
        RemoveAllOleObjects(c);
        ReleaseContainer(c);
    }
    containers.clear();
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW((folder + found.cFileName).c_str());
        } while (FindNextFileW(h, &found));
        // The search handle is closed before the folder is removed, as an open one would hold the
        // folder. Subfolders are not entered.
        FindClose(h);
    }
    RemoveDirectoryW(folder.c_str());
}

OleContainer* OleTest::NewContainer(const wchar_t* title) {
    OleContainer* c = CreateDocumentContainer(nullptr, title, Record);
    // TearDown releases what is listed here, so a test must not release its container itself. A
    // null result is returned but not listed.
    if (c) containers.push_back(c);
    return c;
}

OleObjectSite* OleTest::NewTestObject(OleContainer* container) {
    wchar_t name[kStorageNameUnits];
    MakeUniqueStorageName(container, name);
    OleObjectState* state = CreateOleObject(kCreateNew, container, kTestServerClassId, nullptr, 0, nullptr, name);
    // The site is made only once the object exists, so a failure leaves nothing in the list. State
    // and site are joined before linking, so the list never receives a site without its state.
    if (!state) return nullptr;
    auto* site = NewObjectSite();
    ConnectSiteAndState(site, state);
    LinkObjectSite(container, site);
    return site;
}

std::wstring OleTest::ScratchPath(const std::wstring& name) const { return folder + name; }

FileObject* OleTest::CreateCompound(const std::wstring& name) { return FileOpen(ScratchPath(name).c_str(), L"ws"); }

FileObject* OleTest::OpenCompound(const std::wstring& name) { return FileOpen(ScratchPath(name).c_str(), L"r"); }
