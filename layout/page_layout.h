// One page of a layout run: column areas from top to bottom, the keep
// rules (keep with next, keep lines together, widow and orphan control)
// that move the page end back, and page restarts.
#pragma once
#include "layout/layout_status.h"

struct LayoutContext;

constexpr unsigned kParaKeepWithNext = 0x0080;
constexpr unsigned kParaKeepTogether = 0x0100;
constexpr unsigned kParaWidowControl = 0x0200;

// Lays out the page begun by BeginPage; on kDone the page end line holds
// the line after its last line. kRestart: the page was rolled back and is
// to be laid out again.
LayoutStatus LayoutPage(LayoutContext* c);
// Rolls the page back (kind 3: column areas, hyphenation counter) and
// begins it again; the caller lays it out anew.
LayoutStatus RestartPage(LayoutContext* c, int kind);
int FindKeepBreak(LayoutContext* c, int a, int b, int nextColumn, int mode);
int EstimateRemainingLines(LayoutContext* c, int a, int nextColumn);
int FindAreaKeepBreak(LayoutContext* c, int a);
int FindPageKeepBreak(LayoutContext* c, int a);
int ColumnAreaIncomplete(LayoutContext* c, int a);
// A page past its restart limit is laid once more with restarts off.
constexpr int kRestartsDisabled = 0x3FFFFFFF;
bool PageRestartsAllowed(const LayoutContext* c);
