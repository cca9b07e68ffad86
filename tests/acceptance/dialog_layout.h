// Where a dialog's controls stand on screen, from its window template in
// the shipped language file (dialog units scaled to the open dialog's
// client area), so that a scenario clicks a control as a user aims at it.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct TemplateControlPlace {
    int id;
    std::string className;  // "DVEDIT", "DVBUTTON", ...
    uint32_t style;
    RECT rect;  // client pixels of the open dialog
    std::wstring text;
};

// The controls of the template as they stand in the open dialog window;
// empty when the template is not in the language file.
std::vector<TemplateControlPlace> TemplateControlPlaces(HWND dialog, int templateId);
// The place of one control of them (a zero rectangle when it is not there).
TemplateControlPlace FindPlace(const std::vector<TemplateControlPlace>& places, int id);
// The point a user clicks: a drop-down box in its closed field, a check
// box or radio button on its box, anything else in its middle.
POINT AimPoint(const TemplateControlPlace& place);
