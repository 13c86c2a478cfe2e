// The OpenGL entry points the view calls, resolved for the context that is current, and
// what that context offers: its OpenGL and GLU versions and its extensions. Entry points
// come from the system's libGL by exported name (OpenGL 1.0 and 1.1) and otherwise from
// the current Qt context (GLX or EGL alike). The tables are values owned by whoever binds
// them (the OpenGL control for its shared context), so no pass writes process-wide state.
#pragma once

#include "platform/Exception.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <bitset>
#include <functional>
#include <string>
#include <string_view>

KD_DECLARE_EXCEPTION(EOpenGLError, Exception);

// The core entry points with their prototypes of <GL/gl.h>.
#define KD_GL_CORE_ENTRIES(X) \
  X(glBegin) X(glBindTexture) X(glBlendFunc) X(glCallList) X(glClear) X(glClearColor) X(glColor3dv) \
  X(glColor3f) X(glColor4f) X(glColor4fv) X(glColorMask) X(glCullFace) X(glDeleteLists) X(glDeleteTextures) \
  X(glDepthMask) X(glDisable) X(glDisableClientState) X(glDrawArrays) X(glDrawPixels) X(glEnable) \
  X(glEnableClientState) X(glEnd) X(glEndList) X(glFinish) X(glFlush) X(glGenLists) X(glGenTextures) \
  X(glGetError) X(glGetFloatv) X(glGetIntegerv) X(glGetString) X(glHint) X(glIsEnabled) X(glIsList) X(glLightf) X(glLightfv) \
  X(glLightModelfv) X(glLightModeli) X(glLineStipple) X(glLineWidth) X(glLoadIdentity) X(glLoadMatrixd) \
  X(glMaterialf) X(glMaterialfv) X(glMatrixMode) X(glMultMatrixd) X(glNewList) X(glNormal3d) X(glNormal3dv) \
  X(glNormal3f) X(glNormalPointer) X(glOrtho) X(glPixelStorei) X(glPointSize) X(glPolygonMode) \
  X(glPolygonOffset) X(glPopAttrib) X(glPopMatrix) X(glPushAttrib) X(glPushMatrix) X(glRasterPos2i) \
  X(glReadPixels) X(glRectd) X(glRecti) X(glRotated) X(glRotatef) X(glScaled) X(glScalef) X(glScissor) \
  X(glStencilFunc) X(glStencilOp) X(glTexCoord2f) X(glTexCoord2fv) X(glTexCoordPointer) X(glTexImage2D) \
  X(glTexParameteri) X(glTexSubImage2D) X(glTranslated) X(glTranslatef) X(glVertex2d) X(glVertex2f) \
  X(glVertex2fv) X(glVertex2i) X(glVertex3d) X(glVertex3dv) X(glVertex3f) X(glVertexPointer) X(glViewport)

// Entry points of later versions, typed by <GL/glext.h>.
#define KD_GL_EXT_ENTRIES(X) \
  X(glBindBuffer, PFNGLBINDBUFFERPROC) X(glBufferData, PFNGLBUFFERDATAPROC) \
  X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC) X(glGenBuffers, PFNGLGENBUFFERSPROC) \
  X(glActiveTexture, PFNGLACTIVETEXTUREPROC) X(glGetStringi, PFNGLGETSTRINGIPROC)

// Resolves one entry point by name; null when unknown.
using TGLProcResolver = std::function<void*(const char* Name)>;

struct TGLEntryPoints {
#define KD_GL_FIELD(Name) decltype(&::Name) Name = nullptr;
#define KD_GL_EXT_FIELD(Name, Type) Type Name = nullptr;
  KD_GL_CORE_ENTRIES(KD_GL_FIELD)
  KD_GL_EXT_ENTRIES(KD_GL_EXT_FIELD)
#undef KD_GL_FIELD
#undef KD_GL_EXT_FIELD
  // Set when a binding pass has run.
  bool Bound = false;

  // Every entry point through Resolve; names it does not know stay null.
  void Bind(const TGLProcResolver& Resolve);
  // How many entry points are still null.
  int MissingCount() const;
};

// The resolver of the process: the system's libGL by exported name first, then the
// current Qt context. Without a current context only the exported names are found.
void* ResolveGLEntry(const char* Name);
// Binds every entry point through ResolveGLEntry.
void BindGLEntryPoints(TGLEntryPoints& Entries);

// The numbers around the first dot of a version text: the digits before it and the first
// digit after it ("4.6.0 Mesa 22.3.6" gives 4 and 6, "1.10" gives 1 and 1). A text
// without digits on both sides of its first dot gives 0 and 0.
void SplitVersionText(std::string_view Text, int& Major, int& Minor);

inline constexpr int GLExtensionCount = 380;
// The name of an extension flag by its index (0..GLExtensionCount-1).
const char* GLExtensionName(int Index);
// The index of an extension name in the flag list, -1 for a name without a flag.
int GLExtensionIndex(std::string_view Name);

struct TGLCapabilities {
  bool GL_1_0 = false, GL_1_1 = false, GL_1_2 = false, GL_1_3 = false, GL_1_4 = false, GL_1_5 = false;
  bool GL_2_0 = false, GL_2_1 = false, GL_3_0 = false, GL_3_1 = false, GL_3_2 = false;
  bool GLU_1_1 = false, GLU_1_2 = false, GLU_1_3 = false;
  std::bitset<GLExtensionCount> Extensions;
  // Set when a capability pass has run.
  bool Read = false;

  // The OpenGL flags from the context's version text.
  void SetGLVersion(std::string_view VersionText);
  // The GLU flags: 1.1 always (GLU answers), 1.2 and 1.3 by the minor number.
  void SetGLUVersion(std::string_view VersionText);
  // Every flag from the blank-separated names of Text; a name counts only as a whole.
  void SetExtensions(std::string_view Text);
  bool HasExtension(std::string_view Name) const;
};

// The flags of the current context: its GL_VERSION and GL_EXTENSIONS (the indexed list of
// a core context when the plain text is empty), GLU's version and the platform's own
// extension text (GLX or EGL) when given. Without entry points or a current context the
// versions count as 0.0 (only GL 1.0) and no extension is set.
TGLCapabilities ReadGLCapabilities(const TGLEntryPoints& Entries, std::string_view PlatformExtensions = {});

// Raises EOpenGLError with GLU's text of the first pending error, after draining up to
// seven more; nothing when no error is pending.
void CheckGLError(const TGLEntryPoints& Entries);
