// The package library's entries (Harvik.so beside the program): C calling convention,
// zero-terminated 8-bit texts, Booleans as int (non-zero true). Its callbacks run on the
// library's worker thread, never inside the call that started the work.
#pragma once

extern "C" {

using THarvikErrorHandler = void (*)(const char* text);
using THarvikResult = void (*)(int ok);              // packages loaded, backup and restore finished
using THarvikStep = void (*)(int done, int id);      // a step's finish, pending and busy flags
using THarvikProgress = void (*)(int position, int id);
using THarvikStatus = void (*)(const char* text, int id);

using THarvikInit = void (*)();
using THarvikSetErrorHandler = void (*)(THarvikErrorHandler);
using THarvikSetResult = void (*)(THarvikResult);
using THarvikSetStep = void (*)(THarvikStep);
using THarvikSetProgress = void (*)(THarvikProgress);
using THarvikSetStatus = void (*)(THarvikStatus);
using THarvikLoadPackages = void (*)(const char* language, const char* architecture);
using THarvikInstall = int (*)(int id);                       // non-zero: unknown id or wrong file
using THarvikChange = int (*)(int id, const char* name);      // uninstall, update: non-zero refused
using THarvikArchive = int (*)(const char* fileName);         // backup, restore: non-zero refused
}

namespace vel::ide {

inline constexpr const char* HarvikFileName = "Harvik.so";

}  // namespace vel::ide
