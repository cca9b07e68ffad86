// The OLE tests' frame: OLE started as the program starts it, the test
// server registered in the prefix, scratch files, and a container whose
// notifications are recorded.
#pragma once
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ole/server/test_ole_server.h"

struct FileObject;
struct OleContainer;
struct OleObjectSite;

struct RecordedNotice {
    OleObjectSite* site;
    int code;
};

class OleTest : public ::testing::Test {
public:
    // What the containers of NewContainer were told, in order.
    static std::vector<RecordedNotice> notices;

protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A document container whose notifications land in `notices`.
    OleContainer* NewContainer(const wchar_t* title = L"Test document");
    // A new object of the test server, shown in the container's list.
    OleObjectSite* NewTestObject(OleContainer* container);
    // A compound file (storage root with a "CONTENTS" stream) in the
    // scratch folder, created or opened.
    FileObject* CreateCompound(const std::wstring& name);
    FileObject* OpenCompound(const std::wstring& name);
    std::wstring ScratchPath(const std::wstring& name) const;

    std::vector<OleContainer*> containers;
    std::wstring folder;
};

// OLE started as the program starts it and the server registered, once a
// program.
void StartOleForTests();
// 1 when the server was registered (the tests that need it skip without).
bool TestServerRegistered();
