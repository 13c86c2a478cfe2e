#include "services/TextHashMap.h"

#include "services/Utf8.h"

namespace {

// A fixed permutation of the byte values that scrambles the hash state.
constexpr uint8_t Permutation[256] = {
  22,  133, 0,   244, 194, 193, 4,   164, 45,  138, 190, 172, 131, 33,  56,  120,
  53,  49,  100, 87,  214, 161, 21,  248, 181, 1,   152, 61,  169, 216, 219, 10,
  234, 72,  129, 210, 127, 71,  245, 48,  253, 76,  59,  86,  130, 26,  250, 205,
  154, 209, 97,  132, 141, 135, 6,   47,  51,  142, 98,  126, 158, 112, 170, 16,
  192, 246, 78,  20,  137, 114, 32,  200, 42,  50,  64,  182, 60,  212, 159, 11,
  197, 65,  12,  121, 243, 225, 145, 208, 29,  144, 108, 35,  188, 23,  24,  36,
  99,  124, 102, 37,  110, 199, 115, 176, 162, 94,  139, 180, 119, 62,  84,  171,
  241, 151, 202, 85,  206, 207, 195, 254, 68,  18,  165, 173, 103, 140, 122, 104,
  229, 28,  128, 116, 93,  44,  73,  118, 82,  235, 57,  31,  54,  168, 41,  113,
  134, 249, 15,  81,  111, 167, 5,   74,  52,  240, 106, 252, 232, 189, 160, 150,
  211, 143, 27,  175, 9,   125, 185, 149, 148, 226, 13,  40,  123, 155, 89,  255,
  224, 217, 156, 184, 228, 218, 91,  204, 88,  69,  79,  183, 92,  80,  55,  105,
  77,  177, 186, 25,  58,  14,  43,  83,  101, 231, 196, 46,  39,  237, 242, 147,
  117, 166, 136, 17,  2,   19,  198, 227, 146, 179, 66,  34,  223, 221, 3,   215,
  70,  251, 153, 220, 107, 178, 191, 95,  90,  109, 236, 63,  233, 7,   222, 213,
  203, 38,  174, 247, 238, 30,  8,   239, 187, 201, 67,  157, 163, 230, 75,  96,
};

char32_t Fold(char32_t c)
{
  return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

// Orders code points as their UTF-16 code units order: characters above U+FFFF
// (high surrogate first) sort between U+D7FF and U+E000.
uint32_t Utf16Order(char32_t c)
{
  if (c < 0xD800)
    return c;
  if (c >= 0x10000)
    return 0xD800 + (c - 0x10000);
  return c + 0x100000;
}

int CompareKeys(std::string_view a, std::string_view b, bool foldAscii)
{
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t ca = NextCodePoint(a, i);
    char32_t cb = NextCodePoint(b, j);
    if (foldAscii) {
      ca = Fold(ca);
      cb = Fold(cb);
    }
    const uint32_t oa = Utf16Order(ca), ob = Utf16Order(cb);
    if (oa != ob)
      return oa < ob ? -1 : 1;
  }
  if (i < a.size())
    return 1;
  if (j < b.size())
    return -1;
  return 0;
}

} // namespace

uint32_t TextKeyHash(std::string_view key, bool foldAscii)
{
  uint32_t state = 0x03020100;
  for (size_t pos = 0; pos < key.size();) {
    char32_t c = NextCodePoint(key, pos);
    if (foldAscii)
      c = Fold(c);
    uint32_t next = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = static_cast<uint8_t>(((state >> (8 * i)) ^ (c >> (8 * i))) & 0xFF);
      next |= static_cast<uint32_t>(Permutation[byte]) << (8 * i);
    }
    state = next;
  }
  return state & 0x7FFFFFFF;
}

uint32_t TExactTextTraits::Hash(std::string_view key) const
{
  return TextKeyHash(key, false);
}

int TExactTextTraits::Compare(std::string_view a, std::string_view b) const
{
  return CompareKeys(a, b, false);
}

const TExactTextTraits& TExactTextTraits::Instance()
{
  static const TExactTextTraits instance;
  return instance;
}

uint32_t TNoCaseTextTraits::Hash(std::string_view key) const
{
  return TextKeyHash(key, true);
}

int TNoCaseTextTraits::Compare(std::string_view a, std::string_view b) const
{
  return CompareKeys(a, b, true);
}

const TNoCaseTextTraits& TNoCaseTextTraits::Instance()
{
  static const TNoCaseTextTraits instance;
  return instance;
}

TTextHashMap::TTextHashMap(const TTextHashTraits& traits, uint32_t hashSize) : FTraits(&traits), FBuckets(hashSize) {}

TTextHashMap::~TTextHashMap()
{
  Clear();
}

std::unique_ptr<TTextHashNode>* TTextHashMap::FindSlot(std::string_view key) const
{
  if (FBuckets.empty())
    return nullptr;
  std::unique_ptr<TTextHashNode>* slot = &FBuckets[FTraits->Hash(key) % FBuckets.size()];
  while (*slot) {
    const int order = FTraits->Compare(key, (*slot)->Str);
    if (order == 0)
      break;
    slot = order < 0 ? &(*slot)->Left : &(*slot)->Right;
  }
  return slot;
}

void TTextHashMap::Add(std::string_view key, void* value)
{
  std::unique_ptr<TTextHashNode>* slot = FindSlot(key);
  if (slot == nullptr)
    throw ETextHashMapError("RsStringHashMapNoBuckets");
  if (*slot)
    throw ETextHashMapError("RsStringHashMapDuplicate");
  *slot = std::make_unique<TTextHashNode>();
  (*slot)->Str = std::string(key);
  (*slot)->Ptr = value;
  ++FCount;
}

void* TTextHashMap::Data(std::string_view key) const
{
  void* value = nullptr;
  Find(key, value);
  return value;
}

void TTextHashMap::SetData(std::string_view key, void* value)
{
  std::unique_ptr<TTextHashNode>* slot = FindSlot(key);
  if (slot != nullptr && *slot)
    (*slot)->Ptr = value;
  else
    Add(key, value);
}

bool TTextHashMap::Has(std::string_view key) const
{
  std::unique_ptr<TTextHashNode>* slot = FindSlot(key);
  return slot != nullptr && *slot;
}

bool TTextHashMap::Find(std::string_view key, void*& value) const
{
  std::unique_ptr<TTextHashNode>* slot = FindSlot(key);
  if (slot == nullptr || !*slot)
    return false;
  value = (*slot)->Ptr;
  return true;
}

void TTextHashMap::Unlink(std::unique_ptr<TTextHashNode>& slot)
{
  std::unique_ptr<TTextHashNode> node = std::move(slot);
  if (!node->Left) {
    slot = std::move(node->Right);
  } else if (!node->Right) {
    slot = std::move(node->Left);
  } else {
    // Two children: the in-order successor and predecessor take turns.
    std::unique_ptr<TTextHashNode> replacement;
    if (!FPredecessorNext) {
      std::unique_ptr<TTextHashNode>* s = &node->Right;
      while ((*s)->Left)
        s = &(*s)->Left;
      replacement = std::move(*s);
      *s = std::move(replacement->Right);
    } else {
      std::unique_ptr<TTextHashNode>* s = &node->Left;
      while ((*s)->Right)
        s = &(*s)->Right;
      replacement = std::move(*s);
      *s = std::move(replacement->Left);
    }
    FPredecessorNext = !FPredecessorNext;
    replacement->Left = std::move(node->Left);
    replacement->Right = std::move(node->Right);
    slot = std::move(replacement);
  }
  --FCount;
}

void* TTextHashMap::Remove(std::string_view key)
{
  std::unique_ptr<TTextHashNode>* slot = FindSlot(key);
  if (slot == nullptr || !*slot)
    throw ETextHashMapError("RsStringHashMapInvalidNode");
  void* value = (*slot)->Ptr;
  Unlink(*slot);
  return value;
}

void TTextHashMap::RemoveData(const void* value)
{
  std::vector<std::string> keys;
  ForEach([&](const TTextHashNode& node) {
    if (node.Ptr == value)
      keys.push_back(node.Str);
    return true;
  });
  for (const std::string& key : keys)
    Remove(key);
}

bool TTextHashMap::FindData(const void* value, std::string& key) const
{
  bool found = false;
  ForEach([&](const TTextHashNode& node) {
    if (node.Ptr != value)
      return true;
    key = node.Str;
    found = true;
    return false;
  });
  return found;
}

void TTextHashMap::ForEach(const std::function<bool(const TTextHashNode&)>& visit) const
{
  // Pre-order with an explicit stack: a degenerate bucket must not exhaust the call stack.
  std::vector<const TTextHashNode*> pending;
  for (const auto& root : FBuckets) {
    if (root)
      pending.push_back(root.get());
    while (!pending.empty()) {
      const TTextHashNode* node = pending.back();
      pending.pop_back();
      if (!visit(*node))
        return;
      if (node->Right)
        pending.push_back(node->Right.get());
      if (node->Left)
        pending.push_back(node->Left.get());
    }
  }
}

void TTextHashMap::Iterate(void* userData, TIterateFunc func) const
{
  ForEach([&](const TTextHashNode& node) { return func(userData, node.Str, node.Ptr); });
}

void TTextHashMap::IterateMethod(void* userData, const TIterateMethod& method) const
{
  ForEach([&](const TTextHashNode& node) { return method(userData, node.Str, node.Ptr); });
}

void TTextHashMap::Clear()
{
  // Frees the trees without recursion, so that a degenerate bucket cannot exhaust the stack.
  for (auto& root : FBuckets) {
    std::vector<std::unique_ptr<TTextHashNode>> pending;
    if (root)
      pending.push_back(std::move(root));
    while (!pending.empty()) {
      std::unique_ptr<TTextHashNode> node = std::move(pending.back());
      pending.pop_back();
      if (node->Left)
        pending.push_back(std::move(node->Left));
      if (node->Right)
        pending.push_back(std::move(node->Right));
    }
  }
  FCount = 0;
}

void TTextHashMap::SetHashSize(uint32_t size)
{
  if (size == FBuckets.size())
    return;
  if (size == 0) {
    if (FCount != 0)
      throw ETextHashMapError("RsStringHashMapMustBeEmpty");
    FBuckets.clear();
    FBuckets.shrink_to_fit();
    return;
  }
  std::vector<std::pair<std::string, void*>> entries;
  entries.reserve(static_cast<size_t>(FCount));
  ForEach([&](const TTextHashNode& node) {
    entries.emplace_back(node.Str, node.Ptr);
    return true;
  });
  Clear();
  FBuckets = std::vector<std::unique_ptr<TTextHashNode>>(size);
  for (const auto& [key, value] : entries)
    Add(key, value);
}
