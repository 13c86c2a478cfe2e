// What the tests of whole drawing runs share to look at a tool's outputs: a command run
// with what it printed, a file's bytes, and a sheet file read back by our sheet reader.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/Workbench.h"
#include "settings/MvrParams.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace output_files {

// The exit code of Command and, into Output, what it printed on both streams.
inline int RunCommand(const std::string& Command, std::string* Output = nullptr)
{
  std::FILE* pipe = popen((Command + " 2>&1").c_str(), "r");
  if (!pipe)
    return -1;
  std::array<char, 512> buffer{};
  std::string out;
  while (std::fgets(buffer.data(), int(buffer.size()), pipe))
    out += buffer.data();
  const int status = pclose(pipe);
  if (Output)
    *Output = out;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Quoted(const std::filesystem::path& P) { return "'" + P.string() + "'"; }

inline std::string FileText(const std::filesystem::path& File)
{
  std::ifstream in(File, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// File read by our sheet reader on a workbench of its own, handed to Look; whether it
// read.
inline bool ReadSheetFile(const std::filesystem::path& File, const std::function<void(TOblOkn&)>& Look)
{
  TMvrParams settings("", false);
  SetMvrParams(&settings);
  bool read = false;
  {
    std::unique_ptr<TDraftWorkbench> w = MakeDraftWorkbench();
    TEditorScope scope(w->Editor().Context);
    TOblOkn doc("", 1.0);
    read = TRWFiles::ReadLDWFromFile(w->Editor().Context, File.string(), doc);
    Look(doc);
    doc.AllClear();
  }
  SetMvrParams(nullptr);
  return read;
}

} // namespace output_files
