// Where the installed packages and the package library's lists live: the one answer every reader
// (package library, package model, library manager, build search paths) takes.
#pragma once

#include <string>
#include <string_view>

namespace vel {

// "Packages/" beside the program (`programFolder` with its trailing "/"), or, when that folder
// cannot be written, "velloran/Packages/" in the user's data folder. With its trailing "/".
std::string PackagesFolder(std::string_view programFolder);

// The user's data folder: $XDG_DATA_HOME, else $HOME/.local/share; with its trailing "/".
std::string UserDataFolder();

// An installed package's name is one path segment: not empty, no "/" or "\", no "..".
bool IsSafePackageName(std::string_view package);

}  // namespace vel
