// The application services' entries of the foundation's hook table.
#pragma once

// Installs the debug log, texts by id, the character classes and the
// locale's number separators into the foundation's hooks.
void InstallServiceHooks();
