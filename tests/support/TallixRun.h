// Test helpers: a scratch folder, project files and a tallix run as a child process.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace vel::testing {

class TScratchFolder {
 public:
  TScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tallix-test-XXXXXX").string();
    FPath = mkdtemp(pattern.data());
  }
  ~TScratchFolder() { std::filesystem::remove_all(FPath); }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  // The folder with its trailing "/".
  std::string Path() const { return FPath + "/"; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = Path() + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

 private:
  std::string FPath;
};

// The whole file, byte for byte; empty when it cannot be read.
inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();  // copied in blocks, not a character at a time
  return text.str();
}

// A project file for the device: its clock, the source files (main first) and the folders
// searched for further units.
inline std::string ProjectFileText(const std::string& device, int64_t clockHz,
                                   const std::vector<std::string>& files,
                                   const std::vector<std::string>& searchPaths = {}) {
  std::string text = "[DEVICE]\nName=" + device + "\nClock=" + std::to_string(clockHz) +
                     "\n\n[FILES]\nCount=" + std::to_string(files.size()) + "\n";
  for (std::size_t i = 0; i < files.size(); ++i) text += "File" + std::to_string(i) + "=" + files[i] + "\n";
  if (searchPaths.empty()) return text;
  text += "\n[SEARCH_PATH]\nCount=" + std::to_string(searchPaths.size()) + "\n";
  for (std::size_t i = 0; i < searchPaths.size(); ++i)
    text += "Path" + std::to_string(i) + "=" + searchPaths[i] + "\n";
  return text;
}

struct TTallixRun {
  std::string Output;  // standard output, byte for byte
  int ExitCode = -1;
};

// The program (a path, or a name looked up along PATH) run with the arguments, in `folder` when
// one is given, reading its standard input from the file `input` when one is given; its standard
// error joins the output when `errorsToOutput` is set. Spawned rather than forked: a test process
// can be large, and copying its mappings costs more than the run of a small program.
inline TTallixRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::string& folder = {}, const std::string& input = {},
                             bool errorsToOutput = false) {
  int pipeFds[2];
  TTallixRun run;
  if (pipe(pipeFds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  if (errorsToOutput) posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  if (!input.empty()) posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  char buffer[4096];
  ssize_t n;
  while (spawned == 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
    run.Output.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  if (spawned != 0) return run;
  int status = 0;
  waitpid(pid, &status, 0);
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline TTallixRun RunTallix(const std::vector<std::string>& args, const std::string& folder = {}) {
  return RunProgram(std::string(VEL_BIN_DIR) + "/tallix", args, folder);
}

}  // namespace vel::testing
