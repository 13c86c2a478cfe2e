/*
 * Loads OpenGL functions into a table of pointers and turns the version and extension texts of the
 * current context into flags. BindGLEntryPoints comes first, filling the table through
 * ResolveGLEntry; ReadGLCapabilities then queries the context through that table, so the same
 * context should be current for both. The texts are parsed without further OpenGL calls, by
 * SplitVersionText into numbers and by SetExtensions against a fixed list of names. Only that list
 * and the library handle outlive a call; the results lie in the caller's objects.
 */
#include "view3d/GLEntryPoints.h"

#include <QOpenGLContext>

#include <array>
#include <cctype>
#include <dlfcn.h>

namespace {

// A name's place in the included list is its index in the Extensions bitset. The list must hold
// exactly GLExtensionCount names: more do not compile, and fewer leave null pointers that the
// searches below would read.
const std::array<const char*, GLExtensionCount> ExtensionNames = {
#define KD_GL_EXTENSION(Name) Name,
#include "view3d/GLExtensionNames.inc"
#undef KD_GL_EXTENSION
};

// The system's libGL, opened once and kept for the life of the process; the handle
// never changes after the first call.
void* SystemGLLibrary()
{
  // A failed opening is remembered too: the handle then stays null, and lookups go to the Qt
  // context alone.
  static void* const handle = [] {
    void* h = dlopen("libGL.so.1", RTLD_NOW | RTLD_GLOBAL);
    if (!h)
      h = dlopen("libGL.so", RTLD_NOW | RTLD_GLOBAL);
    return h;
  }();
  return handle;
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

} // namespace

// Inside the member, decltype(Name) is the type of the field and not of the global function.
// Binding again overwrites every field, so a name the new resolver does not know becomes null.
// Bound is set even then; MissingCount tells how many are absent.
void TGLEntryPoints::Bind(const TGLProcResolver& Resolve)
{
#define KD_GL_BIND(Name) Name = reinterpret_cast<decltype(Name)>(Resolve(#Name));
#define KD_GL_EXT_BIND(Name, Type) Name = reinterpret_cast<Type>(Resolve(#Name));
  KD_GL_CORE_ENTRIES(KD_GL_BIND)
  KD_GL_EXT_ENTRIES(KD_GL_EXT_BIND)
#undef KD_GL_BIND
#undef KD_GL_EXT_BIND
  Bound = true;
}

int TGLEntryPoints::MissingCount() const
{
  int n = 0;
#define KD_GL_COUNT(Name) n += Name == nullptr;
#define KD_GL_EXT_COUNT(Name, Type) n += Name == nullptr;
  KD_GL_CORE_ENTRIES(KD_GL_COUNT)
  KD_GL_EXT_ENTRIES(KD_GL_EXT_COUNT)
#undef KD_GL_COUNT
#undef KD_GL_EXT_COUNT
  return n;
}

void* ResolveGLEntry(const char* Name)
{
  if (void* lib = SystemGLLibrary())
    if (void* p = dlsym(lib, Name))
      return p;
  if (QOpenGLContext* ctx = QOpenGLContext::currentContext())
    return reinterpret_cast<void*>(ctx->getProcAddress(Name));
  return nullptr;
}

void BindGLEntryPoints(TGLEntryPoints& Entries) { Entries.Bind(ResolveGLEntry); }

// Walks back from the first dot over the digits: in "OpenGL ES 3.2" it stops at the blank and
// reads 3, then takes 2 after the dot. The limit on major prevents an overflow, and the results
// are still 0 and 0 when it is hit.
void SplitVersionText(std::string_view Text, int& Major, int& Minor)
{
  Major = Minor = 0;
  const size_t dot = Text.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= Text.size())
    return;
  if (!IsDigit(Text[dot - 1]) || !IsDigit(Text[dot + 1]))
    return;
  size_t begin = dot;
  while (begin > 0 && IsDigit(Text[begin - 1]))
    --begin;
  int major = 0;
  for (size_t i = begin; i < dot; ++i) {
    major = major * 10 + (Text[i] - '0');
    if (major > 1000000)
      return; // not a version number
  }
  Major = major;
  Minor = Text[dot + 1] - '0';
}

const char* GLExtensionName(int Index)
{
  if (Index < 0 || Index >= GLExtensionCount)
    throw ERangeError("Extension index out of bounds");
  return ExtensionNames[static_cast<size_t>(Index)];
}

int GLExtensionIndex(std::string_view Name)
{
  for (size_t i = 0; i < ExtensionNames.size(); ++i)
    if (Name == ExtensionNames[i])
      return static_cast<int>(i);
  return -1;
}

void TGLCapabilities::SetGLVersion(std::string_view VersionText)
{
  int major = 0, minor = 0;
  SplitVersionText(VersionText, major, minor);
  GL_1_0 = true;
  GL_1_1 = GL_1_2 = GL_1_3 = GL_1_4 = GL_1_5 = GL_2_0 = GL_2_1 = GL_3_0 = GL_3_1 = GL_3_2 = false;
  if (major == 1) {
    GL_1_1 = minor >= 1;
    GL_1_2 = minor >= 2;
    GL_1_3 = minor >= 3;
    GL_1_4 = minor >= 4;
    GL_1_5 = minor >= 5;
  }
  if (major >= 2) {
    GL_1_1 = GL_1_2 = GL_1_3 = GL_1_4 = GL_1_5 = GL_2_0 = true;
    GL_2_1 = minor >= 1;
  }
  if (major >= 3) {
    // GL_2_1 is set once more because the block above judged it by the minor number, which for
    // "3.0" turned it off.
    GL_2_1 = GL_3_0 = true;
    GL_3_1 = minor >= 1;
    GL_3_2 = minor >= 2;
  }
}

void TGLCapabilities::SetGLUVersion(std::string_view VersionText)
{
  int major = 0, minor = 0;
  SplitVersionText(VersionText, major, minor);
  GLU_1_1 = true;
  GLU_1_2 = minor >= 2;
  GLU_1_3 = minor >= 3;
}

// The added blanks let the first and last names match as whole words, and keep GL_EXT_texture from
// being found inside GL_EXT_texture3D. Each flag is assigned, so those of an earlier call do not
// linger.
void TGLCapabilities::SetExtensions(std::string_view Text)
{
  std::string padded;
  padded.reserve(Text.size() + 2);
  padded += ' ';
  padded += Text;
  padded += ' ';
  for (size_t i = 0; i < ExtensionNames.size(); ++i) {
    const std::string needle = std::string(" ") + ExtensionNames[i] + " ";
    Extensions[i] = padded.find(needle) != std::string::npos;
  }
}

bool TGLCapabilities::HasExtension(std::string_view Name) const
{
  const int i = GLExtensionIndex(Name);
  return i >= 0 && Extensions[static_cast<size_t>(i)];
}

TGLCapabilities ReadGLCapabilities(const TGLEntryPoints& Entries, std::string_view PlatformExtensions)
{
  TGLCapabilities caps;
  const auto text = [&](GLenum Name) -> std::string {
    if (!Entries.glGetString || !QOpenGLContext::currentContext())
      return {};
    const GLubyte* s = Entries.glGetString(Name);
    return s ? reinterpret_cast<const char*>(s) : std::string();
  };
  caps.SetGLVersion(text(GL_VERSION));
  const GLubyte* glu = gluGetString(GLU_VERSION);
  caps.SetGLUVersion(glu ? reinterpret_cast<const char*>(glu) : "");
  std::string ext = text(GL_EXTENSIONS);
  // A core profile answers the plain text with an error and lists the names one by one.
  if (ext.empty() && Entries.glGetStringi && Entries.glGetIntegerv && QOpenGLContext::currentContext()) {
    // Takes away the error left by the refused glGetString, which a later CheckGLError would
    // otherwise report as its own.
    if (Entries.glGetError)
      Entries.glGetError();
    GLint n = 0;
    Entries.glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i)
      if (const GLubyte* s = Entries.glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i))) {
        ext += ' ';
        ext += reinterpret_cast<const char*>(s);
      }
  }
  if (!PlatformExtensions.empty()) {
    ext += ' ';
    ext += PlatformExtensions;
  }
  caps.SetExtensions(ext);
  caps.Read = true;
  return caps;
}

void CheckGLError(const TGLEntryPoints& Entries)
{
  if (!Entries.glGetError)
    return;
  const GLenum first = Entries.glGetError();
  if (first == GL_NO_ERROR)
    return;
  // The limit ends the loop even if glGetError keeps answering with errors.
  for (int i = 0; i < 7 && Entries.glGetError() != GL_NO_ERROR; ++i) {
  }
  const GLubyte* s = gluErrorString(first);
  throw EOpenGLError(s ? reinterpret_cast<const char*>(s) : "OpenGL error " + std::to_string(first));
}
