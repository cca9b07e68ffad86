/* A small TWAIN data source for the tests: it answers the triplets the
 * scanner acquisition sends, acts out the scenario named by the
 * environment variable QLV_TWAIN_SCENARIO ("image", "cancel",
 * "cancel_then_image", "fail_open") and writes what it was asked into the
 * environment variable QLV_TWAIN_LOG, which the test reads afterwards. */
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#pragma pack(push, 2)
typedef struct {
    uint16_t majorNum, minorNum, language, country;
    char info[34];
} Version;
typedef struct {
    uint32_t id;
    Version version;
    uint16_t protocolMajor, protocolMinor;
    uint32_t supportedGroups;
    char manufacturer[34];
    char productFamily[34];
    char productName[34];
} Identity;
typedef struct {
    uint16_t cap, conType;
    HANDLE container;
} Capability;
/* Packed to 2 bytes, item sits at offset 2 and the struct takes 6 bytes; natural alignment would
   make that 4 and 8. */
typedef struct {
    uint16_t itemType;
    uint32_t item;
} OneValue;
typedef struct {
    uint16_t showUI, modalUI;
    HANDLE parent;
} UserInterface;
typedef struct {
    void* event;
    uint16_t message;
} Event;
typedef struct {
    uint16_t count;
    uint32_t reserved;
} Pending;
#pragma pack(pop)

/* The source posts this to the application's window to wake its message loop, and recognises it
   again when the application passes the message back in the event triplet. */
#define READY_MESSAGE (WM_APP + 0x5A)

static HWND parentWindow;
static int transfers;

static void Log(const char* text) {
    wchar_t old[2048] = L"";
    GetEnvironmentVariableW(L"QLV_TWAIN_LOG", old, 2048);
    wchar_t add[128];
    MultiByteToWideChar(CP_ACP, 0, text, -1, add, 128);
    /* Entries end in a semicolon, as in "open;enable;". The 2 keeps room for that semicolon and
       the terminator; an entry that does not fit is left out whole. */
    if (wcslen(old) + wcslen(add) + 2 < 2048) {
        wcscat(old, add);
        wcscat(old, L";");
        SetEnvironmentVariableW(L"QLV_TWAIN_LOG", old);
    }
}

/* Compares the whole name, so the scenario "cancel_then_image" does not match "cancel". */
static int Scenario(const wchar_t* name) {
    wchar_t value[64] = L"";
    GetEnvironmentVariableW(L"QLV_TWAIN_SCENARIO", value, 64);
    return wcscmp(value, name) == 0;
}

/* 16 x 2 pixels, one bit each, palette {white, black}: the rows are
 * 0xF0 0x0F (top) and 0xAA 0x55 (bottom). */
static HGLOBAL MakeImage(void) {
    /* 40 bytes of header, two palette entries of 4 bytes, and two rows. A row's 16 bits fill 2
       bytes and are padded to 4, so the rows start at 48 and 52. */
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40 + 8 + 8);
    uint8_t* p = (uint8_t*)GlobalLock(block);
    BITMAPINFOHEADER h = {40, 16, 2, 1, 1, BI_RGB, 8, 2953, 2953, 2, 2};
    memcpy(p, &h, 40);
    p[40] = p[41] = p[42] = 255; /* entry 0 white, entry 1 black */
    p[48] = 0xAA, p[49] = 0x55;   /* bottom row first */
    p[52] = 0xF0, p[53] = 0x0F;
    GlobalUnlock(block);
    return block;
}

/* Each branch answers one TWAIN triplet of group, data and message; 0 means success. A scan opens
   the source, sets capabilities, enables it, passes events until one reports a ready transfer,
   fetches the image, ends the transfer, then disables and closes. Between calls only parentWindow
   and transfers are kept here. Triplets without a branch also answer 0 and leave pointer
   untouched. */
__declspec(dllexport) uint16_t WINAPI DS_Entry(Identity* origin, uint32_t group, uint16_t data, uint16_t message,
                                               void* pointer) {
    char line[96];
    (void)origin;
    if (group == 1 && data == 3 && message == 1) { /* identity */
        Identity* id = (Identity*)pointer;
        memset(id->manufacturer, 0, 34);
        strcpy(id->manufacturer, "Quillora Tests");
        strcpy(id->productFamily, "Test Scanner");
        strcpy(id->productName, "Quillora Test Source");
        id->protocolMajor = 1, id->protocolMinor = 9;
        id->supportedGroups = 3;
        id->version.majorNum = 1;
        return 0;
    }
    if (group == 1 && data == 3 && message == 0x0401) {
        transfers = 0;
        if (Scenario(L"fail_open")) {
            Log("open-refused");
            return 1;
        }
        Log("open");
        return 0;
    }
    if (group == 1 && data == 3 && message == 0x0402) {
        Log("close");
        return 0;
    }
    if (group == 1 && data == 1 && message == 6) {
        Capability* cap = (Capability*)pointer;
        OneValue* one = (OneValue*)GlobalLock(cap->container);
        sprintf(line, "cap %u=%u/%u", cap->cap, one ? (unsigned)one->item : 0u, one ? one->itemType : 0u);
        if (one) GlobalUnlock(cap->container);
        Log(line);
        return 0;
    }
    if (group == 1 && data == 9 && message == 0x0502) {
        UserInterface* ui = (UserInterface*)pointer;
        parentWindow = (HWND)ui->parent;
        /* Posted and not sent, so that the enable call can return before the application handles
           the message. */
        PostMessageW(parentWindow, READY_MESSAGE, 0, 0);
        Log("enable");
        return 0;
    }
    if (group == 1 && data == 9 && message == 0x0501) {
        Log("disable");
        return 0;
    }
    if (group == 1 && data == 2 && message == 0x0601) {
        Event* e = (Event*)pointer;
        MSG* m = (MSG*)e->event;
        if (m && m->message == READY_MESSAGE) {
            /* 0x0101 is TWAIN's notice that a transfer is ready, 0x0102 its request to close the
               source. Returning 4 marks the event as the source's own; 5 leaves it to the
               application. */
            e->message = Scenario(L"cancel") ? 0x0102 : 0x0101;
            return 4;
        }
        e->message = 0;
        return 5;
    }
    if (group == 2 && data == 0x0104 && message == 1) {
        /* The counter moves only in this scenario: the first transfer sees 0 and is cancelled, the
           second sees 1 and delivers the image. Opening the source sets it back to 0. */
        if (Scenario(L"cancel_then_image") && transfers++ == 0) {
            Log("transfer-cancelled");
            PostMessageW(parentWindow, READY_MESSAGE, 0, 0);
            return 3;
        }
        *(HANDLE*)pointer = MakeImage();
        Log("transfer");
        /* 6 is TWAIN's code for a finished transfer; the image block now belongs to the
           application, which has to free it. */
        return 6;
    }
    if (group == 1 && data == 5 && message == 0x0701) {
        ((Pending*)pointer)->count = 0;
        /* The count of 0 set above tells the application that no further image is waiting. */
        Log("end-transfer");
        return 0;
    }
    return 0;
}
