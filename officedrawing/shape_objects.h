// Shapes to drawing objects: the object for one decoded shape, with its
// geometry, placement and attributes.
#pragma once
#include <windows.h>

#include <cstdint>

class BlipStore;
class DrawObject;
class ShapePropertySet;
class PictureRecord;

// A new object (the caller's), or none when the shape is skipped.
DrawObject* ShapePropertiesToObject(ShapePropertySet* set, const BlipStore* blipStore);

// EMU to 1/1200 inch, rounded half away from zero.
int32_t EmuToDocument(int32_t emu);

// The question about a linked picture found nowhere (owner window, the
// document's path, the picture's name as the shape gives it): 2 asks no
// more in that view. The program installs its yes/no prompt; unset,
// nothing is asked.
using MissingPicturePrompt = int (*)(HWND owner, const wchar_t* documentPath, const wchar_t* name);
void SetMissingPicturePrompt(MissingPicturePrompt prompt);
// The prompt asked, with the mouse released and in the modal state; 0
// when no prompt is installed.
int AskAboutMissingPicture(HWND owner, const wchar_t* documentPath, const wchar_t* name);

// A picture file that a document names (kind 0: by its extension), opened
// only when the name passes the check every link passes: a full path on a
// drive, or on the share the document itself is on.
PictureRecord* LoadLinkedPictureFile(const wchar_t* name, const wchar_t* documentPath, int32_t kind);
