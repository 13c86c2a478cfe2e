// The listing of a workbook by the independent reader (tests/openpyxl_check.py), run
// under the system's python3 in a child process: one line per item.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

// With Layout the reader also lists column widths and filled cells.
inline std::vector<std::string> WorkbookListing(const char* Python, const char* Checker, const std::string& FileName,
                                                bool Layout = false)
{
  int pipeEnds[2];
  EXPECT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], 1);
    close(pipeEnds[0]);
    if (Layout)
      execl(Python, Python, Checker, "--layout", FileName.c_str(), nullptr);
    else
      execl(Python, Python, Checker, FileName.c_str(), nullptr);
    _exit(127);
  }
  close(pipeEnds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, size_t(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the independent reader refused " << FileName;
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}
