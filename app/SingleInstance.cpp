#include "app/SingleInstance.h"

#include "services/Localization.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

std::string ForwardedCommandLine(const std::vector<std::string>& Args)
{
  std::string text;
  for (const std::string& arg : Args) {
    text += arg;
    text += '\r';
  }
  return text;
}

std::vector<std::string> CheckedForwardedFiles(const std::string& Received)
{
  std::vector<std::string> files;
  const std::string text = Received.substr(0, std::min(Received.size(), MaxForwardedBytes));
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\r', start);
    if (end == std::string::npos)
      break; // an unterminated tail was cut off by the limit or is malformed
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line.size() > 4096)
      continue;
    bool control = false;
    for (unsigned char c : line)
      if (c < 0x20 || c == 0x7F)
        control = true;
    if (control)
      continue;
    const QString name = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    if (name.toUtf8() != QByteArray(line.data(), static_cast<qsizetype>(line.size())))
      continue; // not valid UTF-8
    const QFileInfo info(name);
    if (!info.isAbsolute() || !info.isFile())
      continue;
    files.push_back(info.canonicalFilePath().toStdString());
  }
  return files;
}

TSingleInstance::TSingleInstance(const std::string& Identifier, const std::string& Folder, QObject* parent)
    : QObject(parent)
{
  QString folder = QString::fromStdString(Folder);
  if (folder.isEmpty())
    folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty())
    throw ESingleInstanceError(TranslateText("Нет папки для сокета программы"));
  FServerName = QDir(folder).filePath(QString::fromStdString(Identifier) + "-" + QString::number(getuid()));
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::IsFirstInstance()
{
  // Two starts at the same moment must not both take the socket for stale.
  QLockFile lock(FServerName + ".lock");
  lock.setStaleLockTime(5000);
  lock.tryLock(5000);
  {
    QLocalSocket probe;
    probe.connectToServer(FServerName);
    if (probe.waitForConnected(500)) {
      probe.disconnectFromServer();
      return false;
    }
  }
  // Nobody answers: whatever socket file is there was left by a crashed instance.
  QLocalServer::removeServer(FServerName);
  FServer = new QLocalServer(this);
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  if (!FServer->listen(FServerName)) {
    // Without the server later starts become first instances too; this one goes on.
    delete FServer;
    FServer = nullptr;
    return true;
  }
  connect(FServer, &QLocalServer::newConnection, this, &TSingleInstance::Accept);
  return true;
}

bool TSingleInstance::SendToFirstInstance(const std::string& Text, int TimeoutMs)
{
  QLocalSocket socket;
  socket.connectToServer(FServerName);
  if (!socket.waitForConnected(TimeoutMs))
    return false;
  // The text ends with a zero, as the message of the other platform carries it: a
  // connection that closes without one (the instance check's probe) forwards nothing.
  QByteArray bytes(Text.data(), static_cast<qsizetype>(std::min(Text.size(), MaxForwardedBytes)));
  bytes.append('\0');
  socket.write(bytes);
  socket.flush();
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(TimeoutMs))
      return false;
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState)
    socket.waitForDisconnected(TimeoutMs);
  return true;
}

void TSingleInstance::Accept()
{
  while (QLocalSocket* socket = FServer->nextPendingConnection()) {
    socket->setProperty("received", QByteArray());
    connect(socket, &QLocalSocket::readyRead, this, [socket] {
      QByteArray got = socket->property("received").toByteArray();
      got += socket->readAll();
      if (static_cast<size_t>(got.size()) > MaxForwardedBytes + 1)
        got.truncate(static_cast<qsizetype>(MaxForwardedBytes + 1));
      socket->setProperty("received", got);
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { ReadFrom(socket); });
    if (socket->state() != QLocalSocket::ConnectedState)
      ReadFrom(socket);
  }
}

void TSingleInstance::ReadFrom(QLocalSocket* Socket)
{
  if (Socket->property("done").toBool())
    return;
  Socket->setProperty("done", true);
  QByteArray got = Socket->property("received").toByteArray();
  got += Socket->readAll();
  Socket->deleteLater();
  if (got.isEmpty() || got.back() != '\0')
    return; // a probe, or a text cut off on the way
  got.chop(1);
  emit Woken(CheckedForwardedFiles(std::string(got.constData(), static_cast<size_t>(got.size()))));
}
