/*
 * Ties window handles to objects and turns their messages into member calls. The window procedures
 * find the object in the window's kWindowObjectSlot, filled from a lookup by key, and hand the
 * message to Attach, which records the handles once and calls Dispatch. Dispatch searches the maps
 * from the most derived class to the base and falls back on the virtual DefaultProc. An object
 * must therefore be findable under its key before its window is created.
 */
#include "dialogs/window_object.h"

#include "base/containers.h"
#include "controls/list_header.h"
#include "controls/dialog_record.h"
#include "services/help_context.h"
#include "controls/window_services.h"

namespace {
const MessageMapEntry kNoEntries[] = {{0, 0, 0, 0, 0, {}}};


WindowObject* ObjectOf(HWND window) {
    return reinterpret_cast<WindowObject*>(GetWindowLongPtrW(window, kWindowObjectSlot));
}
}  // namespace

const MessageMapNode kWindowObjectMap = {nullptr, kNoEntries};

WindowObject::WindowObject() : self(this), instance(nullptr), parent(nullptr), window(nullptr), initDone(0), state(0) {}
WindowObject::~WindowObject() = default;

LRESULT WindowObject::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

DialogItem* WindowObject::GetItemTable(int) { return nullptr; }
const MessageMapNode* WindowObject::GetMessageMap() const { return &kWindowObjectMap; }
void* WindowObject::EnumMembers(int32_t*) { return nullptr; }

// The first message stores the handles, since messages arrive while the creating call is still
// running and DefaultProc already needs window. Later messages leave them as they are.
LRESULT WindowObject::Attach(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window) {
        window = w;
        parent = GetParent(w);
        instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(w, GWLP_HINSTANCE));
    }
    return Dispatch(w, message, wParam, lParam);
}

// The first matching entry ends the search, so a derived class's entry hides one for the same
// message in its base. A handler that wants the default action too must call DefaultProc itself.
LRESULT WindowObject::Dispatch(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    const uint32_t id = LOWORD(wParam), notify = HIWORD(wParam);
    for (const MessageMapNode* node = GetMessageMap(); node; node = node->base) {
        for (const MessageMapEntry* e = node->entries; e && e->message; ++e) {
            if (e->message != message) continue;
            if (message == WM_COMMAND) {
                // An entry for ids 100 to 110 with code 0 takes id 105 with notification 0, but
                // neither id 111 nor notification 1.
                if (uint32_t(e->code) != notify || id < e->firstId || id > e->lastId) continue;
            } else if (message == kLhNotify) {
                // The list header's notifications come in its own record,
                // whose code sits elsewhere than in a system NMHDR on 64-bit.
                if (!lParam) continue;
                const auto* header = reinterpret_cast<const HeaderNotify*>(lParam);
                if (e->code != header->code) continue;
            }
            const uintptr_t w = wParam, l = uintptr_t(lParam);
            // An lParam of 0x00200010 gives ll 16 and hl 32. The halves are unsigned, so a
            // coordinate of -1 reaches the handler as 65535.
            const uintptr_t lw = LOWORD(wParam), hw = HIWORD(wParam), ll = LOWORD(lParam), hl = HIWORD(lParam);
            const bool commandNotOne = message == WM_COMMAND && id != 1;
            // A handler of the wrong arity is never called.
            auto Call0 = [this](const MapHandler& h) { return [this, &h]() { return h.h0 ? (this->*h.h0)() : 0; }; };
            auto Call1 = [this](const MapHandler& h) { return [this, &h](uintptr_t a) { return h.h1 ? (this->*h.h1)(a) : 0; }; };
            auto Call2 = [this](const MapHandler& h) {
                return [this, &h](uintptr_t a, uintptr_t b) { return h.h2 ? (this->*h.h2)(a, b) : 0; };
            };
            auto Call3 = [this](const MapHandler& h) {
                return [this, &h](uintptr_t a, uintptr_t b, uintptr_t c) { return h.h3 ? (this->*h.h3)(a, b, c) : 0; };
            };
            auto Call4 = [this](const MapHandler& h) {
                return [this, &h](uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d) {
                    return h.h4 ? (this->*h.h4)(a, b, c, d) : 0;
                };
            };
            // Kinds 1 to 6, 17 and 19 to 21 drop the handler's result and answer 0; 11, 13 and 18
            // drop it just for a WM_COMMAND whose id is not 1; the other kinds up to 24 return it.
            switch (e->kind) {
                case 1: Call0(e->handler)(); return 0;
                case 2: Call1(e->handler)(w); return 0;
                case 3: Call1(e->handler)(l); return 0;
                case 4: Call2(e->handler)(w, l); return 0;
                case 5: Call2(e->handler)(ll, hl); return 0;
                case 6: Call3(e->handler)(w, ll, hl); return 0;
                case 7: return Call0(e->handler)();
                case 8:
                case 12: return Call1(e->handler)(w);
                case 9: return Call1(e->handler)(l);
                case 10:
                case 14: return Call2(e->handler)(w, l);
                case 11: {
                    const LRESULT r = Call0(e->handler)();
                    return commandNotOne ? 0 : r;
                }
                case 13: {
                    const LRESULT r = Call1(e->handler)(l);
                    return commandNotOne ? 0 : r;
                }
                case 15: return Call2(e->handler)(ll, hl);
                case 16: return Call3(e->handler)(w, ll, hl);
                case 17: Call1(e->handler)(lw); return 0;
                case 18: {
                    const LRESULT r = Call1(e->handler)(lw);
                    return commandNotOne ? 0 : r;
                }
                case 19: Call2(e->handler)(lw, hw); return 0;
                case 20: Call3(e->handler)(lw, hw, l); return 0;
                case 21: Call4(e->handler)(lw, hw, ll, hl); return 0;
                case 22: return Call2(e->handler)(lw, hw);
                case 23: return Call3(e->handler)(lw, hw, l);
                case 24: return Call4(e->handler)(lw, hw, ll, hl);
                default: return DefaultProc(message, wParam, lParam);
            }
        }
    }
    return DefaultProc(message, wParam, lParam);
}

HWND WindowObject::Create(const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int width,
                          int height, HWND parentWindow, HMENU menuOrKey, HINSTANCE instanceHandle, void* creationValue) {
    state = 0;
    BindMembers();
    HWND w = CreateWindowLogged(className, title, style, x, y, width, height, parentWindow, menuOrKey, instanceHandle,
                                creationValue);
    // Attach may have set these already during creation; the call's own result and arguments
    // replace them, so a null result leaves window null.
    window = w;
    instance = instanceHandle;
    parent = parentWindow;
    return w;
}

void WindowObject::InitOnce() {
    if (initDone) return;
    OnInit();
    initDone = 1;
}

void WindowObject::BindMembers() {
    int32_t index = -1;
    EnumMembers(&index);
}

int WindowObject::ForEachMember(void (*callback)(WindowObject*, void*, uintptr_t), uintptr_t user) {
    // An EnumMembers that does not touch the count, as the base one does not, leaves -2 here, and
    // the loop runs no callback.
    int32_t count = -2;
    EnumMembers(&count);
    for (int32_t i = 0; i < count; ++i) {
        // A copy, because EnumMembers gets a pointer it may write through.
        int32_t index = i;
        callback(this, EnumMembers(&index), user);
    }
    return 1;
}

// The value passed as menu at creation serves as the key. Messages that come before WM_NCCREATE
// find an empty slot and get the system's default.
LRESULT CALLBACK WindowObjectWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        void* key = reinterpret_cast<void*>(cs->hMenu);
        if (void* object = FindWindowObject(key)) {
            SetWindowLongPtrW(window, kWindowObjectSlot, reinterpret_cast<LONG_PTR>(object));
            RemoveWindowObject(key);
        }
    }
    WindowObject* object = ObjectOf(window);
    if (!object) return DefWindowProcW(window, message, wParam, lParam);
    return object->Attach(window, message, wParam, lParam);
}

// MDI children share one fixed key, as CreateChildWindow takes none. The lookup is repeated at
// each message until it yields an object, so the object has to be registered just before its own
// window is created.
LRESULT CALLBACK ChildWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!ObjectOf(window)) {
        void* key = reinterpret_cast<void*>(kChildWindowKey);
        if (void* object = FindWindowObject(key)) {
            SetWindowLongPtrW(window, kWindowObjectSlot, reinterpret_cast<LONG_PTR>(object));
            RemoveWindowObject(key);
        }
    }
    WindowObject* object = ObjectOf(window);
    if (!object) return DefMDIChildProcW(window, message, wParam, lParam);
    return object->Attach(window, message, wParam, lParam);
}

HWND CreateChildWindow(const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int width,
                       int height, HWND mdiClient, HINSTANCE instance, LPARAM creationValue) {
    return CreateMDIWindowW(className, title, style, x, y, width, height, mdiClient, instance, creationValue);
}

// ----------------------------------------------------------- child windows

namespace {
// The kind settles each answer: 4 and 1 make activation and closing answer 0, 7 passes on the 1 of
// OnQueryEndSession, and 11 passes on OnQueryOpen's result, as the message is no WM_COMMAND.
const MessageMapEntry kChildEntries[] = {
    {WM_QUERYOPEN, 0, 0, 0, 11, MapFn(&ChildWindowBase::OnQueryOpen)},
    {WM_MDIACTIVATE, 0, 0, 0, 4, MapFn(&ChildWindowBase::OnMdiActivate)},
    {WM_CLOSE, 0, 0, 0, 1, MapFn(&ChildWindowBase::OnClose)},
    {WM_QUERYENDSESSION, 0, 0, 0, 7, MapFn(&ChildWindowBase::OnQueryEndSession)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kChildMap = {&kWindowObjectMap, kChildEntries};
}  // namespace

LRESULT ChildWindowBase::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefMDIChildProcW(window, message, wParam, lParam);
}
const MessageMapNode* ChildWindowBase::GetMessageMap() const { return &kChildMap; }

void ChildWindowBase::Activate(int active) {
    if (active) {
        // Runs first so that an override can still set helpContextId.
        PrepareHelpContext();
        SetHelpContext(helpContextId);
        PrepareMenu();
    } else {
        SetHelpContext(0);
    }
}

// Restoring an icon: OnMdiActivate gave an iconic window no help context, so it is set here before
// the window opens.
LRESULT ChildWindowBase::OnQueryOpen() {
    Activate(1);
    return DefaultProc(WM_QUERYOPEN, 0, 0);
}
LRESULT ChildWindowBase::OnMdiActivate(uintptr_t wParam, uintptr_t lParam) {
    // lParam is the window gaining activation. The one losing it gets just the default action; the
    // help context changes when another one is activated.
    if (reinterpret_cast<HWND>(lParam) == window) Activate(IsIconic(window) ? 0 : 1);
    return DefaultProc(WM_MDIACTIVATE, wParam, LPARAM(lParam));
}
LRESULT ChildWindowBase::OnClose() {
    // Done before the default action, which destroys the window.
    Activate(0);
    return DefaultProc(WM_CLOSE, 0, 0);
}
LRESULT ChildWindowBase::OnQueryEndSession() { return 1; }

// Attach ends in this call, so attaching records the handles and answers 0 without searching a
// map.
LRESULT AttachedWindow::Dispatch(HWND, UINT, WPARAM, LPARAM) { return 0; }
DialogItem* AttachedWindow::GetItemTable(int index) {
    // Null when there is no parent or its slot holds no object.
    WindowObject* owner = parent ? ObjectOf(parent) : nullptr;
    return owner ? owner->GetItemTable(index) : nullptr;
}
LRESULT AttachedWindow::AttachQuiet(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    return Attach(w, message, wParam, lParam);
}
