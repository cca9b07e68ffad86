// The program's drawing host with one answer changed while the scope
// lives: documents may be edited (the program keeps them read-only), so
// that the editing paths of the drawing selection run in a real view.
#pragma once

#include "drawing/host/drawing_host.h"

class EditingHostScope {
public:
    EditingHostScope();
    ~EditingHostScope();
    EditingHostScope(const EditingHostScope&) = delete;
    EditingHostScope& operator=(const EditingHostScope&) = delete;

private:
    DrawingHostSetup saved;
};
