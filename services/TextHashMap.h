// A map from text keys to untyped references: a table of buckets, each bucket a
// binary search tree, with key traits that decide how keys hash and compare
// (exactly, or without regard to the case of ASCII letters). The expression
// evaluator finds its symbols by name through it.
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

KD_DECLARE_EXCEPTION(ETextHashMapError, Exception);

// The key hash: the key read as code points through a fixed byte permutation into
// a 32-bit state, top bit cleared. foldAscii folds a-z to A-Z first.
uint32_t TextKeyHash(std::string_view key, bool foldAscii);

class TTextHashTraits {
public:
  virtual ~TTextHashTraits() = default;
  virtual uint32_t Hash(std::string_view key) const = 0;
  // Negative, 0 or positive, in the order of the keys' UTF-16 code units.
  virtual int Compare(std::string_view a, std::string_view b) const = 0;
};

class TExactTextTraits : public TTextHashTraits {
public:
  uint32_t Hash(std::string_view key) const override;
  int Compare(std::string_view a, std::string_view b) const override;
  static const TExactTextTraits& Instance();
};

// Keys that differ only in the case of ASCII letters are one key.
class TNoCaseTextTraits : public TTextHashTraits {
public:
  uint32_t Hash(std::string_view key) const override;
  int Compare(std::string_view a, std::string_view b) const override;
  static const TNoCaseTextTraits& Instance();
};

struct TTextHashNode {
  std::string Str;
  void* Ptr = nullptr; // not owned
  std::unique_ptr<TTextHashNode> Left, Right;
};

class TTextHashMap {
public:
  using TIterateFunc = bool (*)(void* userData, const std::string& key, void* value);
  using TIterateMethod = std::function<bool(void* userData, const std::string& key, void* value)>;

  TTextHashMap(const TTextHashTraits& traits, uint32_t hashSize);
  ~TTextHashMap();
  TTextHashMap(const TTextHashMap&) = delete;
  TTextHashMap& operator=(const TTextHashMap&) = delete;

  // Raises "RsStringHashMapDuplicate" when the key is present already.
  void Add(std::string_view key, void* value);
  // The value, or nullptr when the key is absent.
  void* Data(std::string_view key) const;
  // Sets the value, inserting the key when absent.
  void SetData(std::string_view key, void* value);
  bool Has(std::string_view key) const;
  bool Find(std::string_view key, void*& value) const;
  // Removes the entry and returns its value; raises "RsStringHashMapInvalidNode" when absent.
  void* Remove(std::string_view key);
  // Removes every entry whose value is value.
  void RemoveData(const void* value);
  // Reverse lookup: the first key, in iteration order, mapped to value.
  bool FindData(const void* value, std::string& key) const;
  // Buckets from 0 upwards, each tree in pre-order, until the function answers false.
  void Iterate(void* userData, TIterateFunc func) const;
  void IterateMethod(void* userData, const TIterateMethod& method) const;
  void Clear();

  uint32_t HashSize() const { return static_cast<uint32_t>(FBuckets.size()); }
  // Re-buckets every entry; 0 only for an empty map ("RsStringHashMapMustBeEmpty").
  void SetHashSize(uint32_t size);
  int Count() const { return FCount; }
  const TTextHashTraits& Traits() const { return *FTraits; }

private:
  std::unique_ptr<TTextHashNode>* FindSlot(std::string_view key) const;
  void Unlink(std::unique_ptr<TTextHashNode>& slot);
  void ForEach(const std::function<bool(const TTextHashNode&)>& visit) const;

  const TTextHashTraits* FTraits;
  mutable std::vector<std::unique_ptr<TTextHashNode>> FBuckets;
  int FCount = 0;
  bool FPredecessorNext = false; // alternates the replacement of nodes with two children
};
