// The system launcher over posix_spawn.
#include "platform/ProgramLauncher.h"

#include <cerrno>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

int CodeOf(int error, const std::string& program)
{
  switch (error) {
  case ENOENT: {
    std::error_code ec;
    const auto folder = std::filesystem::path(program).parent_path();
    return folder.empty() || std::filesystem::is_directory(folder, ec) ? LaunchFileNotFound : LaunchPathNotFound;
  }
  case ENOTDIR:
    return LaunchPathNotFound;
  case EACCES:
  case EPERM:
    return LaunchAccessDenied;
  case ENOMEM:
  case EAGAIN:
    return LaunchOutOfResources;
  case ENOEXEC:
    return LaunchBadFormat;
  default:
    return error <= 32 ? error : 32;
  }
}

class TSystemLauncher : public IProgramLauncher {
public:
  int Launch(const TLaunchRequest& Request) override
  {
    std::vector<std::string> args;
    args.push_back(Request.Program);
    args.insert(args.end(), Request.Arguments.begin(), Request.Arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
      return LaunchOutOfResources;
    if (!Request.WorkingFolder.empty() &&
        posix_spawn_file_actions_addchdir_np(&actions, Request.WorkingFolder.c_str()) != 0) {
      posix_spawn_file_actions_destroy(&actions);
      return LaunchOutOfResources;
    }
    pid_t pid = 0;
    const int error = posix_spawn(&pid, Request.Program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
      return CodeOf(error, Request.Program);
    // Nobody waits for the program; reap it when it ends so it leaves no zombie.
    std::thread([pid] {
      int status = 0;
      waitpid(pid, &status, 0);
    }).detach();
    return LaunchOk;
  }
};

TSystemLauncher SystemLauncher;
IProgramLauncher* InstalledLauncher = nullptr;

} // namespace

IProgramLauncher& ProgramLauncher()
{
  return InstalledLauncher ? *InstalledLauncher : SystemLauncher;
}

IProgramLauncher* SetProgramLauncher(IProgramLauncher* Launcher)
{
  IProgramLauncher* previous = InstalledLauncher;
  InstalledLauncher = Launcher;
  return previous;
}

std::vector<std::string> SplitParameters(const std::string& Params)
{
  std::vector<std::string> args;
  std::string current;
  bool inArgument = false;
  bool quoted = false;
  for (size_t i = 0; i < Params.size(); ++i) {
    const char c = Params[i];
    if (c == '"') {
      if (quoted && i + 1 < Params.size() && Params[i + 1] == '"') {
        current += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
      inArgument = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inArgument)
        args.push_back(std::move(current));
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  if (inArgument)
    args.push_back(std::move(current));
  return args;
}
