// The settings folder of a program folder made by PrepareProgramFolder: a
// portable program keeps its settings in "Dravinel\Settings\" below its own
// folder (the shipped language's folder names).
#pragma once
#include <string>

// `folder` ends in a backslash; so does the answer.
std::wstring ProgramSettingsFolder(const std::wstring& folder);
// Creates the settings folder and moves the settings file that
// PrepareProgramFolder wrote beside the program into it; false on failure.
bool MoveProgramSettingsIntoFolder(const std::wstring& folder);
