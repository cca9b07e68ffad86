/*
 * Keeps salted password digests and access bits for up to 64 documents, and decides which access a
 * typed password earns. A document's slot is found by its address, taken on first request and
 * given back when the document is forgotten. An entry goes from the installed prompt into a stack
 * buffer, is digested with the slot's salt, compared with the stored digest and wiped. The salt
 * must therefore be set before any digest is made and stay unchanged afterwards, or the right
 * password stops matching.
 */
#include "nativefmt/document_protection.h"

#include "base/files_by_name.h"
#include "base/thread_roles.h"
#include "base/hook_registry.h"

#include <windows.h>

#include <cstring>

#include "base/md5.h"
#include "docmodel/document.h"
#include "base/base_hooks.h"
#include "services/language_file.h"

namespace {

PasswordPrompt gPrompt = nullptr;

// A null doc marks a free slot; the protection counts only while doc is set.
struct ProtectionSlot {
    Document* doc;
    DocumentProtection protection;
};
constexpr int kProtectionSlots = 64;
ProtectionSlot gSlots[kProtectionSlots];

bool IsZero(const uint8_t* digest) {
    for (int i = 0; i < 16; ++i)
        if (digest[i]) return false;
    return true;
}

void NewSalt(DocumentProtection* protection) {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    Md5Context md5;
    Md5Init(&md5);
    Md5Update(&md5, &counter, sizeof counter);
    Md5Update(&md5, &protection, sizeof protection);
    DWORD tick = GetTickCount();
    Md5Update(&md5, &tick, sizeof tick);
    Md5Final(&md5);
    memcpy(protection->salt, md5.digest, 16);
}

// The digest of at most 15 characters of the text; an empty text gives
// all zeros (no password).
void DigestPassword(const DocumentProtection* protection, const wchar_t* text, uint8_t* digest) {
    // Zeroing first makes the early return below mean "no password".
    memset(digest, 0, 16);
    if (!text || !text[0]) return;
    int length = 0;
    while (length < kMaxPasswordChars && text[length]) ++length;
    Md5Context md5;
    Md5Init(&md5);
    Md5Update(&md5, protection->salt, 16);
    for (int i = 0; i < length; ++i) {
        // Each unit is fed low byte first, whatever its value: 0x0041 goes in as 41 00, so 15
        // characters give 30 bytes.
        uint8_t unit[2] = {uint8_t(text[i]), uint8_t(uint16_t(text[i]) >> 8)};
        Md5Update(&md5, unit, 2);
    }
    Md5Final(&md5);
    memcpy(digest, md5.digest, 16);
    if (IsZero(digest)) digest[0] = 1;  // never mistaken for "none"
    SecureZeroMemory(&md5, sizeof md5);
}

// Digests the entry with the same salt as the stored password and compares all 16 bytes, so
// neither text is needed again.
bool Matches(const DocumentProtection* protection, const wchar_t* text, const uint8_t* digest) {
    uint8_t entered[16];
    DigestPassword(protection, text, entered);
    bool same = memcmp(entered, digest, 16) == 0;
    SecureZeroMemory(entered, sizeof entered);
    return same;
}

// Runs the prompt into a local buffer, which the caller wipes.
bool Prompt(int dialogType, wchar_t* entered, int capacity) {
    // Callers get a terminated, empty text even when no prompt runs, so capacity must be at least
    // 1.
    entered[0] = 0;
    if (!gPrompt) return false;
    // The prompt is the main thread's: a read beside it is done again there.
    if (IsOffMainThread()) {
        NoteMainThreadNeeded("a password");
        return false;
    }
    bool confirmed = gPrompt(dialogType, entered, capacity);
    // Terminates the text even if the prompt filled the whole buffer.
    entered[capacity - 1] = 0;
    return confirmed;
}

}  // namespace

void WipePassword(wchar_t* text, int units) {
    if (text && units > 0) SecureZeroMemory(text, size_t(units) * sizeof(wchar_t));
}

// The new salt invalidates digests made earlier, which is why they are zeroed along with it.
void ClearDocumentProtection(DocumentProtection* protection) {
    memset(protection, 0, sizeof *protection);
    NewSalt(protection);
    protection->access = kAccessFull;
}

// With only an open password access becomes 1, with both 3, with neither 8. The values 1 to 3 say
// which passwords exist and grant nothing yet, so HasDocumentAccess stays false until a password
// is verified.
void InitDocumentProtection(DocumentProtection* protection, const wchar_t* openPassword, const wchar_t* modifyPassword) {
    memset(protection, 0, sizeof *protection);
    NewSalt(protection);
    DigestPassword(protection, openPassword, protection->openDigest);
    DigestPassword(protection, modifyPassword, protection->modifyDigest);
    if (HasOpenPassword(protection)) protection->access |= kAccessOpenPassword;
    if (HasModifyPassword(protection)) protection->access |= kAccessModifyPassword;
    if (!protection->access) protection->access = kAccessFull;
}

bool HasDocumentAccess(const DocumentProtection* protection) {
    return (protection->access & (kAccessRead | kAccessFull)) != 0;
}
bool HasOpenPassword(const DocumentProtection* protection) { return !IsZero(protection->openDigest); }
bool HasModifyPassword(const DocumentProtection* protection) { return !IsZero(protection->modifyDigest); }

void SetModifyPassword(DocumentProtection* protection, const wchar_t* password) {
    DigestPassword(protection, password, protection->modifyDigest);
    if (!HasModifyPassword(protection)) return;
    // An access of 8 turns into 2 here; a read grant already given is kept.
    protection->access = uint16_t((protection->access | kAccessModifyPassword) & ~kAccessFull);
}

bool MatchesModifyPassword(const DocumentProtection* protection, const wchar_t* entered) {
    return HasModifyPassword(protection) && Matches(protection, entered, protection->modifyDigest);
}

void SetPasswordPrompt(PasswordPrompt prompt) { gPrompt = prompt; }

// The capacity is tested first because Prompt writes to the buffer at once.
bool RunPasswordPrompt(int dialogType, wchar_t* entered, int capacity) {
    return capacity > 0 && Prompt(dialogType, entered, capacity);
}

// Replaces only the digest, under the existing salt; the access bits stay as they were. Cancelling
// changes nothing.
bool RunPasswordDialog(DocumentProtection* protection, int dialogType) {
    wchar_t entered[31];
    bool confirmed = Prompt(dialogType, entered, 31);
    if (confirmed) {
        entered[kMaxPasswordChars] = 0;
        if (dialogType == kPasswordSetModify) DigestPassword(protection, entered, protection->modifyDigest);
        if (dialogType == kPasswordSetOpen) DigestPassword(protection, entered, protection->openDigest);
    }
    WipePassword(entered, 31);
    return confirmed;
}

// The change password is tried first, since it earns full access. Failing that, the open password
// earns reading only, and without an open password any confirmed entry does. When there is no
// change password, the open password gives full access.
bool VerifyDocumentPassword(DocumentProtection* protection, int dialogType) {
    wchar_t entered[31];
    bool granted = false;
    if (Prompt(dialogType, entered, 31)) {
        // Passwords are compared as set: at most 15 characters count.
        entered[kMaxPasswordChars] = 0;
        if (HasModifyPassword(protection)) {
            if (Matches(protection, entered, protection->modifyDigest)) {
                protection->access |= kAccessFull;
                granted = true;
            } else if (!HasOpenPassword(protection) || Matches(protection, entered, protection->openDigest)) {
                protection->access |= kAccessRead;
                granted = true;
            }
        } else if (Matches(protection, entered, protection->openDigest)) {
            protection->access |= kAccessFull;
            granted = true;
        }
    }
    WipePassword(entered, 31);
    return granted;
}

bool RequireFullAccess(DocumentProtection* protection, uint32_t options) {
    if (protection->access & kAccessFull) return true;
    if (!(options & 0x10)) return false;
    // The result is not used: it is also true when only read access was granted, so the full bit
    // is tested again below.
    VerifyDocumentPassword(protection, kPasswordAsk);
    if (protection->access & kAccessFull) return true;
    BaseMessageBox(GetActiveWindow(), TEXT_ID(19188), TEXT_ID(18097), MB_ICONEXCLAMATION);
    return false;
}

// All slots are searched before a free one is taken, because the document may sit behind a slot
// freed earlier. Returns null when all 64 are in use by other documents. The pointer leads into
// the table and serves this document only until it is forgotten.
DocumentProtection* GetDocumentProtection(Document* doc) {
    ProtectionSlot* free = nullptr;
    for (ProtectionSlot& slot : gSlots) {
        if (slot.doc == doc) return &slot.protection;
        if (!slot.doc && !free) free = &slot;
    }
    if (!free) return nullptr;
    free->doc = doc;
    ClearDocumentProtection(&free->protection);
    return &free->protection;
}

namespace {

// Unlike GetDocumentProtection, this never takes a slot, so merely asking about a document leaves
// the table alone. The null test keeps a null document from matching a free slot.
DocumentProtection* FindDocumentProtection(const Document* doc) {
    for (ProtectionSlot& slot : gSlots)
        if (doc && slot.doc == doc) return &slot.protection;
    return nullptr;
}

}  // namespace

bool CanAskForFullAccess(const Document* doc) {
    const DocumentProtection* p = FindDocumentProtection(doc);
    // The test of p must come first: it is also null for a null doc, which the next test would
    // otherwise read through.
    if (!p || !doc->readOnly || (p->access & kAccessFull) || !(HasOpenPassword(p) || HasModifyPassword(p))) return false;
    // A file that may not be written stays read-only whatever is typed.
    return !doc->fileName[0] || CheckFileAccess(doc->fileName, 2) == 0;
}

// The first test guarantees that the lookup in the second finds a slot. The read-only mark is
// removed only once full access is held.
int AskForFullAccess(Document* doc) {
    if (!CanAskForFullAccess(doc) || !RequireFullAccess(FindDocumentProtection(doc), 0x10)) return 0;
    doc->readOnly = 0;
    return 1;
}

// Needed before the document's address can be used again: slots are matched by address alone, so a
// new document placed there would inherit the old access and digests.
void ForgetDocumentProtection(Document* doc) {
    for (ProtectionSlot& slot : gSlots)
        if (slot.doc == doc) {
            SecureZeroMemory(&slot.protection, sizeof slot.protection);
            slot.doc = nullptr;
        }
}

// The program fills the hook at start-up (the wiring check looks).
QLV_HOOK_TABLE("PasswordPrompt", gPrompt)
