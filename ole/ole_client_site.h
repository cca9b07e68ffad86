// How objects talk back to the container: the client site and advise sink
// of every object state, the link container the Edit Links dialog works
// through, and the posted view-change message that reaches the owner.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <oledlg.h>

#include <cstdint>

struct OleContainer;
struct OleObjectSite;
struct OleObjectState;

// Points the state's three interface blocks at their tables.
void InitStateInterfaceBlocks(OleObjectState* state);
HRESULT QueryObjectStateInterface(OleObjectState* state, REFIID iid, void** out);
// The frame window's procedure hands every message here; always 0.
LRESULT HandleOleFrameMessage(UINT message, WPARAM wParam, LPARAM lParam);
// An automatic link read from a file is brought up to date, silently.
void UpdateLinkAfterRead(OleContainer* container, OleObjectSite* site);
// The link container's methods by name (the Edit Links dialog reaches the
// same through the container's IOleUILinkContainer).
IOleUILinkContainerW* GetLinkContainer(OleContainer* container);
// The IOleUILinkContainer table every container's link block points to.
void* const* LinkContainerTable();
