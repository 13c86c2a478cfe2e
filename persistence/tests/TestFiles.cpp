/*
 * Helpers shared by the tests: a fixture that gives a test its own scratch folder, whole-file
 * reading and writing, and a way to run a program and collect its standard output and exit code.
 */
#include "TestFiles.h"

#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

void TScratchFolder::SetUp()
{
  FScratch = std::make_unique<TTempFolder>("kdtest");
  FFolder = FScratch->Path();
}

void TScratchFolder::TearDown()
{
  // Destroying the TTempFolder deletes the folder with what the test left in it.
  FScratch.reset();
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& FileName)
{
  std::ifstream in(FileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const std::string& FileName, const std::vector<std::uint8_t>& Bytes)
{
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
}

TProgramResult RunProgram(const std::string& Program, const std::vector<std::string>& Arguments)
{
  TProgramResult result;
  int fds[2];
  if (pipe(fds) != 0)
    return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<std::string> args{Program};
  args.insert(args.end(), Arguments.begin(), Arguments.end());
  // These pointers refer into args, which must not change until the spawn is done.
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  int spawned = posix_spawn(&pid, Program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds a write end, the read loop below would never see the end of the output.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return result;
  }
  char buffer[4096];
  ssize_t n;
  // Drained before waitpid: a child blocked on a full pipe would never exit.
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
    result.Output.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A program ended by a signal has no exit code and gives -1.
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}
