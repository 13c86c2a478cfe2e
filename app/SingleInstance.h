// The single-instance guard of the program: the first start listens on a local socket
// named by the program's identifier and the user; a later start finds it, hands over
// its command line and ends. The socket lives in the user's runtime folder, so no other
// user can reach or squat it.
#pragma once

#include "platform/Exception.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

KD_DECLARE_EXCEPTION(ESingleInstanceError, Exception);

inline constexpr const char* ProgramInstanceIdentifier = "Kandrivel10App";

// The forwarded command line: every argument followed by one carriage return.
std::string ForwardedCommandLine(const std::vector<std::string>& Args);

// What arrives from another process is untrusted: only the lines that name an existing
// regular file by an absolute path, without control characters, are kept; the rest,
// and anything beyond the size limit, is dropped.
inline constexpr size_t MaxForwardedBytes = 64 * 1024;
std::vector<std::string> CheckedForwardedFiles(const std::string& Received);

class TSingleInstance : public QObject {
  Q_OBJECT
public:
  // Identifier names the instance; Folder is where the socket lives (empty: the
  // user's runtime folder).
  explicit TSingleInstance(const std::string& Identifier, const std::string& Folder = {},
                           QObject* parent = nullptr);
  ~TSingleInstance() override;

  // The full name of the socket: the folder, the identifier and the user.
  QString ServerName() const { return FServerName; }

  // True when this process is the first: it then listens for later starts (a socket
  // left by a crashed instance is removed first). False when another instance answers.
  bool IsFirstInstance();
  // A later start: sends the forwarded command line, followed by a zero, to the first
  // instance. False when none could be reached.
  bool SendToFirstInstance(const std::string& Text, int TimeoutMs = 3000);

signals:
  // A later start reached this instance; Files are its checked file arguments.
  void Woken(const std::vector<std::string>& Files);

private:
  void Accept();
  void ReadFrom(QLocalSocket* Socket);

  QString FServerName;
  QLocalServer* FServer = nullptr;
};
