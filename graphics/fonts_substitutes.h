// Faces a document names that the machine lacks: each is set in an
// installed face of its own kind (serif, sans, fixed pitch) and of about
// its width, so that its lines break about where they break in the face
// itself, instead of in whatever single face the system falls back to.
#pragma once
#include <windows.h>

// The installed face that stands in for `face` (the CJK face for a CJK
// face, a face known by name, else one of the family and pitch that
// `pitchAndFamily` declares, else one guessed from the name's words), with
// the weight it is drawn in (0: the asked weight). Null when `face` needs
// no stand-in: it is installed, or it is a symbol face or one of Thai text,
// which the system's own fallback serves.
struct FaceSubstitute {
    const wchar_t* face;
    int weight;
};
const FaceSubstitute* FindFaceSubstitute(HDC dc, const wchar_t* face, BYTE pitchAndFamily, BYTE charset);

// True when a face of that family name is installed.
bool IsFaceInstalled(HDC dc, const wchar_t* face);
