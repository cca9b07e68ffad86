// The standard routines of the OLE user interface that the container calls
// by role, written for this program: library start-up, display aspects and
// view advises, icons in caches, storage conversion, reading a format from
// a data object, the message filter, the shading of open objects, object
// pictures as metafiles and the marking of paste entries. The OLE dialogs
// themselves are the system's (oledlg), reached through OleDialog().
#pragma once
#include <windows.h>
#include <ole2.h>
#include <oledlg.h>

#include <cstdint>

// Lets the dialog library go at shutdown.
void OleUiUninitialize();
// An entry point of the dialog library (loaded on the first call), or null.
FARPROC OleDialog(const char* name);

// Caches `newAspect`, optionally with an icon picture (new aspect icon),
// drops the presentations of the old aspect when `deleteOld`, sets up the
// view advise with the sink when `setupAdvise`, and stores the new aspect
// in `*aspect`. `*mustRun` tells whether the object must run to draw the
// new aspect.
HRESULT SwitchDisplayAspect(IOleObject* object, DWORD* aspect, DWORD newAspect, HGLOBAL iconPicture,
                            BOOL deleteOld, BOOL setupAdvise, IAdviseSink* sink, BOOL* mustRun);
HRESULT SetupViewAdvise(IViewObject* view, DWORD aspect, DWORD advf, IAdviseSink* sink);
// The icon picture into the object's cache for the icon aspect.
HRESULT SetIconInCache(IOleObject* object, HGLOBAL iconPicture);
// Writes the new class and user type into the storage and marks it for
// conversion.
HRESULT ConvertStorageClass(IStorage* storage, REFCLSID newClass, const wchar_t* userType);
// GetData for a format and aspect with the medium given; the data handle
// or null.
HGLOBAL GetDataHandle(IDataObject* data, CLIPFORMAT format, DWORD aspect, DWORD tymed, STGMEDIUM* medium);
// Frees a METAFILEPICT block with its metafile.
void FreeMetafilePicture(HGLOBAL picture);

// The message filter: answers incoming calls with the status set,
// lets painting through while an outgoing call waits, and can switch its
// busy and not-responding prompts off.
using PendingMessageCallback = BOOL (*)(MSG* message);
IMessageFilter* CreateStandardMessageFilter(HWND frame, const wchar_t* title, PendingMessageCallback callback);
void SetFilterCallStatus(IMessageFilter* filter, DWORD status);
DWORD GetFilterCallStatus(IMessageFilter* filter);
// Switches the prompts; returns the previous setting.
BOOL EnableFilterBusyDialog(IMessageFilter* filter, BOOL enable);
BOOL EnableFilterNotRespondingDialog(IMessageFilter* filter, BOOL enable);

// The hatch over the rectangle of an object whose server window is open.
void DrawObjectShading(HDC dc, const RECT* rect);
// The object drawn at its extent (HIMETRIC) into a METAFILEPICT block, or
// null.
HGLOBAL GetObjectMetafilePictureOf(IViewObject2* view, DWORD aspect, SIZEL extent);
// Marks the entries the data object offers (dwScratchSpace 1 when offered)
// and returns the index of the first offered entry whose flags are 0 or
// contain OLEUIPASTE_PASTE, or -1.
int MarkPasteEntries(IDataObject* data, OLEUIPASTEENTRYW* entries, int count);
