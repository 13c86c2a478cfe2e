/*
 * Checks both directions of the XML layer: trees turned into text by XmlDocumentText, and bytes
 * turned into trees by ParseXmlBytes. Written text is measured against pugixml's own printer, byte
 * for byte while the tree is shallow and by reading it back when it is deep. Most of the reading
 * tests run over tables whose rows hold a label, an input and the expected result, and the label
 * becomes the test's name. Two kinds of failure are kept apart: text that is refused for its depth
 * or encoding throws EXmlFileError, while malformed XML makes the parser answer false.
 */
#include "persistence/XmlFile.h"
#include "persistence/tests/XmlTestSupport.h"

#include "persistence/TextCodecs.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The reference for the writer: two spaces a level and UTF-8. Like any pugixml save, it puts a
// declaration in front when the tree has none, so the writer has to do so as well.
std::string PugiIndented(const pugi::xml_document& Doc)
{
  std::ostringstream Out;
  Doc.save(Out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return Out.str();
}

// Prints without line breaks or indentation, so two trees give the same string when their nodes
// and texts agree, however the source was laid out.
std::string PugiRaw(const pugi::xml_node& Node)
{
  std::ostringstream Out;
  Node.print(Out, "", pugi::format_raw, pugi::encoding_utf8);
  return Out.str();
}

struct TTextCase {
  const char* Label;
  const char* Xml;
  // The parse flags decide which nodes reach the tree at all; a comment or declaration skipped on
  // reading cannot test the writer.
  unsigned Options;
};

class XmlTextSameAsPugixml : public ::testing::TestWithParam<TTextCase> {};

// Where nothing is nested deeply the text is pugixml's own, byte for byte.
TEST_P(XmlTextSameAsPugixml, WhileShallow)
{
  pugi::xml_document Doc;
  ASSERT_TRUE(Doc.load_string(GetParam().Xml, GetParam().Options));
  EXPECT_EQ(XmlDocumentText(Doc), PugiIndented(Doc));
}

// parse_full keeps comments, instructions, the declaration and the document type. The second flag
// keeps a blank text that is an element's only child, so <b> </b> does not turn into an empty
// element.
constexpr unsigned WithAll = pugi::parse_full | pugi::parse_ws_pcdata_single;

// MixedContent matters because indentation next to text would change that text. AllIndentedLevels
// nests sixteen elements, a to p, around a seventeenth to reach far down while still matching
// pugixml.
INSTANTIATE_TEST_SUITE_P(
    Documents, XmlTextSameAsPugixml,
    ::testing::Values(
        TTextCase{"Values", "<Settings><Main><Language>ru</Language><Empty/></Main><Other a='1'/></Settings>",
                  pugi::parse_default},
        TTextCase{"Declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Document><A>1</A></Document>",
                  pugi::parse_default | pugi::parse_declaration},
        TTextCase{"MixedContent", "<r>t<b><c/><d>1</d></b>u<e><f x=\"&lt;&amp;&quot;\"/></e>v</r>",
                  pugi::parse_default},
        TTextCase{"EscapesAndBlank", "<r><a>&lt;&amp;&gt;</a><b> </b><c>x\ty</c></r>", WithAll},
        TTextCase{"EveryKind",
                  "<?xml version=\"1.0\"?><!DOCTYPE r><!--before--><?pi data?><r><![CDATA[<raw>]]><!--in-->"
                  "<?inner x?><s/></r><!--after-->",
                  WithAll},
        TTextCase{"AllIndentedLevels", "<a><b><c><d><e><f><g><h><i><j><k><l><m><n><o><p>x<q/></p></o></n></m>"
                                       "</l></k></j></i></h></g></f></e></d></c></b></a>",
                  pugi::parse_default}),
    [](const auto& Info) { return std::string(Info.param.Label); });

TEST(XmlFile, DeepNestingIsWrittenInTextLinearInItsDepth)
{
  const std::string Deep = Nested("Level", 2000, "deep &amp; value");
  const std::string Xml = "<Settings><Main><Language>en</Language></Main><Foreign a=\"1\"><Sub>" + Deep +
                          "</Sub><After/></Foreign></Settings>";
  pugi::xml_document Doc;
  ASSERT_TRUE(Doc.load_string(Xml.c_str()));
  const std::string Text = XmlDocumentText(Doc);
  EXPECT_LT(Text.size(), 2 * Xml.size());
  // Indenting costs the square of the depth: 2000 levels with two tags each and 2000 spaces on
  // average before a tag make about 8 million characters, against some 30000 for the tags
  // themselves.
  EXPECT_GT(PugiIndented(Doc).size(), 100 * Xml.size()) << "what indenting every level costs";

  // The levels above the limit are indented as ever; the rest stands on one line.
  EXPECT_NE(Text.find("\n  <Main>\n    <Language>en</Language>\n  </Main>\n  <Foreign a=\"1\">\n"),
            std::string::npos);
  const std::string Indent(2 * XmlIndentedDepth, ' ');
  // The first element at the limit still gets its own indented line, and its child follows on that
  // same line. The next check makes sure that no tag starts a line one step deeper.
  EXPECT_NE(Text.find("\n" + Indent + "<Level><Level>"), std::string::npos);
  EXPECT_EQ(Text.find("\n" + Indent + "  <"), std::string::npos);

  pugi::xml_document Back;
  ASSERT_TRUE(Back.load_string(Text.c_str()));
  // Equal raw prints show that the mix of indented and unindented levels added no text to the tree
  // and lost none.
  EXPECT_EQ(PugiRaw(Back), PugiRaw(Doc));
  EXPECT_EQ(XmlDocumentText(Back), Text) << "a second save changes nothing";
}

TEST(XmlFile, NestingBeyondTheLimitIsRefusedWithoutRecursion)
{
  pugi::xml_document Doc;
  // Exactly XmlMaxDepth levels are still accepted; the loop below starts one level higher. The
  // tree read here also stays in Doc, so the first refusal has something to remove.
  EXPECT_TRUE(ParseXmlBytes(Doc, Nested("a", XmlMaxDepth, "x"), pugi::parse_default));
  // The second depth is large enough that a check calling itself once per level could run out of
  // stack.
  for (const size_t Levels : {size_t(XmlMaxDepth) + 1, size_t(100000)}) {
    try {
      ParseXmlBytes(Doc, "<?xml version=\"1.0\"?>" + Nested("a", Levels, "x"), pugi::parse_default);
      ADD_FAILURE() << Levels << " levels were read";
    } catch (const EXmlFileError& E) {
      EXPECT_EQ(E.Message(), "Elements are nested deeper than " + std::to_string(XmlMaxDepth) + " levels");
    }
    EXPECT_FALSE(Doc.first_child()) << "nothing of a refused text stays";
  }
  // Siblings do not add up to depth.
  std::string Wide = "<r>";
  // The real depth here is three. A counter that missed the end of <b/> would climb by one per
  // round and pass the limit.
  for (unsigned I = 0; I < 3 * XmlMaxDepth; ++I)
    Wide += "<a><b/></a>";
  EXPECT_TRUE(ParseXmlBytes(Doc, Wide + "</r>", pugi::parse_default));
}

struct TDeclCase {
  const char* Label;
  const char* Bytes;
  // Empty when no encoding is declared; otherwise the name exactly as it is spelled in the text.
  const char* Encoding;
};

class XmlDeclaredEncoding : public ::testing::TestWithParam<TDeclCase> {};

TEST_P(XmlDeclaredEncoding, IsTakenFromTheDeclarationOnly)
{
  EXPECT_EQ(DeclaredXmlEncoding(GetParam().Bytes), GetParam().Encoding);
}

// The rows without a result rule out a plain search for the word: encoding= also occurs in an
// element, in an instruction whose name merely begins with xml, and as the tail of xencoding. A
// declaration that never closes gives nothing either.
INSTANTIATE_TEST_SUITE_P(
    Declarations, XmlDeclaredEncoding,
    ::testing::Values(TDeclCase{"DoubleQuotes", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><a/>",
                                "windows-1251"},
                      TDeclCase{"SingleQuotesAndBlanks", "\n<?xml version='1.0'\n encoding = 'KOI8-R' ?>", "KOI8-R"},
                      TDeclCase{"NoEncoding", "<?xml version=\"1.0\" standalone=\"yes\"?><a/>", ""},
                      TDeclCase{"NoDeclaration", "<a encoding=\"cp866\"/>", ""},
                      TDeclCase{"OtherInstruction", "<?xml-stylesheet encoding=\"cp866\"?><a/>", ""},
                      TDeclCase{"NotAPseudoAttribute", "<?xml version=\"1.0\" xencoding=\"cp866\"?>", ""},
                      TDeclCase{"Unterminated", "<?xml version=\"1.0\" encoding=\"cp866", ""}),
    [](const auto& Info) { return std::string(Info.param.Label); });

struct TDecodeCase {
  const char* Label;
  const char* Encoding;
  // The text in the declared encoding, placed unchanged between ASCII markup.
  std::string Bytes;
  const char* Utf8;
  friend void PrintTo(const TDecodeCase& C, std::ostream* Out) { *Out << C.Label; }
};

class XmlDecoding : public ::testing::TestWithParam<TDecodeCase> {};

TEST_P(XmlDecoding, DeclaredEncodingGivesUtf8Text)
{
  const TDecodeCase& C = GetParam();
  // The same bytes go into an attribute and into the element's text, so a conversion that covered
  // only one of them would fail.
  const std::string Xml = std::string("<?xml version=\"1.0\" encoding=\"") + C.Encoding + "\"?>\n<r a=\"" + C.Bytes +
                          "\">" + C.Bytes + "</r>";
  pugi::xml_document Doc;
  ASSERT_TRUE(ParseXmlBytes(Doc, Xml, pugi::parse_default));
  EXPECT_STREQ(Doc.child("r").text().get(), C.Utf8);
  EXPECT_STREQ(Doc.child("r").attribute("a").value(), C.Utf8);
}

// One byte can mean different things: 98 is the first letter of the word in IBM866, but has no
// character in windows-1251 and is expected as U+0098. Likewise 80 is the euro sign in
// Windows-1252.
INSTANTIATE_TEST_SUITE_P(
    Encodings, XmlDecoding,
    ::testing::Values(TDecodeCase{"Windows1251", "windows-1251", "\xD8\xF0\xE8\xF4\xF2 \x98", "Шрифт \xC2\x98"},
                      TDecodeCase{"Cp1251", "CP1251", "\xD8\xF0\xE8\xF4\xF2", "Шрифт"},
                      TDecodeCase{"Ibm866", "IBM866", "\x98\xE0\xA8\xE4\xE2", "Шрифт"},
                      TDecodeCase{"Koi8r", "KOI8-R", "\xFB\xD2\xC9\xC6\xD4", "Шрифт"},
                      TDecodeCase{"Latin1", "ISO-8859-1", "Caf\xE9", "Café"},
                      TDecodeCase{"Windows1252", "Windows-1252", "\x80 5", "€ 5"},
                      TDecodeCase{"Utf8", "utf-8", "Шрифт", "Шрифт"}),
    [](const auto& Info) { return std::string(Info.param.Label); });

TEST(XmlFile, ByteOrderMarksAndWideTextAreRead)
{
  const std::string Xml = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>Шрифт</r>";
  const std::u16string Wide = Utf8ToUtf16(Xml);
  std::string Le = "\xFF\xFE", Be = "\xFE\xFF", NoMark;
  // Splits each 16-bit unit into two bytes. The first letter of the word, U+0428, becomes 28 04 in
  // Le and NoMark and 04 28 in Be.
  for (const char16_t U : Wide) {
    Le += static_cast<char>(U & 0xFF);
    Le += static_cast<char>(U >> 8);
    Be += static_cast<char>(U >> 8);
    Be += static_cast<char>(U & 0xFF);
    NoMark += static_cast<char>(U & 0xFF);
    NoMark += static_cast<char>(U >> 8);
  }
  // The mark and the declaration disagree on purpose. The bytes are UTF-8, so the word comes out
  // right only if the mark wins.
  const std::string Utf8Mark = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1251\"?><r>Шрифт</r>";
  for (const std::string& Bytes : {Le, Be, NoMark, Utf8Mark}) {
    pugi::xml_document Doc;
    ASSERT_TRUE(ParseXmlBytes(Doc, Bytes, pugi::parse_default));
    EXPECT_STREQ(Doc.child("r").text().get(), "Шрифт");
  }
}

struct TRefusedCase {
  const char* Label;
  std::string Xml;
  const char* Message;
  friend void PrintTo(const TRefusedCase& C, std::ostream* Out) { *Out << C.Label; }
};

class XmlRefusedEncoding : public ::testing::TestWithParam<TRefusedCase> {};

TEST_P(XmlRefusedEncoding, GivesAClearError)
{
  pugi::xml_document Doc;
  try {
    ParseXmlBytes(Doc, GetParam().Xml, pugi::parse_default);
    // Reached only when nothing was thrown, which would otherwise let the test pass without
    // checking a message.
    ADD_FAILURE() << "the text was read";
  } catch (const EXmlFileError& E) {
    EXPECT_EQ(E.Message(), GetParam().Message);
  }
}

// Offsets count from zero over the whole input: the declaration takes 41 bytes, <r> three and Caf
// three, so the bad byte is at 47. In CutCharacter, A4 opens a two-byte EUC-JP character whose
// second byte is absent.
INSTANTIATE_TEST_SUITE_P(
    Encodings, XmlRefusedEncoding,
    ::testing::Values(
        TRefusedCase{"Unknown", "<?xml version=\"1.0\" encoding=\"koi9-x\"?><r/>", "Unknown encoding \"koi9-x\""},
        TRefusedCase{"NoName", "<?xml version=\"1.0\" encoding=\"UTF-8//IGNORE\"?><r/>",
                     "\"UTF-8//IGNORE\" is no encoding name"},
        TRefusedCase{"UndecodableByte", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r>Caf\xE9</r>",
                     "The byte at offset 47 is no character of the encoding \"US-ASCII\""},
        TRefusedCase{"CutCharacter", "<?xml version=\"1.0\" encoding=\"EUC-JP\"?><r/>\xA4",
                     "The text ends inside a character of the encoding \"EUC-JP\""},
        TRefusedCase{"WideNameOnNarrowBytes", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>",
                     "The text declares the encoding \"UTF-16\" but is not written in it"}),
    [](const auto& Info) { return std::string(Info.param.Label); });

TEST(XmlFile, MalformedTextAnswersFalseAndLeavesNoTree)
{
  pugi::xml_document Doc;
  // Two elements are left open here. The answer is false rather than an exception, as it is for
  // the file below that cannot be opened.
  EXPECT_FALSE(ParseXmlBytes(Doc, "<r><a>1</a><b>", pugi::parse_default));
  EXPECT_FALSE(Doc.first_child());
  EXPECT_FALSE(LoadXmlFile(Doc, "/nonexistent/folder/file.xml", pugi::parse_default));
}

TEST(XmlFile, DeclarationIsMadeUtf8)
{
  // A missing declaration is added and a foreign encoding replaced. A lower-case utf-8 keeps its
  // spelling, and a declaration without an encoding stays as it is, since XML without one is read
  // as UTF-8.
  const struct {
    const char* Xml;
    const char* Text;
  } Cases[] = {
      {"<r/>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r />\n"},
      {"<?xml version=\"1.0\" encoding=\"windows-1251\"?><r/>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r />\n"},
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?><r/>", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<r />\n"},
      {"<?xml version=\"1.0\"?><r/>", "<?xml version=\"1.0\"?>\n<r />\n"},
  };
  for (const auto& C : Cases) {
    pugi::xml_document Doc;
    // parse_default alone drops the declaration, and every case would then look like the first
    // one.
    ASSERT_TRUE(ParseXmlBytes(Doc, C.Xml, pugi::parse_default | pugi::parse_declaration));
    DeclareXmlUtf8(Doc);
    EXPECT_EQ(XmlDocumentText(Doc), C.Text) << C.Xml;
  }
}

} // namespace
