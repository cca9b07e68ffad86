// Objects kept as OLE1 object streams (the object data of RTF documents,
// stored OLE frames): read into a site with its own storage, and written
// back with a presentation and a trailer that carries the class id.
#pragma once
#include <windows.h>
#include <ole2.h>

struct OleContainer;
struct OleObjectSite;

// The trailer ExportOle1Object writes after the object.
constexpr int kOle1TrailerSize = 51;

// Type code 1 an automatic link, 2 a link updated on call, else embedded.
OleObjectSite* ImportOle1Object(OleContainer* container, LPOLESTREAM stream, int typeCode);
int ExportOle1Object(OleContainer* container, OleObjectSite* site, LPOLESTREAM stream, HGLOBAL* outData,
                     METAFILEPICT* outPicture, int* outIsDib, int noSave);
// The 51 trailer bytes for the class.
void BuildOle1Trailer(REFCLSID classId, BYTE out[kOle1TrailerSize]);
