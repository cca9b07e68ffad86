/*
 * Turns a dialog's template into click points: the template's controls are scaled to the open
 * window's client area, one is looked up by id, and a point is chosen inside its rectangle.
 */
#include "tests/acceptance/dialog_layout.h"

#include <memory>

#include "base/code_pages.h"
#include "base/memory.h"
#include "controls/dialog_templates.h"
#include "tests/support/shell_language_builder.h"

std::vector<TemplateControlPlace> TemplateControlPlaces(HWND dialog, int templateId) {
    // The language file stays loaded for the test program's whole run.
    static std::unique_ptr<ShippedTexts> texts;
    if (!texts) texts = std::make_unique<ShippedTexts>();
    std::vector<TemplateControlPlace> places;
    WindowTemplate* t = texts->Loaded() ? LoadWindowTemplate(nullptr, templateId) : nullptr;
    WindowTemplateInfo info;
    RECT client;
    // Width and height must be positive because they divide in the scaling below.
    if (!t || !ParseWindowTemplate(t, &info) || info.width <= 0 || info.height <= 0 ||
        !GetClientRect(dialog, &client)) {
        FreeMem(t);
        return places;
    }
    // With a 200 unit wide template in a 400 pixel client area, x 50 lands at pixel 100.
    auto across = [&](int v) { return MulDiv(v, client.right, info.width); };
    auto down = [&](int v) { return MulDiv(v, client.bottom, info.height); };
    uint32_t offset = info.firstControl;
    for (int i = 0; i < info.controlCount; ++i) {
        TemplateControl c;
        // Each record gives the next one's offset, so a failed read ends the walk and keeps the
        // places already found.
        if (!ReadTemplateControl(t, offset, &c)) break;
        offset = c.next;
        wchar_t text[kControlTextCapacity + 1] = L"";
        Utf8ToWide(c.text, text, kControlTextCapacity, 0);
        places.push_back({c.id, c.className, c.style,
                          RECT{across(c.x), down(c.y), across(c.x + c.width), down(c.y + c.height)}, text});
    }
    FreeMem(t);
    return places;
}

TemplateControlPlace FindPlace(const std::vector<TemplateControlPlace>& places, int id) {
    for (const TemplateControlPlace& p : places)
        if (p.id == id) return p;
    // AimPoint turns this zero rectangle into (0, 0), so callers should check for it before
    // clicking.
    return TemplateControlPlace{id, "", 0, RECT{0, 0, 0, 0}, L""};
}

POINT AimPoint(const TemplateControlPlace& place) {
    const RECT& r = place.rect;
    if (place.className == "DVCOMBOBOX") return POINT{(r.left + r.right) / 2, r.top + 8};
    const uint32_t type = place.style & 7;
    // A rectangle from (10, 20) to (110, 40) gives (16, 30).
    if (place.className == "DVBUTTON" && (type == 2 || type == 4 || type == 5))
        return POINT{r.left + 6, (r.top + r.bottom) / 2};
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
