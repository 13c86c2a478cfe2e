// Where the editor's clipboard formats are kept. In the program it is the system's
// clipboard, put in by the window layer; an editor without a window keeps its own
// store in memory, so that copy and paste work the same without a display.
#pragma once

#include <map>
#include <string>

// The editor's formats: drawing fragments and 3D objects.
inline constexpr const char* FrwClipboardFormat = "Mavor FRW";
inline constexpr const char* Objects3DClipboardFormat = "Mavor 3d objects";

class IClipboardStore {
public:
  virtual ~IClipboardStore() = default;
  // False when no clipboard can be reached now.
  virtual bool Reachable() const = 0;
  virtual bool HasFormat(const std::string& Format) const = 0;
  // The bytes kept under Format; false when there are none.
  virtual bool Get(const std::string& Format, std::string& Bytes) const = 0;
  // Replaces whatever was kept by Bytes under Format; false when it cannot be reached.
  virtual bool Put(const std::string& Format, const std::string& Bytes) = 0;
};

// A store of one editor's own: like the system's clipboard, it keeps one content.
class TMemoryClipboardStore : public IClipboardStore {
public:
  bool Reachable() const override { return true; }
  bool HasFormat(const std::string& Format) const override { return FData.count(Format) > 0; }
  bool Get(const std::string& Format, std::string& Bytes) const override;
  bool Put(const std::string& Format, const std::string& Bytes) override;

private:
  std::map<std::string, std::string> FData;
};

// Whether the store holds a drawing fragment or 3D objects.
inline bool HoldsDrawingOr3D(const IClipboardStore& Store)
{
  return Store.HasFormat(FrwClipboardFormat) || Store.HasFormat(Objects3DClipboardFormat);
}
