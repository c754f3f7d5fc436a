// One harness per reader of the project's files: it reads a file of the reader's kind, written
// with the bytes under test, as the program reads it. A harness catches only what its reader
// documents; anything else escaping, a crash or a hang is a fault.
#pragma once

#include <span>
#include <string>

namespace vel::fuzz {

struct THarness {
  const char* Name;       // also the corpus folder's name
  const char* Extension;  // of the file written for the reader
  void (*Read)(const std::string& path);
};

std::span<const THarness> ProjectHarnesses();
std::span<const THarness> DebuggerHarnesses();
std::span<const THarness> DesignerHarnesses();
std::span<const THarness> ToolHarnesses();

// Widgets and fonts need an application: one, off screen, made at the first call.
void EnsureApplication();

}  // namespace vel::fuzz
