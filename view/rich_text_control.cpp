#include "view/rich_text_control.h"

#include "base/memory.h"
#include "view/rich_text_codes.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/undo_records.h"
#include "layout/background_layout.h"
#include "view/view_device_contexts.h"
#include "view/document_life.h"
#include "controls/window_services.h"
#include "view/view_cursor.h"
#include "view/view_window_layout.h"
#include "view/view_zoom.h"
#include "view/view_record.h"
#include "view/view_scrolling.h"
#include "view/view_windows.h"
#include "services/application_record.h"

namespace {

// Window words of the control, as a document window has them: 0 the inner
// window, then the scroll bars in the slots the view gives them.
constexpr int kControlWords = 7;

HWND InnerOf(HWND control) { return HWND(GetWindowLongPtrW(control, FrameChildSlot(0))); }

View* ViewOf(HWND control) {
    HWND inner = InnerOf(control);
    return inner && IsWindow(inner) ? reinterpret_cast<View*>(GetWindowLongPtrW(inner, 0)) : nullptr;
}

// The control document's page is as wide as the control (1/1200 inch at
// 100 %): the text wraps to the window.
int16_t PageWidthFor(HWND control) {
    RECT client = {};
    GetClientRect(control, &client);
    return int16_t(uint32_t(client.right) * 1250u / 100u);
}

// Lays the control's document out as a document window does, completely
// and at once (a few lines at most), and repaints the inner window.
void LayOutControlDocument(View* view) {
    Document* doc = view->document;
    RepaintDocumentViewsNow(doc, kChangeRelayoutAll | kChangeNoPageRefPasses);
    UpdateViewScrollBars(view);
    InvalidateRect(view->window, nullptr, TRUE);
}

bool CreateRichTextView(HWND control) {
    RECT client = {};
    GetClientRect(control, &client);
    HINSTANCE instance = HINSTANCE(GetWindowLongPtrW(control, GWLP_HINSTANCE));
    HWND inner = CreateWindowLogged(kViewInnerClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, client.right + 1,
                                    client.bottom + 1, control, nullptr, instance, nullptr);
    if (!inner) return false;
    ShowWindow(inner, SW_SHOWNA);
    DefaultPageRecord page = {};
    page.width = PageWidthFor(control);
    page.height = 28350;
    page.margins[0] = 236;
    page.margins[2] = 236;
    Document* doc = NewDocument(&page, 0);
    if (!doc) return false;
    // A control document shows in the online view: no pages around it.
    doc->viewMode = 2;
    View* view = CreateView(inner, doc);
    if (!view) {
        FreeDocument(doc);
        return false;
    }
    SetWindowLongPtrW(inner, 0, LONG_PTR(view));
    SetWindowLongPtrW(control, FrameChildSlot(0), LONG_PTR(inner));
    if (!AcquireViewDC(view)) return false;
    // A control view has no horizontal scroll bar and wraps to its window.
    view->embedded = 1;
    CreateViewScrollBars(view, control);
    SetViewCursor(view, &doc->body, nullptr, nullptr, 0);
    SetViewZoom(view, 1200, 0);
    doc->richTextControl = 1;
    LayOutControlDocument(view);
    ReleaseViewDC(view);
    return true;
}

// Runs `work` with the view's device context held; false without a view.
template <typename F>
bool WithView(HWND control, F work) {
    View* view = ViewOf(control);
    if (!view || !AcquireViewDC(view)) return false;
    work(view);
    ReleaseViewDC(view);
    return true;
}

// The whole body as the selection, from the paragraph chain itself: the
// control's document may not be laid out yet. False when it is empty.
bool SelectWholeBody(View* view) {
    Story* body = &view->document->body;
    Paragraph* first = body->first;
    Paragraph* last = first;
    while (last && last->next && last->next->next) last = last->next;
    if (!first || !last) return false;
    view->story = body;
    view->anchor.pos = TextPosition{first, 0, 0, 0};
    view->cursor.pos = TextPosition{last, last->length, 0, 0};
    view->cursorKind = kCursorSelection;
    return first != last || view->anchor.pos.offset < last->length;
}

void ReplaceContent(View* view, const wchar_t* codes, bool withFormats) {
    Document* doc = view->document;
    // The old content goes first: the parser inserts at the cursor.
    if (SelectWholeBody(view)) DeleteSelection(view);
    if (codes && codes[0]) ParseTextCodes(view, nullptr, codes, withFormats ? 1 : 0);
    // Laid out first, so that the cursor lands on the new lines; the owner's
    // text starts the control's history afresh, unmodified.
    LayOutControlDocument(view);
    SetViewCursor(view, &doc->body, nullptr, nullptr, 0);
    ClearUndoHistory(doc);
    doc->modified = 0;
    NotifyFormatChanged(view);
}

// A new width wraps the text anew.
void ResizeControlDocument(HWND control, View* view) {
    Document* doc = view->document;
    const int16_t width = PageWidthFor(control);
    bool changed = false;
    for (int i = 0; i < doc->sections.count; ++i) {
        Section& section = doc->sections.items[i];
        changed |= section.pageWidth != width;
        section.pageWidth = width;
    }
    LayoutDocumentWindow(view);
    if (changed && AcquireViewDC(view)) {
        LayOutControlDocument(view);
        ReleaseViewDC(view);
    }
}

}  // namespace

HWND RichTextHostOfDocument(const Document* doc) {
    if (!doc || !doc->richTextControl) return nullptr;
    for (const View* view = FirstView(); view; view = view->nextView) {
        if (!view->embedded || view->document != doc || !view->window) continue;
        HWND control = GetParent(view->window);
        return control ? GetParent(control) : nullptr;
    }
    return nullptr;
}

ATOM RegisterRichTextControlClass(HINSTANCE instance) {
    WNDCLASSW wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RichTextControlWndProc;
    wc.cbWndExtra = kControlWords * int(sizeof(LONG_PTR));
    wc.hInstance = instance;
    wc.hCursor = ArrowCursor();
    wc.lpszClassName = kRichTextClassName;
    const ATOM atom = RegisterClassW(&wc);
    if (atom) return atom;
    WNDCLASSW existing = {};
    return ATOM(GetClassInfoW(instance, kRichTextClassName, &existing));
}

LRESULT CALLBACK RichTextControlWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: return CreateRichTextView(window) ? 0 : -1;
        case WM_SIZE:
            if (View* view = ViewOf(window)) {
                ResizeControlDocument(window, view);
                return 0;
            }
            break;
        case WM_SETFOCUS:
            if (HWND inner = InnerOf(window)) SetFocus(inner);
            return 0;
        case WM_FONTCHANGE:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case 1124:
            if (HWND inner = InnerOf(window)) return SendMessageW(inner, message, wParam, lParam);
            break;
        case WM_CHAR:
            if (HWND parent = GetParent(window)) SendMessageW(parent, message, wParam, lParam);
            break;
        case kRtCommand:
            if (HWND inner = InnerOf(window)) {
                SendMessageW(inner, WM_COMMAND, wParam, lParam);
                return 0;
            }
            break;
        case kRtGetView: return LRESULT(ViewOf(window));
        case kRtInsertCodes:
            if (WithView(window, [&](View* v) {
                    ParseTextCodes(v, nullptr, reinterpret_cast<const wchar_t*>(lParam), wParam ? 1 : 0);
                    LayOutControlDocument(v);
                }))
                return 0;
            break;
        case kRtGetCodes: {
            LRESULT n = 0;
            if (WithView(window, [&](View* v) {
                    n = WriteTextCodes(v->document, v->document->body.first, nullptr, reinterpret_cast<wchar_t*>(lParam),
                                       int(wParam & 3));
                }))
                return n;
            break;
        }
        case kRtSetCodes:
            if (WithView(window,
                         [&](View* v) { ReplaceContent(v, reinterpret_cast<const wchar_t*>(lParam), wParam != 0); }))
                return 0;
            break;
        case kRtSelect:
            if (WithView(window, [&](View* v) {
                    if (wParam)
                        SelectWholeBody(v);
                    else
                        SetViewCursor(v, &v->document->body, nullptr, nullptr, 0);
                }))
                return 0;
            break;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

