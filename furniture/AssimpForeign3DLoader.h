// A provider of the foreign-mesh loaders on the Open Asset Import Library: it reads
// ".3ds", ".obj", ".wrl" (as far as the library reads it) and the other formats the
// library knows, and hands over the records and interfaces the loaders define. Each call
// reads the file on its own (no state is shared between calls), so one provider may
// serve every thread. File names come in the system's ANSI code page, as the loaders
// take them; names handed back are in that code page too.
#pragma once

#include "furniture/Foreign3DLoader.h"

class TAssimpForeign3DLoader : public IForeign3DLoader {
public:
  // A file the library cannot read leaves F3DFile null.
  void LoadFile(std::shared_ptr<IF3DFile>& F3DFile, const std::string& FileName) override;
  // Null for a file the library cannot read.
  IImportFile* Import3DFile(const std::string& FileName) override;
};

// The program's provider; it lives as long as the process and holds no state.
TAssimpForeign3DLoader& AssimpForeign3DLoader();
