#pragma once
#include <QString>

// The program folder: where the executable and the installation's files
// (message lists, pictures, settings file, build folder) live. Always ends with
// a '/'. Tests point it at a folder of their own.
QString ProgramDir();
void SetProgramDir(const QString& folder);

// The settings file beside the program: its name with the extension ".ini".
QString ProgramIniPath();

// Folder part of a path including the trailing separator ("" when none).
QString ExtractFilePath(const QString& path);
// Name part of a path (after the last '/' or '\').
QString ExtractFileName(const QString& path);
// A path written with '\' becomes one with '/'.
QString NativePath(const QString& path);
