#include "persistence/ProgramLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

bool TSpawnLauncher::Start(const std::string& Program, const std::vector<std::string>& Arguments,
                           const std::string& WorkingFolder)
{
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(Program.c_str()));
  for (const auto& a : Arguments)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0)
    return false;
  bool ok = true;
  if (!WorkingFolder.empty())
    ok = posix_spawn_file_actions_addchdir_np(&actions, WorkingFolder.c_str()) == 0;
  pid_t pid = 0;
  ok = ok && posix_spawn(&pid, Program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  return ok;
}
