// An object's life: made new (of a class, from a file, linked to a file,
// from data, static), loaded from its storage, run, given verbs with the
// standard prompts, its link re-made, its storage saved or copied, closed,
// unloaded and freed.
#pragma once
#include <windows.h>
#include <ole2.h>

#include <cstdint>

struct OleContainer;
struct OleObjectSite;
struct OleObjectState;

// Kinds of CreateOleObject.
constexpr int kCreateNew = 2;
constexpr int kCreateFromFile = 4;
constexpr int kCreateLinkToFile = 8;
// Kinds of CreateOleObjectFromData.
constexpr int kFromDataLink = 1;
constexpr int kFromDataEmbed = 2;
constexpr int kFromDataStatic = 3;

constexpr int kCloseNoSave = 1;

OleObjectState* CreateOleObject(int kind, OleContainer* container, REFCLSID classId, const wchar_t* file,
                                int showAsIcon, HGLOBAL iconMetafile, const wchar_t* storageName);
OleObjectState* CreateOleObjectFromData(OleContainer* container, IDataObject* data, int kind, UINT format,
                                        int showAsIcon, HGLOBAL iconMetafile, const wchar_t* storageName);
int CompleteObjectSetup(OleObjectState* state, int showAsIcon, HGLOBAL iconMetafile);
int LoadOleObject(OleObjectState* state);
// The interface of the object (loaded first), with a reference; or null.
void* QueryObjectInterface(OleObjectState* state, REFIID iid);
int EnsureObjectLoaded(OleObjectSite* site);
HRESULT RunOleObject(OleObjectState* state);
int ExecuteObjectVerb(OleObjectState* state, LONG verb, MSG* message, int report, int dialogs);
int ReportOleRunError(OleObjectState* state, HRESULT error, int dialogs, int promptOnClassChange);
HRESULT CreateOleLink(OleObjectState* state);
void UpdateAutomaticLink(OleObjectState* state);
int CopyObjectStorage(OleObjectState* state, IStorage* source, IStorage* target, int adopt);
// Whether saving goes through the object: only while its program runs.
bool ObjectSavesItself(OleObjectState* state);
// The object into the storage: saved by its running program, else its
// own storage copied (the container's copy when it holds none open).
HRESULT SaveObjectInto(OleObjectState* state, IStorage* target);
int CloseOleObject(OleObjectState* state, int option);
void UnloadOleObject(OleObjectState* state, DWORD closeOption);
void FreeObjectState(OleObjectState* state);
int RefreshCachedExtent(OleObjectState* state, const SIZEL* size);
int32_t AddRefObjectState(OleObjectState* state);
int32_t ReleaseObjectState(OleObjectState* state);
void DestroyObjectState(OleObjectState* state);
// The object's short user type into `shortTypeName` (task allocator).
void RefreshShortTypeName(OleObjectState* state);
// The host names and view advise of a loaded object.
void SetupLoadedObject(OleObjectState* state, int aspect, DWORD advf);

// The presentation stored in an object's storage, read by the system's
// data cache without starting the object's server: its size, its class,
// and drawing it.
int GetCachedPresentationExtent(OleObjectState* state, SIZEL* size);
int ReadStoredClass(OleObjectState* state, CLSID* classId);
HRESULT DrawCachedPresentation(OleObjectState* state, HDC dc, const RECTL* bounds);
