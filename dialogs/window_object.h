// Window objects: an object owns one window, receives every message of it
// through one virtual operation and routes it through the static message
// map of its class and of its base classes to a member handler.
#pragma once
#include <windows.h>

#include <cstdint>

#include "base/wide_string.h"

class WindowObject;
struct DialogItem;

// A handler taking 0 to 4 arguments; the entry's kind says which parts of
// wParam and lParam it is given.
struct MapHandler {
    LRESULT (WindowObject::*h0)() = nullptr;
    LRESULT (WindowObject::*h1)(uintptr_t) = nullptr;
    LRESULT (WindowObject::*h2)(uintptr_t, uintptr_t) = nullptr;
    LRESULT (WindowObject::*h3)(uintptr_t, uintptr_t, uintptr_t) = nullptr;
    LRESULT (WindowObject::*h4)(uintptr_t, uintptr_t, uintptr_t, uintptr_t) = nullptr;
};

struct MessageMapEntry {
    uint32_t message;  // 0 ends the table
    uint32_t firstId, lastId;
    int32_t code;
    int32_t kind;  // 1 to 24: which parts of wParam and lParam the handler takes
    MapHandler handler;
};

struct MessageMapNode {
    const MessageMapNode* base;
    const MessageMapEntry* entries;
};

// A member function of a class derived from WindowObject as a handler.
template <class C>
MapHandler MapFn(LRESULT (C::*f)()) {
    MapHandler h;
    h.h0 = static_cast<LRESULT (WindowObject::*)()>(f);
    return h;
}
template <class C>
MapHandler MapFn(LRESULT (C::*f)(uintptr_t)) {
    MapHandler h;
    h.h1 = static_cast<LRESULT (WindowObject::*)(uintptr_t)>(f);
    return h;
}
template <class C>
MapHandler MapFn(LRESULT (C::*f)(uintptr_t, uintptr_t)) {
    MapHandler h;
    h.h2 = static_cast<LRESULT (WindowObject::*)(uintptr_t, uintptr_t)>(f);
    return h;
}
template <class C>
MapHandler MapFn(LRESULT (C::*f)(uintptr_t, uintptr_t, uintptr_t)) {
    MapHandler h;
    h.h3 = static_cast<LRESULT (WindowObject::*)(uintptr_t, uintptr_t, uintptr_t)>(f);
    return h;
}
template <class C>
MapHandler MapFn(LRESULT (C::*f)(uintptr_t, uintptr_t, uintptr_t, uintptr_t)) {
    MapHandler h;
    h.h4 = static_cast<LRESULT (WindowObject::*)(uintptr_t, uintptr_t, uintptr_t, uintptr_t)>(f);
    return h;
}

class WindowObject : public RootObject {
public:
    WindowObject();
    ~WindowObject() override;
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;

    virtual void OnInit() {}
    virtual LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT Dispatch(HWND w, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT Attach(HWND w, UINT message, WPARAM wParam, LPARAM lParam);
    virtual DialogItem* GetItemTable(int index);
    virtual const MessageMapNode* GetMessageMap() const;
    // -1: bind every member and store their number; -2: store the number;
    // 0 or more: member number index.
    virtual void* EnumMembers(int32_t* index);

    HWND Create(const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int width, int height,
                HWND parentWindow, HMENU menuOrKey, HINSTANCE instanceHandle, void* creationValue);
    void InitOnce();
    void BindMembers();
    int ForEachMember(void (*callback)(WindowObject* object, void* member, uintptr_t user), uintptr_t user);

    WindowObject* self;
    HINSTANCE instance;
    HWND parent;
    HWND window;
    int32_t initDone;
    int32_t state;  // 1 once a dialog template is loaded
};

// The empty map that every map chain ends in.
extern const MessageMapNode kWindowObjectMap;

LRESULT CALLBACK WindowObjectWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ChildWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HWND CreateChildWindow(const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int width,
                       int height, HWND mdiClient, HINSTANCE instance, LPARAM creationValue);
constexpr uintptr_t kChildWindowKey = 16965;

// Base of MDI document child windows: activation switches the help
// context and the frame menu.
class ChildWindowBase : public WindowObject {
public:
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    const MessageMapNode* GetMessageMap() const override;
    virtual void Activate(int active);
    virtual void PrepareHelpContext() {}
    virtual void PrepareMenu() {}
    LRESULT OnQueryOpen();
    LRESULT OnMdiActivate(uintptr_t wParam, uintptr_t lParam);
    LRESULT OnClose();
    LRESULT OnQueryEndSession();

    int32_t helpContextId = 0;
    HMENU windowMenu = nullptr;
    uint16_t menuHelpId = 0;
    HMENU menu = nullptr;
};

// An object attached to an existing child window that hands item-table
// requests to its parent window's object.
class AttachedWindow : public WindowObject {
public:
    LRESULT Dispatch(HWND w, UINT message, WPARAM wParam, LPARAM lParam) override;
    DialogItem* GetItemTable(int index) override;
    virtual LRESULT AttachQuiet(HWND w, UINT message, WPARAM wParam, LPARAM lParam);
};
