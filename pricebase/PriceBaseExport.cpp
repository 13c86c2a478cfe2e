// The base handed to a warehouse program: the binary exchange file, the dBase table of
// goods with their groups and the dBase price list. All walk the groups depth-first
// in list order, one entry a record.
#include "pricebase/PriceBase.h"

#include "draft2d/base/NumberTexts.h"
#include "persistence/CodePage.h"
#include "persistence/DbfIII.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "services/TextUtils.h"
#include "services/Utf8.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

// Days of the TDateTime epoch, 1899-12-30, before the Unix epoch.
constexpr double UnixEpochDays = 25569.0;

// The local date and time as a TDateTime.
double LocalNow()
{
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const double seconds = double(t) + double(local.tm_gmtoff);
  return UnixEpochDays + seconds / 86400.0;
}

std::chrono::year_month_day DateOf(double DateTime)
{
  const auto days = std::chrono::sys_days{} + std::chrono::days(std::lround(std::floor(DateTime - UnixEpochDays)));
  return std::chrono::year_month_day(days);
}

// An Integer of the length + 1, the length byte, the text and one further byte.
void WriteCountedText(TMvrStreamWrapper& S, const std::string& Text)
{
  std::string bytes = Utf8ToCodePage(Text, CodePageAnsi);
  if (bytes.size() > 255)
    bytes.resize(255);
  S.WriteInteger(static_cast<int32_t>(bytes.size()) + 1);
  S.WriteByte(static_cast<uint8_t>(bytes.size()));
  S.WriteBlock(bytes.data(), int64_t(bytes.size()));
  S.WriteByte(0);
}

void WriteZeros(TMvrStreamWrapper& S, int Count)
{
  for (int i = 0; i < Count; ++i)
    S.WriteInteger(0);
}

// The first N characters of a UTF-8 text.
std::string FirstChars(const std::string& Text, size_t N)
{
  size_t pos = 0;
  for (size_t i = 0; i < N && pos < Text.size(); ++i)
    NextCodePoint(Text, pos);
  return Text.substr(0, pos);
}

// Zeros in front up to Width characters: the field holds one byte a character in its code
// page, so a Cyrillic code counts as many letters as it shows, not its UTF-8 bytes.
std::string PadZeros(std::string Text, size_t Width)
{
  size_t chars = 0;
  for (size_t pos = 0; pos < Text.size(); ++chars)
    NextCodePoint(Text, pos);
  if (chars < Width)
    Text.insert(0, Width - chars, '0');
  return Text;
}

void WriteGoods(TMvrStreamWrapper& S, TZapis& Z)
{
  TPriceBaseContext& c = Z.Context();
  ++c.CountSklad;
  if (c.SkladFlag2)
    Z.kod = std::to_string(c.CountSklad);
  S.WriteInteger(2);
  S.WriteInteger(c.CountSklad);
  S.WriteInteger(0);
  WriteCountedText(S, Z.imj);
  WriteCountedText(S, Z.EdIz);
  WriteCountedText(S, Z.kod);
  for (int i = 0; i < 7; ++i)
    S.WriteDouble(0);
  WriteCountedText(S, "");
  S.WriteBoolean(false);
  WriteCountedText(S, "");
  WriteCountedText(S, Z.EdIz);
  S.WriteDouble(1.0);
  WriteCountedText(S, Z.EdIz);
  WriteCountedText(S, Z.EdIz);
  S.WriteInteger(0);
  S.WriteBoolean(false);
  S.WriteInteger(1);
  WriteCountedText(S, Z.imj);
  WriteZeros(S, 4);
}

// A question with Yes and No buttons and the question icon.
bool AskYes(const std::string& Question)
{
  return AppMessageBox(TranslateText("Вопрос"), Question, 4 | 32) == mrYes;
}

} // namespace

void TGruppa::SaveFileSklad(TMvrStreamWrapper& Stream)
{
  Stream.WriteInteger(1);
  WriteCountedText(Stream, imj);
  Stream.WriteInteger(Structur.Count());
  for (int i = 0; i < Structur.Count(); ++i) {
    TElGruppa& e = Structur.Items(i);
    if (e.tip == tipGruppa)
      static_cast<TGruppa&>(e).SaveFileSklad(Stream);
    else
      WriteGoods(Stream, static_cast<TZapis&>(e));
  }
}

void TBaza::SaveFileSklad(TMvrStreamWrapper& Stream) { SaveFileSklad(Stream, std::floor(LocalNow())); }

void TBaza::SaveFileSklad(TMvrStreamWrapper& Stream, double Today)
{
  FContext.CountSklad = 0;
  Stream.WriteShortString("МАВОР-СКЛАД");
  Stream.WriteShortString(ImjSklada);
  Stream.WriteShortString("1.2");
  Stream.WriteShortString("");
  WriteZeros(Stream, 10);
  Stream.WriteBoolean(true);
  // Without codes typed by hand the warehouse numbers the goods, and its numbers may
  // become the codes of the records too.
  FContext.SkladFlag1 = !AskYes(TranslateText("Код товара на складе вводится вручную?"));
  FContext.SkladFlag2 = FContext.SkladFlag1 && AskYes(TranslateText("Поставить соответсвующий код автоматически и в МАВОРе?"));
  Stream.WriteBoolean(FContext.SkladFlag1);
  Stream.WriteBoolean(true);
  Stream.WriteDouble(Today);
  Stream.WriteDouble(Today);
  Stream.WriteInteger(1);
  WriteCountedText(Stream, "1");
  Stream.WriteInteger(0);
  Stream.WriteInteger(0);
  for (int i = 0; i < FGroups.Count(); ++i)
    FGroups.Items(i).SaveFileSklad(Stream);
  WriteZeros(Stream, 7);
}

// dBase tables -------------------------------------------------------------------

void TGruppa::SaveDBF(TDbfIII& Table) const
{
  for (int i = 0; i < Structur.Count(); ++i) {
    const TElGruppa& e = Structur.Items(i);
    if (e.tip == tipGruppa) {
      static_cast<const TGruppa&>(e).SaveDBF(Table);
      continue;
    }
    const TZapis& z = static_cast<const TZapis&>(e);
    Table.WriteFieldSym("ITEMCODE", 0, PadZeros(FirstChars(Trim(z.kod), 8), 8));
    const int row = Table.Count();
    Table.WriteFieldSym("ITEMNAME", row, FirstChars(z.imj, 80));
    Table.WriteFieldSym("GRP_CODE", row, PadZeros(std::to_string(kodG), 8));
    Table.WriteFieldSym("GRP_NAME", row, FirstChars(fullimj, 80));
    Table.WriteFieldSym("UNITNAME", row, FirstChars(z.EdIz, 20));
    Table.WriteFieldNum("PRICE", row, RoundDigits(3, z.Cena));
  }
}

void TGruppa::SaveDBFCena(TDbfIII& Table, double Now) const
{
  for (int i = 0; i < Structur.Count(); ++i) {
    const TElGruppa& e = Structur.Items(i);
    if (e.tip == tipGruppa) {
      static_cast<const TGruppa&>(e).SaveDBFCena(Table, Now);
      continue;
    }
    const TZapis& z = static_cast<const TZapis&>(e);
    Table.WriteFieldData("DDDD", 0, DateOf(Now));
    const int row = Table.Count();
    Table.WriteFieldSym("KKKK", row, z.kod);
    Table.WriteFieldSym("IIII", row, z.imj);
    Table.WriteFieldNum("CCCC", row, RoundDigits(3, z.Cena * 100));
  }
}

void AddGoodsFields(TDbfIII& Table)
{
  Table.AddDescriptor("ITEMCODE", 'C', 8, 0);
  Table.AddDescriptor("ITEMNAME", 'C', 80, 0);
  Table.AddDescriptor("GRP_CODE", 'C', 8, 0);
  Table.AddDescriptor("GRP_NAME", 'C', 80, 0);
  Table.AddDescriptor("UNITNAME", 'C', 20, 0);
  Table.AddDescriptor("PRICE", 'N', 15, 3);
}

// Codes and names go unchanged: the widest text field dBase III has.
void AddPriceListFields(TDbfIII& Table)
{
  Table.AddDescriptor("DDDD", 'D', 8, 0);
  Table.AddDescriptor("KKKK", 'C', 254, 0);
  Table.AddDescriptor("IIII", 'C', 254, 0);
  Table.AddDescriptor("CCCC", 'N', 15, 3);
}

void TBaza::SaveDBF(TDbfIII& Table) const
{
  for (int i = 0; i < FGroups.Count(); ++i)
    FGroups.Items(i).SaveDBF(Table);
}

void TBaza::SaveDBFCena(TDbfIII& Table) const { SaveDBFCena(Table, LocalNow()); }

void TBaza::SaveDBFCena(TDbfIII& Table, double Now) const
{
  for (int i = 0; i < FGroups.Count(); ++i)
    FGroups.Items(i).SaveDBFCena(Table, Now);
}
