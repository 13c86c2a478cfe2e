/*
 * Answers from a list a caller has set or, when there is none, from the running process, read anew
 * on each call. Switch tests take the same route, so a set list governs them too.
 */
#include "settings/CommandLine.h"

#include <QString>

#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

namespace {

std::mutex ArgsLock;
std::optional<std::vector<std::string>> GivenArgs;

std::vector<std::string> ProcessArgs()
{
  // The kernel ends each argument with a zero byte: "app", 0, "/x", 0 gives "app" and "/x", and an
  // empty argument keeps its place.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\0') {
      args.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (!args.empty())
    args.erase(args.begin()); // the program itself
  return args;
}

} // namespace

std::vector<std::string> CommandLineArgs()
{
  {
    std::lock_guard lock(ArgsLock);
    // A set list that is empty still counts as given.
    if (GivenArgs)
      return *GivenArgs;
  }
  return ProcessArgs();
}

void SetCommandLineArgs(std::vector<std::string> Args)
{
  std::lock_guard lock(ArgsLock);
  GivenArgs = std::move(Args);
}

void SetCommandLineArgs(int argc, char** argv)
{
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i)
    args.emplace_back(argv[i]);
  SetCommandLineArgs(std::move(args));
}

bool HasCmdLineSwitch(const std::string& Switch)
{
  const QString wanted = QString::fromStdString(Switch);
  for (const std::string& arg : CommandLineArgs()) {
    if (arg.empty() || arg[0] != '/')
      continue;
    // Compared as QString, so that Cyrillic letters match without regard to case as well.
    const QString rest = QString::fromStdString(arg.substr(1));
    if (rest.size() == wanted.size() && rest.compare(wanted, Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}
