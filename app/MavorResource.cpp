/*
 * Registers a compiled Qt resource file under a root path and hands out its entries as memory
 * streams. Every request passes through LoadOnce first, so the file is looked up, and a failure
 * reported, on first use, and the stored flag decides from then on. An entry's path is joined from
 * root, section and name: root "/MavorResource", section "A" and name "B" open
 * ":/MavorResource/A/B".
 */
#include "app/MavorResource.h"

#include "services/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>

namespace {

QString ToQ(const std::string& Text)
{
  return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

} // namespace

TResourceLibrary::TResourceLibrary(std::string FileName, std::string Root)
    : FFileName(std::move(FileName)), FRoot(std::move(Root))
{
}

TResourceLibrary::~TResourceLibrary()
{
  // Qt matches a registration by file name and root together, so both must be the same as in
  // LoadOnce.
  if (FLoaded)
    QResource::unregisterResource(ToQ(FFileName), ToQ(FRoot));
}

void TResourceLibrary::LoadOnce()
{
  // Concurrent first callers wait here until FLoaded is written, so it can be read afterwards
  // without a lock.
  std::call_once(FOnce, [this] {
    FLoaded = QFile::exists(ToQ(FFileName)) && QResource::registerResource(ToQ(FFileName), ToQ(FRoot));
    if (!FLoaded) {
      const std::string name = QFileInfo(ToQ(FFileName)).fileName().toStdString();
      TDialogs::MsgBoxFmt("Библиотека %s не найдена", {name});
    }
  });
}

bool TResourceLibrary::Loaded()
{
  LoadOnce();
  return FLoaded;
}

std::unique_ptr<TStream> TResourceLibrary::GetStream(const std::string& ResName, const std::string& ResSection)
{
  LoadOnce();
  if (!FLoaded || ResName.empty())
    return nullptr;
  if (ResName.find('/') != std::string::npos || ResSection.find('/') != std::string::npos)
    return nullptr; // names do not reach outside the library's entries
  QFile entry(":" + ToQ(FRoot) + "/" + ToQ(ResSection) + "/" + ToQ(ResName));
  if (!entry.open(QIODevice::ReadOnly))
    return nullptr;
  const QByteArray bytes = entry.readAll();
  return std::make_unique<TMemoryStream>(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

std::unique_ptr<TStream> TMavorResource::GetStream(const std::string& ResName, const std::string& ResSection)
{
  // The library stays loaded for the rest of the run; the message is shown once.
  static TResourceLibrary library(
      QDir(QCoreApplication::applicationDirPath()).filePath(MavorResourceLibraryName).toStdString(), "/MavorResource");
  return library.GetStream(ResName, ResSection);
}
