/*
 * Checks how OpenGL version texts, extension lists and entry points become capability flags, using
 * sample strings instead of a driver. The version tests cover the splitting of a text into major
 * and minor and the flags set for it. The extension tests match names against a fixed, ordered
 * list. The last tests bind or read without a context and pin down what is reported then.
 */
#include "view3d/GLEntryPoints.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TSplitCase {
  const char* Text;
  int Major, Minor;
};

TEST(GLVersionText, SplitsAroundTheFirstDot)
{
  // Digits are read outwards from the first dot, so words before the number do no harm. The major
  // may have several digits, but the minor is a single one: "1.10" gives 1 and 1. If either side
  // lacks a digit both become 0, so "5." does not give 5.
  const TSplitCase cases[] = {
      {"2.1.2 NVIDIA 190.00", 2, 1}, {"4.6.0 Mesa 22.3.6", 4, 6}, {"3.3.0", 3, 3},  {"1.4", 1, 4},
      {"OpenGL ES 3.0", 3, 0},      {"1.10", 1, 1},             {".5", 0, 0},     {"5.", 0, 0},
      {"no version", 0, 0},          {"", 0, 0},                 {"a.1", 0, 0},    {"1.b", 0, 0},
      {"10.2", 10, 2},
  };
  for (const auto& c : cases) {
    // Starting at -1 shows that the zeros are really written when a text cannot be read.
    int major = -1, minor = -1;
    SplitVersionText(c.Text, major, minor);
    EXPECT_EQ(major, c.Major) << c.Text;
    EXPECT_EQ(minor, c.Minor) << c.Text;
  }
}

// The flags 1.0 .. 3.2 as a string of 0 and 1.
std::string Flags(const TGLCapabilities& c)
{
  std::string s;
  for (bool b : {c.GL_1_0, c.GL_1_1, c.GL_1_2, c.GL_1_3, c.GL_1_4, c.GL_1_5, c.GL_2_0, c.GL_2_1, c.GL_3_0, c.GL_3_1,
                 c.GL_3_2})
    s += b ? '1' : '0';
  return s;
}

TEST(GLVersionText, SetsTheVersionFlags)
{
  // "1.4" sets the flags from 1.0 to 1.4, the five leading ones. A text without a version still
  // leaves 1.0 set.
  const std::pair<const char*, const char*> cases[] = {
      {"2.1.2 Vendor", "11111111000"}, {"3.3.0", "11111111111"}, {"4.6.0 Mesa", "11111111111"},
      {"4.0", "11111111100"},          {"1.4", "11111000000"},   {"1.1", "11000000000"},
      {"garbage", "10000000000"},      {"3.1", "11111111110"},   {"2.0", "11111110000"},
  };
  for (const auto& [text, flags] : cases) {
    TGLCapabilities caps;
    caps.SetGLVersion(text);
    EXPECT_EQ(Flags(caps), flags) << text;
  }
}

TEST(GLVersionText, SetsTheGLUFlagsByTheMinor)
{
  TGLCapabilities caps;
  caps.SetGLUVersion("1.3");
  EXPECT_TRUE(caps.GLU_1_1 && caps.GLU_1_2 && caps.GLU_1_3);
  // The same object is used again, so a lower version has to clear the 1.3 flag set before. An
  // unreadable text clears all but 1.1.
  caps.SetGLUVersion("1.2");
  EXPECT_TRUE(caps.GLU_1_1 && caps.GLU_1_2);
  EXPECT_FALSE(caps.GLU_1_3);
  caps.SetGLUVersion("none");
  EXPECT_TRUE(caps.GLU_1_1);
  EXPECT_FALSE(caps.GLU_1_2 || caps.GLU_1_3);
}

TEST(GLExtensions, MatchOnlyWholeNames)
{
  struct TCase {
    const char* Text;
    const char* Name;
    bool Found;
  };
  // The first row holds the wanted name only as the start of a longer one, which a plain substring
  // search would accept. The others place it alone, last and first, and show that case matters.
  const TCase cases[] = {
      {"GL_ARB_multisample_extra GL_EXT_bgra", "GL_ARB_multisample", false},
      {"GL_ARB_multisample", "GL_ARB_multisample", true},
      {"GL_EXT_bgra GL_ARB_multisample", "GL_ARB_multisample", true},
      {"GL_ARB_multisample GL_EXT_bgra", "GL_EXT_bgra", true},
      {"gl_arb_multisample", "GL_ARB_multisample", false},
      {"GL_ARB_vertex_program WGL_ARB_pixel_format", "WGL_ARB_pixel_format", true},
      {"GL_NV_multisample_filter_hint", "GL_NV_multisample_filter_hint", true},
      {"", "GL_ARB_multisample", false},
  };
  for (const auto& c : cases) {
    TGLCapabilities caps;
    caps.SetExtensions(c.Text);
    EXPECT_EQ(caps.HasExtension(c.Name), c.Found) << c.Text << " / " << c.Name;
  }
}

TEST(GLExtensions, ListHasItsNamesInOrder)
{
  EXPECT_STREQ(GLExtensionName(0), "GL_3DFX_multisample");
  EXPECT_STREQ(GLExtensionName(GLExtensionCount - 1), "WIN_swap_hint");
  EXPECT_EQ(GLExtensionIndex("GL_ARB_multisample"), 22);
  EXPECT_EQ(GLExtensionIndex("GL_NOT_AN_EXTENSION"), -1);
  // An index past the end throws, while looking up an unknown name answers -1.
  EXPECT_THROW(GLExtensionName(GLExtensionCount), ERangeError);
  // A name unknown to the list is never reported.
  TGLCapabilities caps;
  caps.SetExtensions("GL_NOT_AN_EXTENSION");
  EXPECT_FALSE(caps.HasExtension("GL_NOT_AN_EXTENSION"));
  EXPECT_EQ(caps.Extensions.count(), 0u);
}

TEST(GLEntryPoints, UnknownNamesStayEmpty)
{
  TGLEntryPoints gl;
  int asked = 0;
  // A lookup that finds nothing, so the missing count must equal the number of names asked for.
  // Bound becomes true all the same: it tells that binding was done, not that anything was found.
  gl.Bind([&](const char*) -> void* {
    ++asked;
    return nullptr;
  });
  EXPECT_TRUE(gl.Bound);
  EXPECT_EQ(gl.MissingCount(), asked);
  EXPECT_EQ(gl.glBegin, nullptr);
}

TEST(GLEntryPoints, WithoutAContextOnlyVersionOneIsReported)
{
  TGLEntryPoints gl;
  const TGLCapabilities caps = ReadGLCapabilities(gl);
  // Read is set even though nothing could be queried.
  EXPECT_TRUE(caps.Read);
  EXPECT_EQ(Flags(caps), "10000000000");
  EXPECT_EQ(caps.Extensions.count(), 0u);
}

} // namespace
