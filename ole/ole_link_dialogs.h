// The Links and Convert dialogs of the program's own, for a system whose
// OLE dialog library lacks them. They take and answer the same records as
// the library's: the links through the container's IOleUILinkContainer,
// the conversion choice in the OLEUICONVERT fields (flags, new class,
// aspect, icon picture).
#pragma once
#include <windows.h>
#include <ole2.h>
#include <oledlg.h>

constexpr int kLinksDialogTemplate = 11961;
constexpr int kConvertDialogTemplate = 11962;
// Controls of the Links dialog.
constexpr int kLinksList = 201;
constexpr int kLinksUpdateNow = 202;
constexpr int kLinksOpenSource = 203;
constexpr int kLinksBreak = 204;
constexpr int kLinksAutomatic = 205;
constexpr int kLinksManual = 206;
// Controls of the Convert dialog.
constexpr int kConvertClassList = 301;
constexpr int kConvertTo = 302;
constexpr int kConvertActivateAs = 303;
constexpr int kConvertAsIcon = 304;
constexpr int kConvertCurrentType = 305;

// OLEUI_OK when closed, OLEUI_CANCEL when cancelled, an OLEUI error when
// the record is unusable.
UINT RunOwnEditLinksDialog(OLEUIEDITLINKSW* record);
UINT RunOwnConvertDialog(OLEUICONVERTW* record);

// The classes an object of the class and format can become: the class
// itself first, then those registered as reading the format. At most
// `capacity`; the count.
int ListConvertClasses(REFCLSID current, CLIPFORMAT format, CLSID* out, int capacity);
