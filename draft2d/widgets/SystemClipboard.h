// The window system's clipboard as the store of an editor's clipboard formats.
#pragma once

#include "draft2d/editor/ClipboardStore.h"

#include <memory>

class TSystemClipboardStore : public IClipboardStore {
public:
  // Reachable only while a Qt GUI application runs.
  bool Reachable() const override;
  bool HasFormat(const std::string& Format) const override;
  bool Get(const std::string& Format, std::string& Bytes) const override;
  bool Put(const std::string& Format, const std::string& Bytes) override;
};

// Puts the system's clipboard into the editor's store unless it is there already.
class T2DEditor;
void UseSystemClipboard(T2DEditor& Editor);
