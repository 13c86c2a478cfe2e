// Runs a piece of code as an ordinary user, so that permission checks can be tested
// where the tests run as root (who passes every file mode).
#pragma once

#include <functional>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// The "nobody" account of Debian.
inline constexpr uid_t UnprivilegedId = 65534;

// Hands a file or folder to UnprivilegedId, so that the child below owns what it works
// on; an ordinary user owns it already.
inline bool GiveToUnprivileged(const std::string& Path)
{
  return ::geteuid() != 0 || ::chown(Path.c_str(), UnprivilegedId, UnprivilegedId) == 0;
}

// Runs Body in a forked child under UnprivilegedId (as it is, where the process is no
// superuser) and answers the child's exit code (Body's answer), or -1 when the child
// could not drop its privileges or did not end normally. Body must not throw; the child
// ends with _exit, so nothing of the parent's test state is touched by it.
inline int RunUnprivileged(const std::function<int()>& Body)
{
  const pid_t Pid = ::fork();
  if (Pid < 0)
    return -1;
  if (Pid == 0) {
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(UnprivilegedId) != 0 || ::setuid(UnprivilegedId) != 0))
      ::_exit(255);
    ::_exit(Body());
  }
  int Status = 0;
  if (::waitpid(Pid, &Status, 0) != Pid || !WIFEXITED(Status) || WEXITSTATUS(Status) == 255)
    return -1;
  return WEXITSTATUS(Status);
}
