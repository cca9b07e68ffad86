// The window classes a tool strip's boxes and buttons need, for view tests
// that put a real strip beside a document window.
#pragma once

void RegisterStripControlClasses();
