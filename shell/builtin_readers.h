// The document readers of the program, handed to the load dispatch at
// start-up (the dispatch sits below the readers and reaches them through
// its table).
#pragma once

void InstallBuiltInReaders();
