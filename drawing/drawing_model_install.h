// Fills the document model's way to the drawing module
// (docmodel/drawing_model_hooks.h); called once at start-up.
#pragma once

void InstallDrawingModelHooks();
