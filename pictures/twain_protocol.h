// What passes between the program, the TWAIN source manager and a source
// (TWAIN 1.x): the records and codes the scanner acquisition uses. The
// records are packed to 2 bytes, as the protocol has them.
#pragma once
#include <windows.h>

#include <cstdint>

#pragma pack(push, 2)
struct TwainVersion {
    uint16_t majorNum, minorNum, language, country;
    char info[34];
};
struct TwainIdentity {
    // The source manager fills this in. The application's record starts at zero, and the same
    // record then goes with the later calls.
    uint32_t id;
    TwainVersion version;
    uint16_t protocolMajor, protocolMinor;
    uint32_t supportedGroups;
    char manufacturer[34];
    char productFamily[34];
    char productName[34];
};
struct TwainCapability {
    uint16_t cap;
    uint16_t conType;
    // Global memory that belongs to the caller when a value is set: allocated before the call and
    // freed after it.
    HANDLE container;
};
struct TwainOneValue {
    uint16_t itemType;
    uint32_t item;
};
struct TwainUserInterface {
    uint16_t showUI;
    uint16_t modalUI;
    HANDLE parent;
};
struct TwainEvent {
    void* event;  // the MSG
    uint16_t message;
};
struct TwainPendingTransfers {
    // After an end-of-transfer message, the number of images the source still has waiting; a reset
    // drops them.
    uint16_t count;
    uint32_t reserved;
};
#pragma pack(pop)
// 4 + 42 + 4 + 4 + 3 * 34 = 156. With natural alignment supportedGroups would move from offset 50
// to 52 and the record would grow to 160.
static_assert(sizeof(TwainIdentity) == 156);
static_assert(sizeof(TwainOneValue) == 6);

using TwainEntry = uint16_t(WINAPI*)(TwainIdentity* origin, TwainIdentity* destination, uint32_t group,
                                     uint16_t data, uint16_t message, void* pointer);

constexpr uint32_t kTwDgControl = 1, kTwDgImage = 2;
constexpr uint16_t kTwDatCapability = 1, kTwDatEvent = 2, kTwDatIdentity = 3, kTwDatParent = 4,
                   kTwDatPendingXfers = 5, kTwDatUserInterface = 9, kTwDatImageNativeXfer = 0x0104;
constexpr uint16_t kTwMsgGet = 1, kTwMsgGetDefault = 3, kTwMsgSet = 6, kTwMsgOpenDsm = 0x0301,
                   kTwMsgCloseDsm = 0x0302, kTwMsgOpenDs = 0x0401, kTwMsgCloseDs = 0x0402,
                   kTwMsgUserSelect = 0x0403, kTwMsgDisableDs = 0x0501, kTwMsgEnableDs = 0x0502,
                   kTwMsgProcessEvent = 0x0601, kTwMsgEndXfer = 0x0701, kTwMsgReset = 0x0702,
                   kTwMsgXferReady = 0x0101, kTwMsgCloseDsReq = 0x0102, kTwMsgNull = 0;
// For an event, kTwrcDsEvent means the source has used the message, so it must not be dispatched
// again. A completed native transfer returns kTwrcXferDone, not kTwrcSuccess.
constexpr uint16_t kTwrcSuccess = 0, kTwrcFailure = 1, kTwrcCancel = 3, kTwrcDsEvent = 4, kTwrcNotDsEvent = 5,
                   kTwrcXferDone = 6;
constexpr uint16_t kTwOneValue = 5;
constexpr uint16_t kTwTyInt16 = 1, kTwTyUInt16 = 4, kTwTyFix32 = 7;
constexpr uint16_t kCapXferCount = 1, kIcapPixelType = 0x0101, kIcapBrightness = 0x1101, kIcapContrast = 0x1103;
