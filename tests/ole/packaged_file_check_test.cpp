// An embedded object's native data are checked before the system's handler
// reads them: the system's packager seeks and reads by the lengths a
// packaged file gives, and ended the program on damaged ones.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

#include <string>

#include "ole/packaged_file_check.h"

namespace {

constexpr CLSID kPackage = {0x0003000C, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// A packaged file's native data (after the stream's size field).
struct Packaged {
    std::string label = "note.txt", path = "C:\\note.txt", temp = "C:\\Temp\\note.txt";
    std::string data = "Some text.";
    uint32_t tempLength = 0xFFFFFFFF, dataLength = 0xFFFFFFFF;  // as written unless set
    std::string tail = U32(3) + std::string("C\0:\0\\\0", 6);
    std::string Bytes() const {
        std::string b("\x02\x00", 2);
        b += label + '\0' + path + '\0' + std::string("\0\0\x03\0", 4);
        b += U32(tempLength != 0xFFFFFFFF ? tempLength : uint32_t(temp.size() + 1)) + temp + '\0';
        b += U32(dataLength != 0xFFFFFFFF ? dataLength : uint32_t(data.size())) + data + tail;
        return b;
    }
};

// A storage holding the stream (its size field first, as given or right)
// of the class given; the check's answer.
bool Check(const CLSID& kind, const std::string& native, uint32_t sizeField = 0xFFFFFFFF) {
    ILockBytes* bytes = nullptr;
    IStorage* storage = nullptr;
    EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage), S_OK);
    WriteClassStg(storage, kind);
    IStream* stream = nullptr;
    EXPECT_EQ(storage->CreateStream(L"\x01Ole10Native", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream),
              S_OK);
    const std::string whole = U32(sizeField != 0xFFFFFFFF ? sizeField : uint32_t(native.size())) + native;
    stream->Write(whole.data(), ULONG(whole.size()), nullptr);
    stream->Release();
    const bool sound = NativeDataHoldTogether(storage);
    storage->Release();
    bytes->Release();
    return sound;
}

TEST(PackagedFileCheck, LengthsPastTheStreamOrAPathAreRefused) {
    const auto with = [](auto change) {
        Packaged p;
        change(p);
        return p.Bytes();
    };
    const struct {
        const char* what;
        std::string native;
        bool sound;
    } cases[] = {
        {"a sound packaged file", Packaged().Bytes(), true},
        {"without the names after the data", with([](Packaged& p) { p.tail.clear(); }), true},
        {"data length past the stream", with([](Packaged& p) { p.dataLength = 0xFFFFFFFF - 1; }), false},
        {"data length one past", with([](Packaged& p) { p.dataLength = uint32_t(p.data.size() + 1 + p.tail.size()); }),
         false},
        {"temporary path length past a path", with([](Packaged& p) { p.tempLength = 0x5C7D2A6E; }), false},
        {"label without its zero", Packaged().Bytes().substr(0, 6), false},
        {"label longer than a path", with([](Packaged& p) { p.label = std::string(300, 'x'); }), false},
        {"a name after the data past the stream", with([](Packaged& p) { p.tail = U32(1000) + "C"; }), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Check(kPackage, c.native), c.sound);
    }
    // Another class's native data are only held to their size field.
    EXPECT_TRUE(Check(CLSID_NULL, "anything"));
    EXPECT_FALSE(Check(CLSID_NULL, "anything", 1000));
    EXPECT_FALSE(Check(kPackage, Packaged().Bytes(), 100000));
}

}  // namespace
